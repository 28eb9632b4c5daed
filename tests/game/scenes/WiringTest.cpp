/*
 * Drives the game world and checks which wiring faults reach the log. The fixture hooks the log
 * sink, so a fault raised at any moment of a test lands in one list, and a test only has to drive
 * the world and then look at that list. Shipped scenes and templates must leave it empty, a broken
 * object must add one line however often its script is woken, and a new object must be reported
 * anew. Scripts report while frames run, so the first two tests advance frames before they count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/WiringFaults.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/camera/AnimationSpeed.h"
#include "game/core/GameMetaManager.h"
#include "game/employees/Destroyable.h"
#include "game/employees/EmployeeManager.h"
#include "game/employees/behaviour/EmployeeStateGraph.h"
#include "game/localization/languageKey.h"
#include "game/localization/languageKeyImage.h"
#include "game/scenes/EmployeeTemplates.h"
#include "game/scenes/OfficeTemplates.h"
#include "game/utils/ui/AnchoredPositionTweener.h"
#include "game/utils/ui/ColorTweener.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

class WiringTest : public testsupport::GameFixture {
 protected:
  void SetUp() override {
    // The lambda reads previous_ when a line arrives, not when it is installed, so it sees the
    // value this assignment stores. An earlier sink may be empty, hence the check; otherwise each
    // line is passed on and the normal output is kept.
    previous_ = engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
      if (line.starts_with(engine::WiringFaults::kPrefix)) faults.emplace_back(line);
      if (previous_) previous_(level, line);
    });
  }
  // The sink captures this, so it must go before the fixture does; left in place it would write
  // into a destroyed object.
  void TearDown() override { engine::SetLogSink(previous_); }

  [[nodiscard]] std::string Faults() const {
    std::string all;
    for (const std::string& line : faults) all += line + "\n";
    return all;
  }

  // Kept in order of arrival: front() is the first fault and back() the newest.
  std::vector<std::string> faults;

 private:
  engine::LogSink previous_;
};

TEST_F(WiringTest, ShippedScenesAndTemplatesLackNothingTheirScriptsNeed) {
  StartGame({"GameStats.InitialMoney=100000"});
  // Staff the office so that the employees' own wiring is used: hiring, moving, requests.
  // The office is placed in stages first.
  AdvanceSeconds(3.0);
  // Stops at six hires or at the first refusal. The count goes up only after a call that
  // succeeded.
  int hired = 0;
  while (hired < 6 && GameMetaManager::Employee().TryCreateNewEmployee(0, 0.5f)) ++hired;
  // Without one hire, an empty fault list would say nothing about employees.
  EXPECT_GT(hired, 0);
  AdvanceDays(3);

  // Every template the scenes clone, once more on its own.
  const Tuning tuning = testsupport::TuningWith();
  std::vector<engine::Template> all =
      templates::Employees(EmployeeStateGraph::Build(tuning.stateGraph), tuning.employeeAIStats);
  for (engine::Template& furniture : templates::IdleFurniture()) all.push_back(std::move(furniture));
  // Elements of a braced list are const, so each is copied into piece, and it is that copy which
  // is moved into the list.
  for (engine::Template piece :
       {templates::FloorTile(), templates::Desk(), templates::Wall(), templates::WindowWall(), templates::Door(),
        templates::BossCorner(), templates::EmployeeRequestUI(), templates::EmployeeBubble()}) {
    all.push_back(std::move(piece));
  }
  for (const engine::Template& piece : all) world->Instantiate(piece);
  AdvanceFrames(3);

  LoadMainMenu();
  AdvanceFrames(3);
  EXPECT_TRUE(faults.empty()) << Faults();
}

// A broken template and the one line it must give, whatever wakes its script again.
struct BrokenCase {
  const char* name;
  // Runs twice in a test, for "broken" and for "twin", so it must not keep anything that belongs
  // to one object.
  std::function<void(engine::SceneObject&)> build;
  // The whole line, prefix included, as it reads for an object named "broken".
  const char* line;
};

// WiringTest already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring a second Test base.
class BrokenTemplateTest : public WiringTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTemplateTest, LogsOneLineNamingTheObjectAndWhatItLacks) {
  StartGame();
  const BrokenCase& c = GetParam();
  engine::SceneObject& first =
      world->Instantiate([&c](engine::SceneObject& root) { c.build(root); }, nullptr, "broken");
  AdvanceFrames(3);
  // The message and the switch off and on give the script more chances to report, yet the count
  // below must stay at one.
  first.SendMessage("DestroyMe");
  first.SetActive(false);
  first.SetActive(true);
  AdvanceFrames(3);
  // An assertion rather than an expectation, because front() on an empty list is undefined.
  ASSERT_EQ(faults.size(), 1u) << Faults();
  EXPECT_EQ(faults.front(), c.line);

  // Another object with the same fault is a fault of its own.
  world->Instantiate([&c](engine::SceneObject& root) { c.build(root); }, nullptr, "twin");
  AdvanceFrames(3);
  // Two in all: the line of "broken" is still in the list.
  ASSERT_EQ(faults.size(), 2u) << Faults();
  EXPECT_NE(faults.back().find("twin lacks"), std::string::npos) << faults.back();
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Scripts, BrokenTemplateTest,
    ::testing::Values(
        BrokenCase{"DestroyableWithoutEmployee", [](engine::SceneObject& o) { o.AddComponent<Destroyable>(); },
                   "wiring fault: broken lacks EmployeeController (needed by Destroyable)"},
        BrokenCase{"AnimationSpeedWithoutAnimator", [](engine::SceneObject& o) { o.AddComponent<AnimationSpeed>(); },
                   "wiring fault: broken lacks Animator (needed by AnimationSpeed)"},
        BrokenCase{"ColorTweenerWithoutGraphic",
                   [](engine::SceneObject& o) { o.AddComponent<Utils::UI::ColorTweener>(); },
                   "wiring fault: broken lacks Graphic (needed by ColorTweener)"},
        BrokenCase{"AnchoredTweenerWithoutRect",
                   [](engine::SceneObject& o) { o.AddComponent<Utils::UI::AnchoredPositionTweener>(); },
                   "wiring fault: broken lacks RectTransform (needed by AnchoredPositionTweener)"},
        BrokenCase{"LanguageKeyWithoutText", [](engine::SceneObject& o) { o.AddComponent<languageKey>().key = "play"; },
                   "wiring fault: broken lacks Text or TextMesh (needed by languageKey)"},
        BrokenCase{"LanguageImageWithoutImage", [](engine::SceneObject& o) { o.AddComponent<languageKeyImage>(); },
                   "wiring fault: broken lacks Image (needed by languageKeyImage)"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST_F(WiringTest, AFaultOfAnObjectThatIsGoneIsReportedAgainForItsSuccessor) {
  StartGame();
  engine::WiringFaults& log = world->Service<engine::WiringFaults>();
  // The builder adds no script, so the only faults are those the test reports by hand. A pointer
  // is used because it is later set to the successor.
  auto* broken = &world->Instantiate([](engine::SceneObject&) {}, nullptr, "broken");
  // True means a new line was logged. The same object and component again give false, while
  // another component on that object counts as new.
  EXPECT_TRUE(log.Report(*broken, "Animator", "Test"));
  EXPECT_FALSE(log.Report(*broken, "Animator", "Test"));
  EXPECT_TRUE(log.Report(*broken, "Image", "Test"));
  world->Destroy(*broken);
  AdvanceFrames(1);
  // The successor has the same name as the destroyed object, so a name alone must not mark a fault
  // as already reported.
  broken = &world->Instantiate([](engine::SceneObject&) {}, nullptr, "broken");
  EXPECT_TRUE(log.Report(*broken, "Animator", "Test"));
  // Animator, Image and Animator again; the repeated report added no line.
  EXPECT_EQ(faults.size(), 3u) << Faults();
}

}  // namespace
}  // namespace cubiklo
