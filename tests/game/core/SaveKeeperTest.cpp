// The run kept beside the settings: saved at each day and on the way out of a game, removed
// when the game is lost or replaced, offered to the menu, and a file that is no saved run
// kept aside without losing a byte of it. The frames here go as the desktop's do: the keeper
// before and after the world's ticks.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameView.h"
#include "game/core/SaveKeeper.h"
#include "game/save/SaveFile.h"
#include "game/scenes/Scenes.h"
#include "game/ui/ContinueOffer.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SaveKeeperTest : public testsupport::GameFixture {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("cubiklo-save-keeper-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / SaveKeeper::kFileName;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // A game with two-second days whose keeper saves into the test's folder.
  void Begin(std::vector<std::string> overrides = {}) {
    overrides.push_back("GameStats.DayDurationInSeconds=2");
    StartGame(overrides);
    Keeper().SetFile(file);
  }
  SaveKeeper& Keeper() { return world->Service<SaveKeeper>(); }

  // One frame of the desktop's.
  void Frame() {
    Keeper().BeforeTicks();
    world->Tick(testsupport::kFrame);
    Keeper().AfterTicks();
  }
  void FramesUntilDay(int day) {
    for (int i = 0; i < 60 * 60 && Days() < day; ++i) Frame();
    ASSERT_EQ(Days(), day);
  }
  void OpenMenu() {
    world->LoadScene(kMainMenuSceneIndex);
    Frame();
    Frame();  // the menu's Start
  }
  [[nodiscard]] SaveSummary Saved() const {
    const LoadedSummary summary = SaveFile::Summary(file);
    EXPECT_TRUE(summary.summary) << summary.error;
    return summary.summary.value_or(SaveSummary{-1, -1, -1});
  }
  [[nodiscard]] bool Shown(const std::string& path) const {
    const engine::SceneObject* object = world->FindPath(path);
    return object != nullptr && object->activeInHierarchy();
  }
  [[nodiscard]] std::string TextAt(const std::string& path) const {
    const engine::SceneObject* object = world->FindPath(path);
    if (object == nullptr || object->GetComponent<engine::Text>() == nullptr) return "(none at " + path + ")";
    return object->GetComponent<engine::Text>()->text;
  }

  fs::path folder;
  fs::path file;
};

TEST_F(SaveKeeperTest, EveryNewDaySavesAndANewGameWaitsForItsFirst) {
  Begin();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(fs::exists(file)) << "a game just begun has nothing worth keeping yet";
  FramesUntilDay(1);
  EXPECT_EQ(Saved().day, 1);
  EXPECT_EQ(Saved().money, Money());
  FramesUntilDay(2);
  EXPECT_EQ(Saved().day, 2);
  EXPECT_EQ(Saved().money, Money());
}

// The pause menu's way back to the main menu queues a scene load; the game it ends is saved
// as it stood.
TEST_F(SaveKeeperTest, LeavingTheGameForTheMenuSavesItFirst) {
  Begin();
  FramesUntilDay(1);
  for (int i = 0; i < 40; ++i) Frame();
  const int money = Money();
  world->LoadScene(kMainMenuSceneIndex);
  Keeper().BeforeTicks();
  EXPECT_EQ(Saved().money, money);
  world->Tick(testsupport::kFrame);
  EXPECT_FALSE(GameView(*world).Running());
}

TEST_F(SaveKeeperTest, ALostGameRemovesItsSaveAndIsNeverSavedAgain) {
  Begin({"GameStats.InitialMoney=-100000", "GameStats.MaxDaysWithNegativeMoney=1"});
  ASSERT_TRUE(Keeper().Save("test").empty());
  ASSERT_TRUE(fs::exists(file));
  for (int i = 0; i < 60 * 20 && !GameView(*world).Lost(); ++i) Frame();
  ASSERT_TRUE(GameView(*world).Lost());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(Keeper().Save("quitting"), "the game is lost");
  world->LoadScene(kMainMenuSceneIndex);
  Frame();
  EXPECT_FALSE(fs::exists(file)) << "the way back to the menu does not bring it back";
}

TEST_F(SaveKeeperTest, WithoutAGameOrAFileNothingIsSaved) {
  Begin();
  Keeper().SetFile({});
  EXPECT_EQ(Keeper().Save("test"), "there is no folder to save in");
  EXPECT_FALSE(Keeper().Look().run);
  OpenMenu();
  Keeper().SetFile(file);
  EXPECT_EQ(Keeper().Save("test"), "no game is running");
  EXPECT_FALSE(fs::exists(file));
}

// Continue on the menu plays the saved day with the saved money; the menu said which.
TEST_F(SaveKeeperTest, TheMenuOffersTheSavedRunAndContinuePlaysIt) {
  Begin();
  FramesUntilDay(2);
  ASSERT_TRUE(Keeper().Save("test").empty());
  const SaveSummary saved = Saved();
  OpenMenu();
  ASSERT_TRUE(Shown("Canvas/continue"));
  EXPECT_FALSE(Shown("Canvas/saveProblem"));
  EXPECT_EQ(TextAt("Canvas/continue/detail"), "第 2 天 · $ " + std::to_string(saved.money));
  // PLAY steps down to make room.
  const auto* play = world->FindPath("Canvas/play")->GetComponent<engine::RectTransform>();
  EXPECT_EQ(play->anchoredPosition.y, ContinueOffer::kPlayY);
  Click("Canvas/continue");
  Frame();  // the game scene is built
  Frame();  // and the saved run put back
  ASSERT_TRUE(GameView(*world).Running());
  EXPECT_EQ(Days(), saved.day);
  EXPECT_EQ(Money(), saved.money);
  EXPECT_EQ(GameView(*world).EmployeeCount(), saved.employees);
}

struct PlayCase {
  const char* name;
  bool replace;  // the answer: replace, or back
};
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class SaveKeeperPlay : public SaveKeeperTest, public ::testing::WithParamInterface<PlayCase> {};

// PLAY over a saved run asks first; Back keeps it, Replace starts afresh and removes it.
TEST_P(SaveKeeperPlay, AsksBeforeANewGameReplacesTheSavedRun) {
  Begin();
  FramesUntilDay(1);
  ASSERT_TRUE(Keeper().Save("test").empty());
  OpenMenu();
  Click("Canvas/play");
  Frame();
  EXPECT_TRUE(Shown("Canvas/ReplaceRun"));
  EXPECT_FALSE(GameView(*world).Running()) << "nothing starts before the answer";
  EXPECT_NE(TextAt("Canvas/ReplaceRun/bg/body").find("第 1 天"), std::string::npos);
  Click(GetParam().replace ? "Canvas/ReplaceRun/bg/replace" : "Canvas/ReplaceRun/bg/back");
  Frame();
  EXPECT_FALSE(Shown("Canvas/ReplaceRun"));
  EXPECT_EQ(GameView(*world).Running(), GetParam().replace);
  EXPECT_EQ(fs::exists(file), !GetParam().replace);
  if (GetParam().replace) {
    EXPECT_EQ(Days(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveKeeperPlay, ::testing::Values(PlayCase{"Replace", true}, PlayCase{"Back", false}),
                         [](const ::testing::TestParamInfo<PlayCase>& info) { return info.param.name; });

struct DamageCase {
  const char* name;
  // What becomes of a good save file.
  std::string (*damage)(const std::string& good);
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class SaveKeeperDamaged : public SaveKeeperTest, public ::testing::WithParamInterface<DamageCase> {};

// A file that is no saved run is kept aside byte for byte, said once, and the menu offers a
// new game only, which starts at once.
TEST_P(SaveKeeperDamaged, IsKeptAsideAndTheMenuOffersANewGame) {
  Begin();
  FramesUntilDay(1);
  ASSERT_TRUE(Keeper().Save("test").empty());
  OpenMenu();  // saves the game it leaves: damage comes between two runs
  const std::string bad = GetParam().damage(ReadAll(file));
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bad;
  OpenMenu();
  EXPECT_FALSE(Shown("Canvas/continue"));
  ASSERT_TRUE(Shown("Canvas/saveProblem"));
  EXPECT_EQ(TextAt("Canvas/saveProblem/Text"), "存档无法读取，已另存为 run.toml.damaged-1");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(ReadAll(folder / "run.toml.damaged-1"), bad);
  Click("Canvas/play");
  Frame();
  EXPECT_TRUE(GameView(*world).Running()) << "no confirmation: there is nothing to replace";
  // Back on the menu the line is gone: it was said once.
  OpenMenu();
  EXPECT_FALSE(Shown("Canvas/saveProblem"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveKeeperDamaged,
    ::testing::Values(DamageCase{"CutShort", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
                      DamageCase{"NotToml", [](const std::string&) { return std::string("\x01\x02 not a save ]]"); }},
                      DamageCase{"Empty", [](const std::string&) { return std::string(); }},
                      DamageCase{"AnotherVersion",
                                 [](const std::string& good) {
                                   std::string text = good;
                                   const std::size_t at = text.find("version = ");
                                   if (at != std::string::npos) text.replace(at, 11, "version = 9");
                                   return text;
                                 }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// With no name left to keep it under, the damaged file stays where it is, untouched, and no
// game of this run is saved over it.
TEST_F(SaveKeeperTest, ADamagedFileThatCannotBeMovedAsideIsNeverOverwritten) {
  Begin();
  OpenMenu();
  for (int n = 1; n <= 99; ++n) std::ofstream(folder / ("run.toml.damaged-" + std::to_string(n))) << n;
  const std::string bad = "damaged = true\n";
  std::ofstream(file) << bad;
  OpenMenu();
  ASSERT_TRUE(Shown("Canvas/saveProblem"));
  EXPECT_EQ(TextAt("Canvas/saveProblem/Text"), "存档无法读取，也无法移开");
  Click("Canvas/play");
  Frame();
  ASSERT_TRUE(GameView(*world).Running());
  FramesUntilDay(1);
  EXPECT_NE(Keeper().Save("quitting").find("could not be moved aside"), std::string::npos);
  EXPECT_EQ(ReadAll(file), bad);
}

}  // namespace
}  // namespace cubiklo
