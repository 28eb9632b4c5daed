/*
 * Feeds argument lists to ParseAppOptions and checks the OptionsResult that comes back. A status
 * of Run comes with filled options, while Help and Error carry their words in text. The good cases
 * look at defaults, repeated flags and the edges of the ranges. The bad ones are a table that pins
 * each error message in full.
 */
#include <gtest/gtest.h>

#include "desktop/app/AppOptions.h"

namespace cubiklo::desktop {
namespace {

using Status = OptionsResult::Status;

TEST(AppOptions, NothingGivenLeavesEverythingToTheSettings) {
  const OptionsResult r = ParseAppOptions({});
  // The result's text is streamed into the failure, since on an error it holds the parser's own
  // message.
  ASSERT_EQ(r.status, Status::Run) << r.text;
  EXPECT_FALSE(r.options.seed);
  EXPECT_FALSE(r.options.width);
  EXPECT_FALSE(r.options.height);
  EXPECT_FALSE(r.options.fullscreen);
  EXPECT_FALSE(r.options.uiScalePercent);
  // An empty path or folder stands for a flag that was not given. The bad cases further down keep
  // that unambiguous by refusing an explicit empty --prefs-dir, --script or --screenshot-dir.
  EXPECT_TRUE(r.options.prefsDir.empty());
  EXPECT_TRUE(r.options.scriptPath.empty());
  EXPECT_EQ(r.options.screenshotDir, "");
  EXPECT_FALSE(r.options.stats);
  EXPECT_FALSE(r.options.fixedDt);
  EXPECT_FALSE(r.options.benchmarkFrames);
}

// Flags and their values are separate elements here, as a shell would split them, and switches
// such as --fullscreen and --stats take no value.
TEST(AppOptions, ReadsEveryValue) {
  const OptionsResult r = ParseAppOptions({"--seed",
                                           "42",
                                           "--prefs-dir",
                                           "/tmp/p",
                                           "--tuning",
                                           "t.toml",
                                           "--set",
                                           "GameStats.InitialMoney=5",
                                           "--set",
                                           "OfficeStats.x=1",
                                           "--width",
                                           "800",
                                           "--height",
                                           "600",
                                           "--fullscreen",
                                           "--ui-scale",
                                           "150",
                                           "--screenshot-dir",
                                           "shots",
                                           "--stats",
                                           "--fixed-dt",
                                           "0.02",
                                           "--benchmark-frames",
                                           "600",
                                           "--hires",
                                           "80"});
  ASSERT_EQ(r.status, Status::Run) << r.text;
  const AppOptions& o = r.options;
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.prefsDir, "/tmp/p");
  EXPECT_EQ(o.tuningPath, "t.toml");
  // Repeated --set flags add up in the order given, unlike --width and --height, where the last
  // one replaces the earlier ones.
  EXPECT_EQ(o.sets, (std::vector<std::string>{"GameStats.InitialMoney=5", "OfficeStats.x=1"}));
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.fullscreen, true);
  EXPECT_EQ(o.uiScalePercent, 150);
  EXPECT_EQ(o.screenshotDir, "shots");
  EXPECT_TRUE(o.stats);
  // Compared exactly: the parsed text must give the same double as the literal 0.02, so a detour
  // through float would fail here.
  EXPECT_EQ(o.fixedDt, 0.02);
  EXPECT_EQ(o.benchmarkFrames, 600);
  EXPECT_EQ(o.hires, 80);
}

TEST(AppOptions, WindowedOverridesAStoredFullscreen) {
  const OptionsResult r = ParseAppOptions({"--windowed"});
  ASSERT_EQ(r.status, Status::Run);
  // Compared with false on purpose: EXPECT_FALSE would also pass for an unset optional, which
  // would leave a stored fullscreen setting in force.
  EXPECT_EQ(r.options.fullscreen, false);
}

// A wrapper (a test's fixture, a launcher) gives a size that the words after it can change.
TEST(AppOptions, ALaterWindowSideWins) {
  const OptionsResult r = ParseAppOptions({"--width", "1280", "--height", "720", "--width", "800", "--height", "600"});
  ASSERT_EQ(r.status, Status::Run) << r.text;
  EXPECT_EQ(r.options.width, 800);
  EXPECT_EQ(r.options.height, 600);
}

// Each value sits on an edge that still counts as inside: the lower one for --width and
// --benchmark-frames, the upper one for --height, --ui-scale, --seed and --fixed-dt. The bad cases
// below step just past several of these edges, as with 319 and 201.
TEST(AppOptions, RangeEdgesAreAccepted) {
  const OptionsResult r = ParseAppOptions({"--width", "320", "--height", "16384", "--ui-scale", "200", "--seed",
                                           "18446744073709551615", "--fixed-dt", "0.1", "--benchmark-frames", "1"});
  ASSERT_EQ(r.status, Status::Run) << r.text;
  EXPECT_EQ(r.options.width, 320);
  EXPECT_EQ(r.options.height, 16384);
  EXPECT_EQ(r.options.uiScalePercent, 200);
  // This is 2^64 - 1. Reading the seed through a double would round it to 2^64, so it has to be
  // parsed as an integer.
  EXPECT_EQ(r.options.seed, 18446744073709551615u);
  EXPECT_EQ(r.options.fixedDt, 0.1);
  EXPECT_EQ(r.options.benchmarkFrames, 1);
}

// A flag added to the parser should be added to this list too; the test cannot notice one that is
// missing from both the list and the help text.
TEST(AppOptions, HelpListsEveryFlag) {
  const OptionsResult r = ParseAppOptions({"--help"});
  ASSERT_EQ(r.status, Status::Help);
  for (const char* flag : {"--seed", "--prefs-dir", "--tuning", "--set", "--width", "--height", "--fullscreen",
                           "--windowed", "--ui-scale", "--script", "--screenshot-dir", "--stats", "--fixed-dt",
                           "--benchmark-frames", "--staffed", "--hires", "--version", "CUBIKLO_ASSETS"}) {
    EXPECT_NE(r.text.find(flag), std::string::npos) << flag;
  }
  // What each flag takes reads as one word, and the environment the game reads is named.
  for (const char* words : {"--script FILE ", "--tuning FILE ", "--prefs-dir DIR ", "CUBIKLO_ASSETS=DIR "}) {
    // The trailing space in each string matters: it proves that the placeholder ends there, so
    // "--script FILE:FILE" would not match.
    EXPECT_NE(r.text.find(words), std::string::npos) << words << "\n" << r.text;
  }
  EXPECT_EQ(r.text.find("FILE:FILE"), std::string::npos) << r.text;
}

TEST(AppOptions, VersionIsAnswered) {
  const OptionsResult r = ParseAppOptions({"--version"});
  // The status alone is checked, so the version text can change freely; it is printed if the check
  // fails.
  EXPECT_EQ(r.status, Status::Version) << r.text;
}

// One rejected command line and the complete text that must come back for it, not just a part of
// it.
struct BadArgs {
  std::vector<std::string> args;
  const char* message;
};

class AppOptionsBad : public ::testing::TestWithParam<BadArgs> {};

// The message is compared whole, so rewording an error or changing a range means updating the
// table below as well.
TEST_P(AppOptionsBad, IsOneLineNamingTheProblem) {
  const OptionsResult r = ParseAppOptions(GetParam().args);
  ASSERT_EQ(r.status, Status::Error);
  EXPECT_EQ(r.text, GetParam().message);
  EXPECT_EQ(r.text.find('\n'), std::string::npos);
}

// Numbers just past an edge (319, 99, 201, 2^64) and text that is no number share one message per
// flag, which names the accepted range. The "nan" rows matter because NaN compares false with
// everything: a check that rejects values below the minimum or above the maximum would let it
// through. The missing-script row needs /nonexistent/run.txt to be absent on the machine that runs
// the tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppOptionsBad,
    ::testing::Values(
        BadArgs{{"--bogus"}, "The following argument was not expected: --bogus"},
        BadArgs{{"--width", "319"}, "--width: Value 319 not in range 320 to 16384"},
        BadArgs{{"--height", "wide"}, "--height: Value wide not in range 240 to 16384"},
        BadArgs{{"--ui-scale", "99"}, "--ui-scale: Value 99 not in range 100 to 200"},
        BadArgs{{"--ui-scale", "201"}, "--ui-scale: Value 201 not in range 100 to 200"},
        // A negative seed must not wrap round to a huge one, nor a huge one overflow.
        BadArgs{{"--seed", "-3"}, "--seed: '-3' is not a whole number from 0 to 18446744073709551615"},
        BadArgs{{"--seed", "18446744073709551616"},
                "--seed: '18446744073709551616' is not a whole number from 0 to 18446744073709551615"},
        BadArgs{{"--seed"}, "--seed: 1 required N missing"},
        BadArgs{{"--fullscreen", "--windowed"}, "--fullscreen excludes --windowed"},
        BadArgs{{"--seed", "1e23"}, "--seed: '1e23' is not a whole number from 0 to 18446744073709551615"},
        BadArgs{{"--seed", "+7"}, "--seed: '+7' is not a whole number from 0 to 18446744073709551615"},
        BadArgs{{"--script", "/nonexistent/run.txt"}, "--script: no such file: /nonexistent/run.txt"},
        BadArgs{{"--script", ""}, "--script: an empty file name"},
        // An empty folder would quietly stand for the player's real settings.
        BadArgs{{"--prefs-dir", ""},
                "--prefs-dir: an empty folder name; leave the flag out to use the user's data folder"},
        BadArgs{{"--tuning", ""}, "--tuning: an empty file name"},
        BadArgs{{"--screenshot-dir", ""}, "--screenshot-dir: an empty folder name"},
        // A step of nothing never moves the game, nor one that is nothing as a float (a wait
        // would never end); above the world's clamp it would be cut.
        BadArgs{{"--fixed-dt", "0"}, "--fixed-dt: '0' is not a step in seconds from 0.0001 to 0.1"},
        BadArgs{{"--fixed-dt", "-0.01"}, "--fixed-dt: '-0.01' is not a step in seconds from 0.0001 to 0.1"},
        BadArgs{{"--fixed-dt", "0.5"}, "--fixed-dt: '0.5' is not a step in seconds from 0.0001 to 0.1"},
        BadArgs{{"--fixed-dt", "1/60"}, "--fixed-dt: '1/60' is not a step in seconds from 0.0001 to 0.1"},
        BadArgs{{"--fixed-dt", "1e-300"}, "--fixed-dt: '1e-300' is not a step in seconds from 0.0001 to 0.1"},
        BadArgs{{"--fixed-dt", "nan"}, "--fixed-dt: 'nan' is not a step in seconds from 0.0001 to 0.1"},
        BadArgs{{"--fixed-dt", "inf"}, "--fixed-dt: 'inf' is not a step in seconds from 0.0001 to 0.1"},
        BadArgs{{"--width", "nan"}, "--width: Value nan not in range 320 to 16384"},
        BadArgs{{"--benchmark-frames", "0"}, "--benchmark-frames: Value 0 not in range 1 to 10000000"},
        BadArgs{{"--benchmark-frames", "many"}, "--benchmark-frames: Value many not in range 1 to 10000000"},
        BadArgs{{"--hires", "0"}, "--hires: Value 0 not in range 1 to 1000000"},
        BadArgs{{"--hires", "-80"}, "--hires: Value -80 not in range 1 to 1000000"}));

}  // namespace
}  // namespace cubiklo::desktop
