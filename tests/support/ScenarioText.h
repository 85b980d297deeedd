// Scenario text for tests, in the simulator's format: sections in the order
// they are first given, the ships' section where the first ship is given.
//
//   fixture::ScenarioText().desc().focus("Deck1")
//       .ship("Hauler1", "Hauler")
//       .ship("Deck1", "Palvane", {"CORE_NAME Hauler1", "PAYLOAD 0 Crate1"})
//       .text();
//
// Text that must be malformed to show a fault is better written out whole.
#ifndef PALVANE_TESTS_SCENARIOTEXT_H
#define PALVANE_TESTS_SCENARIOTEXT_H

#include <string>
#include <vector>

namespace fixture {

using Lines = std::vector<std::string>;

// One vessel block: NAME:CLASS, each line indented by two blanks, END.
inline std::string Block(const std::string &name, const std::string &cls, const Lines &lines = {})
{
    std::string s = name + ":" + cls + "\n";
    for (const std::string &line : lines)
        s += "  " + line + "\n";
    return s + "END\n";
}

class ScenarioText {
public:
    // BEGIN_DESC, the text as it stands, END_DESC.
    ScenarioText &desc(const std::string &text = "")
    {
        std::string s = "BEGIN_DESC\n" + text;
        if (!text.empty() && text.back() != '\n')
            s += '\n';
        parts_.push_back(s + "END_DESC\n");
        return *this;
    }
    ScenarioText &focus(const std::string &ship) { return section("FOCUS", {"Ship " + ship}); }
    // BEGIN_NAME, each line indented by two blanks, END_NAME.
    ScenarioText &section(const std::string &name, const Lines &lines)
    {
        std::string s = "BEGIN_" + name + "\n";
        for (const std::string &line : lines)
            s += "  " + line + "\n";
        parts_.push_back(s + "END_" + name + "\n");
        return *this;
    }
    ScenarioText &ship(const std::string &name, const std::string &cls, const Lines &lines = {})
    {
        return ships(Block(name, cls, lines));
    }
    // Vessel blocks as they stand; "" gives an empty ships' section.
    ScenarioText &ships(const std::string &blocks)
    {
        if (shipsPart_ < 0) {
            shipsPart_ = static_cast<int>(parts_.size());
            parts_.emplace_back();
        }
        parts_[shipsPart_] += blocks;
        return *this;
    }

    std::string text() const
    {
        std::string s;
        for (size_t i = 0; i < parts_.size(); ++i)
            s += static_cast<int>(i) == shipsPart_ ? "BEGIN_SHIPS\n" + parts_[i] + "END_SHIPS\n"
                                                   : parts_[i];
        return s;
    }
    operator std::string() const { return text(); }

private:
    std::vector<std::string> parts_;
    int shipsPart_ = -1;
};

} // namespace fixture

#endif
