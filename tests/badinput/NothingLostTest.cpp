// Nothing already saved is lost: the host writes a save whole through a
// temporary file of a name no file has, leaves everything as it was when
// the write fails, and never writes over a file it read (the scenario, a
// class file, a module's dialog templates).
#include "PalvaneExports.h"
#include "ScenarioText.h"
#include "host/host.h"
#include "reset.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// SetUp gives each test a started host over its own scratch folder. The tests call save on it and
// compare what Files returns before and after, so a file added, removed or altered anywhere below
// the folder shows as a difference between two maps.
class NothingLostTest : public ::testing::Test, private sim::FreshStandIns {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time apart. The folder is
        // emptied first because the copy below fails on a file that already exists.
        dir = fs::temp_directory_path() / ("palvane-nothing-lost-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(fs::path(FIXTURE_ROOT) / "Config", dir / "Config", fs::copy_options::recursive);
        scenario = dir / "in.scn";
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before the host loads it.
        std::ofstream(scenario) << fixture::ScenarioText()
                                       .ship("Hauler1", "Hauler")
                                       .ship("Crate1", "Crate")
                                       .ship("Deck1", "Palvane",
                                             {"CORE_NAME Hauler1", "PAYLOAD 0 Crate1"})
                                       .text();
        sim::HostOptions o;
        o.linkedModules["Palvane"] = fixture::PalvaneExports();
        o.hud = false;
        host = std::make_unique<sim::Host>(o);
        host->load(scenario.string());
        host->start();
    }
    void TearDown() override
    {
        // As a member the host would otherwise outlive TearDown, and so the folder it loaded from.
        host.reset();
        fs::remove_all(dir);
    }

    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string Read(const fs::path &p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every file below the folder with its content.
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> out;
        // Only regular files are entered, so an empty folder that appears or vanishes is not
        // noticed.
        for (const auto &e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file())
                out[fs::relative(e.path(), dir).string()] = Read(e.path());
        return out;
    }

    fs::path dir, scenario;
    std::unique_ptr<sim::Host> host;
};

TEST_F(NothingLostTest, TheTemporaryFileNeverTakesTheNameOfAFileThatIsThere)
{
    fs::path out = dir / "out.scn";
    std::ofstream(dir / "out.scn.tmp") << "someone else's";
    std::ofstream(dir / "out.scn.tmp1") << "and another";
    auto before = Files();
    std::string error;
    ASSERT_TRUE(host->save(out.string(), &error)) << error;
    auto after = Files();
    // A missing out.scn would be inserted here as an empty string and fail the comparison. Once it
    // is erased, the maps match only if no temporary file stayed behind and both occupied names
    // kept their content.
    EXPECT_EQ(after["out.scn"], host->saveText());
    after.erase("out.scn");
    EXPECT_EQ(after, before) << "only the save is new";
}

TEST_F(NothingLostTest, AFailedWriteLeavesWhatWasThereAndNoTemporaryFile)
{
    // A folder where the save would go: the rename into place fails.
    fs::create_directories(dir / "out.scn");
    // Files does not list folders, so this file is what shows that the folder survived.
    std::ofstream(dir / "out.scn" / "kept") << "kept";
    auto before = Files();
    std::string error;
    EXPECT_FALSE(host->save((dir / "out.scn").string(), &error));
    // The message shows that the save got as far as the rename, so the comparison below also
    // covers the removal of the temporary file.
    EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
    EXPECT_EQ(Files(), before);
}

TEST_F(NothingLostTest, AStateBeyondADoubleIsNotSaved)
{
    // After one frame of 1 s the position is near 1e308, still finite; the second takes it past
    // the largest double, about 1.8e308.
    host->find("Hauler1")->rvel = _V(1e308, 0, 0);
    host->frame(1.0);
    host->frame(1.0); // 2e308: beyond a double
    auto before = Files();
    std::string error;
    EXPECT_FALSE(host->save((dir / "out.scn").string(), &error));
    EXPECT_EQ(error, "the position or velocity of Hauler1 is beyond a double's range: not saved, "
                     "it would not load");
    EXPECT_EQ(Files(), before);
}

TEST_F(NothingLostTest, NoInputFileIsWrittenOver)
{
    auto before = Files();
    // The "." in the second path makes its spelling differ from a plain path to the same file, so
    // comparing strings alone would not be enough to refuse it.
    const std::string inputs[] = {
        scenario.string(),
        (dir / "Config" / "." / "Vessels" / "Hauler.cfg").string(),
        (dir / "Config" / "Vessels" / "Crate.cfg").string(),
    };
    for (const std::string &path : inputs) {
        std::string error;
        EXPECT_FALSE(host->save(path, &error)) << path;
        EXPECT_EQ(error, "will not write over the input file " + path);
    }
    EXPECT_EQ(Files(), before);
    // The deck's dialog templates are read as well.
    std::string rc = Read(PALVANE_RC), error;
    // This file lies outside the scratch folder, where Files does not look, so its content is
    // compared directly.
    EXPECT_FALSE(host->save(PALVANE_RC, &error));
    EXPECT_EQ(Read(PALVANE_RC), rc);
}

TEST_F(NothingLostTest, TheSessionNamesEveryFileItRead)
{
    std::vector<std::string> read = host->inputFiles();
    auto has = [&](const fs::path &p) {
        // Compares the files themselves and not their spelling, as the host may name a path
        // differently.
        for (const std::string &f : read)
            if (fs::equivalent(f, p))
                return true;
        return false;
    };
    EXPECT_TRUE(has(scenario));
    EXPECT_TRUE(has(dir / "Config" / "Vessels" / "Hauler.cfg"));
    EXPECT_TRUE(has(dir / "Config" / "Vessels" / "Palvane.cfg"));
    EXPECT_TRUE(has(PALVANE_RC));
    EXPECT_FALSE(has(dir / "Config" / "Vessels" / "Tank.cfg")) << "not used by the scenario";
}

} // namespace
