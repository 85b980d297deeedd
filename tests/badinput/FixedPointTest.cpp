// A save followed by a reload and a second save gives the same bytes, for
// every scenario the project holds: the files under tests/ and examples/,
// the seeds and regression inputs of the fuzz targets that load scenarios,
// and the scenario the other targets start from. Nothing a save writes
// changes when it is read: no line dropped on the way back, no number
// rounded, no attachment point numbered otherwise.
#include "FixedPoint.h"
#include "FuzzSession.h"
#include "reset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Scenario {
    std::string name, text, root;
};

std::string Read(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The nearest folder above `file` with Config/Vessels, as the runner finds
// its root; the examples' for the scenario tests, which run on them.
std::string RootOf(const fs::path &file)
{
    for (fs::path p = file.parent_path(); !p.empty() && p != p.parent_path(); p = p.parent_path())
        if (fs::is_directory(p / "Config" / "Vessels"))
            return p.string();
    return PALVANE_SOURCE_DIR "/examples";
}

std::vector<Scenario> AllScenarios()
{
    std::vector<Scenario> out;
    for (const char *top : {PALVANE_SOURCE_DIR "/tests", PALVANE_SOURCE_DIR "/examples"})
        for (const auto &e : fs::recursive_directory_iterator(top))
            if (e.is_regular_file() && e.path().extension() == ".scn")
                out.push_back({e.path().string(), Read(e.path()), RootOf(e.path())});
    const std::string fuzz = PALVANE_SOURCE_DIR "/tests/fuzz";
    for (const char *target : {"deck_block", "runner_files"})
        for (const char *kind : {"/corpus/", "/regressions/"}) {
            fs::path dir = fuzz + kind + target;
            if (!fs::is_directory(dir))
                continue;
            for (const auto &e : fs::directory_iterator(dir)) {
                std::string text = Read(e.path()), scenario, script;
                if (std::string(target) == "deck_block")
                    scenario = fuzz::DeckBlockScenario(text);
                else
                    fuzz::SplitRunnerFiles(text, scenario, script);
                out.push_back({e.path().string(), scenario, FIXTURE_ROOT});
            }
        }
    out.push_back({"the editor and dialog targets' deck", fuzz::CoupledDeck(), FIXTURE_ROOT});
    return out;
}

TEST(FixedPoint, EveryScenarioSavesWhatItLoadsAgain)
{
    int loaded = 0;
    std::vector<std::string> names;
    for (const Scenario &s : AllScenarios()) {
        sim::HostOptions o = fuzz::Session::Options(false);
        o.root = s.root;
        o.ownDir = FIXTURE_ROOT; // the deck's class file, as in the runner's folder
        std::string saved;
        if (!fuzz::SaveOf(s.text, o, "fixed.scn", false, saved))
            continue;
        ++loaded;
        names.push_back(fs::path(s.name).filename().string());
        EXPECT_EQ(fuzz::FixedPointFault(s.text, o, "fixed.scn"), "") << s.name;
        sim::resetForTest();
    }
    // Most of them load: the test covers what it says.
    for (const char *name : {"Demo.scn", "deck.scn", "demo", "payload-is-core", "sections"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_GE(loaded, 20);
}

// A deck saves its attachment defaults rounded, and keeps refused ones: the
// reload's library then holds other defaults, and only then may a second
// save differ, once. Defaults the save carries exactly give no such leave.
TEST(FixedPoint, OnlyDefaultsTheSaveDidNotCarryLetASecondSaveDiffer)
{
    struct Case {
        const char *block;
        bool differ;
    } cases[] = {
        {"CORE_NAME Hauler1\nDEF_ATT_PARAMS 0.5 0 0 0 0 1 0 1 0\nPAYLOAD 0 Crate1\n", false},
        {"CORE_NAME Hauler1\nDEF_ATT_PARAMS 0.0001 0 0 0 0.0000001 1 0 1 0\n", true},
        {"CORE_NAME Hauler1\nDEF_ATT_PARAMS 1e39 0 0 0 0 1 0 1 0\n"
         "DEF_ATT_PARAMS 1e308 -1e308 1e308 nan inf 1 0 1 0\n",
         true},
    };
    for (const Case &c : cases) {
        sim::HostOptions o = fuzz::Session::Options(false);
        std::string text = fuzz::DeckBlockScenario(c.block), saved, again, defaults;
        ASSERT_TRUE(fuzz::SaveOf(text, o, "fixed.scn", false, saved)) << c.block;
        ASSERT_TRUE(fuzz::SaveOf(saved, o, "fixed.scn", false, again, &defaults)) << c.block;
        EXPECT_NE(defaults.find("Deck1 "), std::string::npos) << defaults;
        EXPECT_EQ(fuzz::DefaultsDiffer(text, o, "fixed.scn", false, defaults), c.differ) << c.block;
        EXPECT_EQ(fuzz::FixedPointFault(text, o, "fixed.scn"), "") << c.block;
        sim::resetForTest();
    }
}

} // namespace
