// The save file: what is written is read back bit for bit, a file that is not a whole save
// of this version is refused with one line naming the file and the fault, the menu's
// summary, removal and keeping a damaged file aside; and a game saved from a running world
// and started again holds the same money, day, clock, employees and bubbles.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>

#include "game/core/GameSession.h"
#include "game/core/GameView.h"
#include "game/employees/EmployeeManager.h"
#include "game/save/SaveCapture.h"
#include "game/save/SaveCodec.h"
#include "game/save/SaveFile.h"
#include "game/scenes/Scenes.h"
#include "support/GameFixture.h"
#include "support/WorldSteps.h"

namespace cubiklo {
namespace {

// Binary mode keeps every byte as it is, since the tests compare files byte by byte.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A run with the values that are easy to lose on the way: floats with every bit in use,
// an infinite remaining distance, large frame counts, optional parts present.
SavedRun TrickyRun() {
  SavedRun run;
  run.time = 1234.0000000001;
  // The sum is 0.30000000000000004, not 0.3, so a writer that rounds to fewer digits loses it.
  run.unscaledTime = 0.1 + 0.2;
  // Too large for 32 bits, like totalChange below.
  run.frameCount = 123456789012ull;
  run.speed = 3;
  engine::Random random(42);
  run.random = random.State();
  run.nameRandom = engine::Random(7).State();
  run.day = 91;
  run.nextDayAt = 1240.0000000001;
  run.quarterlyEvent = 4;
  run.quarterlyOpen = true;
  run.quarterlyPauseAt = 1234.6;
  run.money = -2147483647;
  run.initialMoney = 150;
  run.totalChange = -9000000000ll;
  run.negativeDays = 2;
  run.officeSize = 6;
  run.previousExpandCost = 400;
  run.growingNow = true;
  run.desks = {{1.0f, 1.0f, 0}, {0.1f, 1e-7f, 0}};
  // One flag per desk; a list of another length is refused on reading.
  run.desksFilled = {true, false};
  run.idleSpots = {{0.05f, 1.8f, 0}};
  run.windows = {{2.0f, -0.25000003f, 0}};
  run.daysForNextCandidate = 3;
  run.firstCandidateDrawn = true;
  run.candidate = SavedCandidate{"Sir Nibbles", 0.33333334f, 77};
  run.hired = 9;
  run.settings.workLevel = 2;
  run.settings.riseMoney = 45;
  run.unlocks.raises = true;
  SavedEmployee e;
  e.number = 3;
  e.model = 1;
  e.state = "Procrastinate";
  e.happiness = -0.30000001f;
  // The next float after 12.5, one bit away: with too few digits it would come back as 12.5.
  e.lastActionTime = std::nextafter(12.5f, 13.0f);
  e.nextRequestTime = 1e-30f;
  e.nextCheckAt = 1234.25;
  e.position = {1.1f, 0.0f, -3.3f};
  e.rotation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
  e.target = SavedPlace::Idle;
  e.targetIndex = 0;
  e.arrival = SavedArrival::Idle2;
  e.walk.hasPath = true;
  // Text has to carry infinity too; it equals itself, so the whole-run comparison still works,
  // which a nan would break.
  e.walk.remaining = std::numeric_limits<float>::infinity();
  e.walk.corners = {{1.0f, 0.0f, 2.0f}, {3.0f, 0.0f, 4.0f}};
  // One length per corner: from (1, 2) to (3, 4) is the root of 8, 2.828427, and nothing is left
  // after the last corner.
  e.walk.lengthsAfter = {2.828427f, 0.0f};
  e.walk.nextCorner = 1;
  e.animation = "Walking";
  e.animationTime = 0.4f;
  e.screamAt = 1235.0;
  run.employees = {e};
  run.audioClock = 1300.5;
  run.sounds = {{"Door", 1301.25}};
  run.bubbleOrder = {3};
  run.host = {{"policy.frame", 123456}, {"policy.grantHoliday", 1}};
  return run;
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    dir = std::filesystem::temp_directory_path() / ("cubiklo-save-" + std::to_string(getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so a folder left by an earlier run goes first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(SaveFileTest, WhatIsWrittenIsReadBackBitForBit) {
  const SavedRun run = TrickyRun();
  const std::filesystem::path file = dir / "run.toml";
  ASSERT_EQ(SaveFile::Write(run, file), "");
  const LoadedSave loaded = SaveFile::Read(file);
  ASSERT_TRUE(loaded.run) << loaded.error;
  EXPECT_EQ(*loaded.run, run);
  // And the text itself is stable: writing what was read gives the same bytes.
  EXPECT_EQ(SaveCodec::Encode(*loaded.run), ReadFile(file));
}

TEST_F(SaveFileTest, TheRandomGeneratorDrawsOnFromItsSavedState) {
  engine::Random a(99);
  // Moves the generator well past its seed, so the state handed over is one from the middle of its
  // sequence.
  for (int i = 0; i < 1000; ++i) static_cast<void>(a.Value());
  // Seeded differently, so equal draws can come only from the state handed over.
  engine::Random b(1);
  ASSERT_TRUE(b.SetState(a.State()));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
  // Text that is no state leaves the generator as it was.
  const std::string before = b.State();
  // Nothing at all, too few numbers, one number too many, and a first one that is no number.
  for (const std::string& bad : std::vector<std::string>{"", "1 2 3", before + " 5", "x" + before}) {
    EXPECT_FALSE(b.SetState(bad)) << bad.substr(0, 20);
    EXPECT_EQ(b.State(), before);
  }
}

// Every fault names the key: one line, never a crash, the file as it was.
TEST_F(SaveFileTest, ADamagedOrForeignFileIsRefusedWithOneLine) {
  const std::string good = SaveCodec::Encode(TrickyRun());
  const auto replaced = [&good](const std::string& pattern, const std::string& with) {
    // Only the first match changes. A pattern that stops matching leaves the good text, which
    // loads, so the case then fails and does not pass by mistake.
    return std::regex_replace(good, std::regex(pattern), with, std::regex_constants::format_first_only);
  };
  // Some texts need care. The NUL string is given its length, as it would otherwise end at the
  // NUL; the pattern for the time begins with a line break, so that keys ending in time, such as
  // animation_time, do not match; 1e300 fits a double but not a float; and the run has two
  // corners, so a next_corner of 3 lies past them.
  const struct {
    const char* what;
    std::string text;
    const char* said;
  } cases[] = {
      {"another version", replaced("version = 1", "version = 2"), "saved by another version of the game"},
      {"no version", replaced("version = 1\n", ""), "version is missing"},
      {"a text version", replaced("version = 1", "version = 'one'"), "version is not a whole number"},
      {"cut in half", good.substr(0, good.size() / 2), "damaged saved game"},
      {"not TOML", "this is not a saved game\n", "line 1"},
      {"empty", "", "version is missing"},
      {"non-ASCII", replaced("Sir Nibbles", "Sir N\xc3\xa9"), "is not plain text"},
      {"a NUL byte", replaced("Sir Nibbles", std::string("Sir\0N", 5)), "is not plain text"},
      {"money as text", replaced("balance = -?[0-9]+", "balance = 'lots'"), "money.balance is not a whole number"},
      {"no clock", replaced("\\[clock\\]", "[clocks]"), "clock is missing"},
      {"a speed of 9", replaced("speed = 3", "speed = 9"), "clock.speed is out of range"},
      {"a time of nan", replaced("\ntime = [0-9.e+]+", "\ntime = nan"), "clock.time is not a time"},
      {"desks and flags disagree", replaced("desks_filled = \\[ true, false \\]", "desks_filled = [ true ]"),
       "one entry per desk"},
      {"a corner past the end", replaced("next_corner = 1", "next_corner = 3"), "next_corner is out of range"},
      {"a happiness of nan", replaced("happiness = -0.3[0-9]*", "happiness = nan"), "happiness is not a number"},
      {"a float beyond float", replaced("animation_time = [0-9.e+-]+", "animation_time = 1e300"), "out of range"},
      {"a state that is not text", replaced("state = 'Procrastinate'", "state = 3"), "state is not a string"},
      {"a point of two numbers", replaced("position = \\[[^\\]]*\\]", "position = [ 1.0, 2.0 ]"), "needs 3 numbers"},
  };
  for (const auto& c : cases) {
    const std::filesystem::path file = dir / "run.toml";
    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // before it is read; trunc clears the case before.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    const LoadedSave loaded = SaveFile::Read(file);
    EXPECT_FALSE(loaded.run) << c.what;
    // rfind from position 0 matches only at the start: the message has to begin with the file's
    // name.
    EXPECT_EQ(loaded.error.rfind(file.string() + ": ", 0), 0u) << c.what << ": " << loaded.error;
    EXPECT_NE(loaded.error.find(c.said), std::string::npos) << c.what << ": " << loaded.error;
    EXPECT_EQ(loaded.error.find('\n'), std::string::npos) << c.what << ": " << loaded.error;
    EXPECT_EQ(ReadFile(file), c.text) << c.what;
    const LoadedSummary summary = SaveFile::Summary(file);
    EXPECT_FALSE(summary.summary) << c.what;
  }
}

TEST_F(SaveFileTest, MissingFilesAndFoldersAreNamed) {
  EXPECT_EQ(SaveFile::Read(dir / "none.toml").error, (dir / "none.toml").string() + ": no saved game there");
  EXPECT_NE(SaveFile::Read(dir).error.find("is a directory"), std::string::npos);
  // Write does not create folders; a missing one comes back as the system's error text.
  EXPECT_EQ(SaveFile::Write(TrickyRun(), dir / "no" / "run.toml"),
            (dir / "no" / "run.toml").string() + ": No such file or directory");
  EXPECT_EQ(SaveFile::Write(TrickyRun(), ""), "an empty save file name");
}

TEST_F(SaveFileTest, SummaryRemoveAndKeepAside) {
  const std::filesystem::path file = dir / "run.toml";
  SavedRun run = TrickyRun();
  // Two employees are saved but one is off the roster, so the summary counts 1.
  SavedEmployee gone = run.employees.front();
  gone.number = 4;
  gone.onRoster = false;  // walking out: not one of the office's employees any more
  run.employees.push_back(gone);
  ASSERT_EQ(SaveFile::Write(run, file), "");
  const LoadedSummary summary = SaveFile::Summary(file);
  ASSERT_TRUE(summary.summary) << summary.error;
  EXPECT_EQ(summary.summary->day, 91);
  EXPECT_EQ(summary.summary->money, -2147483647);
  EXPECT_EQ(summary.summary->employees, 1);

  const std::filesystem::path other = dir / "other.txt";
  std::ofstream(other) << "kept";
  // Number 1 is taken, so the file kept aside has to become number 2 and leave this one alone.
  std::ofstream(dir / "run.toml.damaged-1") << "an older damaged save";
  const engine::KeptAside kept = SaveFile::KeepAside(file);
  EXPECT_EQ(kept.error, "");
  EXPECT_EQ(kept.copy, dir / "run.toml.damaged-2");
  // Kept aside means moved, not copied: the save's own name is free again.
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(ReadFile(dir / "run.toml.damaged-1"), "an older damaged save");
  EXPECT_EQ(ReadFile(other), "kept");

  ASSERT_EQ(SaveFile::Write(run, file), "");
  EXPECT_EQ(SaveFile::Remove(file), "");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(SaveFile::Remove(file), "") << "nothing to remove is no error";
  EXPECT_TRUE(std::filesystem::exists(dir / "run.toml.damaged-2"));
}

// Registers the scenes but loads none: the caller either loads the game scene or starts from a
// save. The tuning is copied into the shared pointer, so the caller's may go away before the
// world.
std::unique_ptr<engine::World> GameWorld(const Tuning& tuning, std::uint64_t seed) {
  engine::WorldConfig config;
  config.seed = seed;
  auto world = std::make_unique<engine::World>(config);
  RegisterScenes(*world, std::make_shared<const Tuning>(tuning));
  return world;
}

// A game saved mid-day from a running world and started again in a new world holds what
// the player saw: money, day, clock, the office, every employee and its state, the bubbles.
TEST_F(SaveFileTest, AGameSavedAtAnyMomentStartsAgainAsItWas) {
  // Size 6 gives 25 desks, more than the 12 employees hired below.
  const Tuning tuning = testsupport::TuningWith({"GameStats.InitialMoney=5000", "GameStats.OfficeInitialSize=6"});
  std::unique_ptr<engine::World> first = GameWorld(tuning, 5);
  first->LoadSceneNow(kGameSceneIndex);
  // The office grows over time; this lets the desks be placed before anyone is hired.
  testsupport::AdvanceSeconds(*first, 3.0);
  for (int i = 0; i < 12; ++i) {
    // Happiness runs from 0.4 to 0.95 in steps of 0.05, so an employee restored in another's place
    // would show.
    ASSERT_TRUE(GameSession::Of(*first)->Roster().TryCreateNewEmployee(0, 0.4f + 0.05f * static_cast<float>(i)));
  }
  testsupport::AdvanceSeconds(*first, 44.3);
  const std::filesystem::path file = dir / "run.toml";
  ASSERT_EQ(SaveFile::Write(*first, file), "");
  const LoadedSave loaded = SaveFile::Read(file);
  ASSERT_TRUE(loaded.run) << loaded.error;
  // The view reads from the world, so all that is compared later is copied out before first is
  // destroyed.
  const GameView a(*first);
  const int day = a.Day();
  const int money = a.Money();
  const int size = a.OfficeSize();
  const double clock = first->time.time;
  const std::vector<EmployeeState> before = a.Employees();
  first.reset();

  // Another seed than the first world's 5: the same generator state afterwards can come only from
  // the save.
  std::unique_ptr<engine::World> second = GameWorld(tuning, 77);
  SaveFile::StartGame(*second, *loaded.run, {}, true);
  // The resumed game is read after one tick of this step, which must leave the clock exactly where
  // it was saved.
  second->Tick(SaveFile::kResumeStep);
  const GameView b(*second);
  EXPECT_EQ(b.Day(), day);
  EXPECT_EQ(b.Money(), money);
  EXPECT_EQ(b.OfficeSize(), size);
  EXPECT_EQ(second->time.time, clock);
  const std::vector<EmployeeState> after = b.Employees();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].number, before[i].number);
    EXPECT_EQ(after[i].state, before[i].state);
    EXPECT_EQ(after[i].happiness, before[i].happiness);
  }
  // Saved again, the started game gives the same employees, bubbles, desks and generator.
  const std::optional<SavedRun> again = SaveCapture::Capture(*second);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->employees, loaded.run->employees);
  EXPECT_EQ(again->bubbleOrder, loaded.run->bubbleOrder);
  EXPECT_EQ(again->desks, loaded.run->desks);
  EXPECT_EQ(again->desksFilled, loaded.run->desksFilled);
  // With the same state the started game goes on drawing where the saved one stopped.
  EXPECT_EQ(again->random, loaded.run->random);
  EXPECT_EQ(again->nextDayAt, loaded.run->nextDayAt);
}

}  // namespace
}  // namespace cubiklo
