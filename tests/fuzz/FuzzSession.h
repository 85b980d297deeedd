// What the fuzz targets share: a stand-in simulator session on the test
// fixtures' classes with the deck module linked in, the runner's own printer
// writing every record to nowhere (so records are built as the runner builds
// them), with every journaled call too for one input in eight, and the
// stand-ins' global state put back after each input. Every saved scenario is
// checked for the save fixed point.
#ifndef PALVANE_TESTS_FUZZSESSION_H
#define PALVANE_TESTS_FUZZSESSION_H

#include "FixedPoint.h"
#include "PalvaneExports.h"
#include "ScenarioText.h"
#include "host/host.h"
#include "host/journal.h"
#include "reset.h"
#include "transcript.h"
#include "vorrel/control.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace fuzz {

// Reads a fuzz input front to back; past the end every read gives zero.
class Bytes {
public:
    Bytes(const uint8_t *data, size_t size) : p_(data), end_(data + size) {}
    bool empty() const { return p_ >= end_; }
    uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
    uint64_t word(int bytes)
    {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint64_t(byte()) << (8 * i);
        return v;
    }
    // Up to the next '\n' (dropped), or the rest.
    std::string line()
    {
        std::string s;
        while (p_ < end_ && *p_ != '\n')
            s += char(*p_++);
        if (p_ < end_)
            ++p_;
        return s;
    }

private:
    const uint8_t *p_, *end_;
};

// A deck on Hauler1 with payloads in slots 1 and 4, a second core ship,
// the focus on the deck. The inputs' indices of ships count in this order.
inline std::string CoupledDeck()
{
    return fixture::ScenarioText()
        .focus("Deck1")
        .ship("Hauler1", "Hauler")
        .ship("Hauler2", "Hauler")
        .ship("Crate1", "Crate")
        .ship("Tank1", "Tank")
        .ship("Deck1", "Palvane", {"CORE_NAME Hauler1", "PAYLOAD 0 Crate1", "PAYLOAD 3 Tank1"});
}

// The scenario of the deck_block target: the block's lines as a deck's in
// a scenario with a core and two payload vessels.
inline std::string DeckBlockScenario(std::string block)
{
    if (!block.empty() && block.back() != '\n')
        block += '\n';
    return fixture::ScenarioText()
        .focus("Deck1")
        .ship("Hauler1", "Hauler")
        .ship("Crate1", "Crate")
        .ship("Tank1", "Tank")
        .ships("Deck1:Palvane\n" + block + "END\n");
}

// The runner_files target's input: a scenario, then after a line "%%" a
// script (a first line "%%": no scenario).
inline void SplitRunnerFiles(const std::string &text, std::string &scenario, std::string &script)
{
    scenario = text;
    script.clear();
    size_t cut = text.find("\n%%\n");
    if (text.compare(0, 3, "%%\n") == 0)
        scenario.clear(), script = text.substr(3);
    else if (cut != std::string::npos)
        scenario = text.substr(0, cut + 1), script = text.substr(cut + 4);
}

// Whether an input's session journals every call. Under libFuzzer one input
// in eight, told by its bytes, so that a fault comes back from the input
// alone: building and printing the journal is most of an input's time, and
// the other seven run the same paths without it. A replay journals all.
inline bool Journaled(const uint8_t *data, size_t size)
{
#if !defined(PALVANE_LIBFUZZER)
    return true;
#endif
    uint32_t h = 2166136261u; // FNV-1a
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return h % 8 == 0;
}

// Invariant broken: says what and aborts, so that the fuzzer keeps the input.
[[noreturn]] inline void broken(const std::string &what, const std::string &detail = "")
{
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::fwrite(detail.data(), 1, detail.size(), stderr);
    std::abort();
}

// A target's session. The fixed points of the scenarios it runs are checked
// when its host has ended (at the reload, or at the end), with the save its
// host made right after the start as the first save at once.
class Session {
    sim::FreshStandIns fresh_; // first: fresh stand-ins before the session, and after it

public:
    explicit Session(bool calls, bool json = false, bool hud = true)
        : null_(std::fopen("/dev/null", "w")), printer_(null_, json, calls)
    {
        sim::setSink(&printer_);
        hud_ = hud;
    }
    ~Session()
    {
        host.reset();
        CheckPending();
        std::fclose(null_);
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    static sim::HostOptions Options(bool hud)
    {
        sim::HostOptions o;
        o.root = FIXTURE_ROOT;
        o.linkedModules["Palvane"] = fixture::PalvaneExports();
        o.hud = hud;
        o.hudWidth = 320;
        o.hudHeight = 240;
        return o;
    }

    // Loads and starts a scenario text; false for bad input (InputError),
    // which is what a user gets as "FILE:LINE: message".
    bool Start(const std::string &text)
    {
        host = std::make_unique<sim::Host>(Options(hud_));
        try {
            host->loadText(text, "fuzz.scn", FIXTURE_ROOT);
            host->start();
        } catch (const sim::InputError &) {
            return false;
        }
        return true;
    }

    // The fixed point of the input's scenario, checked without the printer
    // when the host has ended. The host has just started `text`: its save
    // now is the first save at once. (A text that does not load or start
    // has no fixed point to check.)
    void CheckStarted(const std::string &text)
    {
        if (!host->unsaveable().empty())
            return CheckLoaded(text); // no save at once to take
        pending_.push_back({text, host->saveText(), true});
    }
    // The same for a text that loaded but was not started.
    void CheckLoaded(const std::string &text) { pending_.push_back({text, "", false}); }

    // Saves, ends the session and starts the saved scenario in a new one:
    // a scenario the host saved must load and start again, and be a fixed
    // point of a save and a reload (FixedPoint.h), checked with the printer.
    // A state the host refuses to save (Host::unsaveable) has no save to
    // reload: the session goes on.
    void ReloadSaved()
    {
        if (!host->unsaveable().empty())
            return;
        std::string saved = host->saveText();
        host.reset();
        CheckPending();
        host = std::make_unique<sim::Host>(Options(hud_));
        try {
            host->loadText(saved, "saved.scn", FIXTURE_ROOT);
            host->start();
        } catch (const sim::InputError &e) {
            broken(std::string("a saved scenario does not load again: ") + e.what(), saved);
        }
        pending_.push_back({saved, host->saveText(), true, true});
    }

    // A scenario's save is a fixed point of a save and a reload (or the
    // scenario does not load at all). Call with no session running.
    static void CheckFixedPoint(const std::string &scenario, const std::string *atOnce = nullptr)
    {
        std::string fault = FixedPointFault(scenario, Options(false), "fuzz.scn", atOnce);
        if (!fault.empty())
            broken("a save is not a fixed point of a save and a reload", fault);
    }

    std::unique_ptr<sim::Host> host;

private:
    struct Pending {
        std::string text, atOnce;
        bool started;
        bool printed = false; // a save of the session's, checked with the printer on
    };

    void CheckPending()
    {
        // What a script told the stand-ins (refusals, answers) is not part
        // of the scenario.
        sim::vorrel::clearRefusals();
        for (const Pending &p : pending_) {
            sim::Sink *sink = sim::setSink(p.printed ? &printer_ : nullptr);
            CheckFixedPoint(p.text, p.started ? &p.atOnce : nullptr);
            sim::setSink(sink);
        }
        pending_.clear();
    }

    std::FILE *null_;
    sim::transcript::Printer printer_;
    bool hud_ = true;
    std::vector<Pending> pending_;
};

} // namespace fuzz

#endif
