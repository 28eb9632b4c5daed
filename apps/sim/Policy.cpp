#include "Policy.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/core/GameSession.h"
#include "game/core/GameView.h"
#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeManager.h"
#include "game/hiring/CVManager.h"
#include "game/ui/EmployeeCanvas2.h"
#include "game/ui/EmployeeUIController.h"

namespace cubiklo::sim {
namespace {

constexpr const char* kQuarterlyClose = "Canvas/RandomEvent/bg/ok";
constexpr const char* kCandidatePanel = "Canvas/cv";
constexpr const char* kPlayVideo = "Canvas/instructions/bg/playVideo";

bool Visible(engine::World& world, const std::string& path) {
  engine::SceneObject* o = world.FindPath(path);
  return o != nullptr && o->activeInHierarchy();
}

bool ClickChild(engine::SceneObject* root, const char* path) {
  engine::SceneObject* o = root != nullptr ? root->Find(path) : nullptr;
  if (o == nullptr || !o->activeInHierarchy()) return false;
  auto* button = o->GetComponent<engine::Button>();
  return button != nullptr && button->Click();
}

bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }

template <class T>
void RecallValue(const Policy::Memory& memory, const char* key, T& value) {
  if (const auto it = memory.find(key); it != memory.end()) value = static_cast<T>(it->second);
}

// Closes each quarterly panel once it has paused the game.
void CloseQuarterlyPanel(engine::World& world) {
  const GameView game(world);
  if (game.TimeScale() == 0.0f && game.Panels().quarterly) ClickPath(world, kQuarterlyClose);
}

// The player who looks after everybody: hires what it can afford, grants raises up to a
// limit and refuses the rest, alternates holidays, sends procrastinators back to work and
// fires the ones who smash their computers.
class AttentivePolicy : public Policy {
 public:
  static constexpr int kRaiseLimit = 35;

  void Act(engine::World& world) override {
    if (!GameView(world).Running()) return;
    CloseQuarterlyPanel(world);
    if (world.time.timeScale == 0.0f) return;
    // Deciding a few times a second is as quick as a person and keeps long runs fast.
    if (++frame_ % 6 != 0) return;
    AnswerCandidate(world);
    AnswerEmployees(GameSession::Of(world)->Roster());
  }

  void Remember(Memory& memory) const override {
    memory["policy.frame"] = static_cast<std::int64_t>(frame_);
    memory["policy.grantHoliday"] = grantHoliday_ ? 1 : 0;
  }
  void Recall(const Memory& memory) override {
    RecallValue(memory, "policy.frame", frame_);
    RecallValue(memory, "policy.grantHoliday", grantHoliday_);
  }

 protected:
  void AnswerCandidate(engine::World& world) {
    const GameView game(world);
    const std::optional<CandidateState> cv = game.PendingCandidate();
    if (!cv || !Visible(world, kCandidatePanel)) return;
    const bool affordable = cv->moneyCost <= game.Money();
    ClickPath(world, affordable ? "Canvas/cv/accept" : "Canvas/cv/reject");
  }

  // Looks at the employees in roster order, as a player going down the list would, but only
  // at those whose controls have come up: the others have nothing to click. That list of
  // the roster was walked by reference, so firing somebody shifted the rest under the walk:
  // the next one was passed over and the last one met twice. After a firing the rest of the
  // walk goes on exactly that way.
  void AnswerEmployees(EmployeeManager& roster) {
    Watch(roster);
    std::erase_if(watched_, [](const engine::Ref<EmployeeController>& e) { return !e; });
    std::sort(watched_.begin(), watched_.end(),
              [](const auto& a, const auto& b) { return a.Get()->Number() < b.Get()->Number(); });
    watched_.erase(
        std::unique(watched_.begin(), watched_.end(), [](const auto& a, const auto& b) { return a.Get() == b.Get(); }),
        watched_.end());
    const std::vector<EmployeeController*>& list = roster.EmployeeList();
    const std::size_t count = list.size();
    for (const engine::Ref<EmployeeController>& ref : std::vector<engine::Ref<EmployeeController>>(watched_)) {
      EmployeeController* employee = ref.Get();
      const std::size_t at = PositionOf(list, employee);
      if (employee == nullptr || at == list.size()) continue;
      AnswerEmployee(*employee);
      if (list.size() < count) {
        WalkOnAfterRemoval(list, count, at, employee);
        break;
      }
    }
    std::erase_if(watched_, [](const engine::Ref<EmployeeController>& e) { return !e || !ShowsControls(*e); });
  }

  // The roster is in hiring order, and so in the order of hiring numbers.
  static std::size_t PositionOf(const std::vector<EmployeeController*>& list, const EmployeeController* employee) {
    if (employee == nullptr) return list.size();
    const auto it = std::lower_bound(list.begin(), list.end(), employee->Number(),
                                     [](const EmployeeController* e, int number) { return e->Number() < number; });
    return it != list.end() && *it == employee ? static_cast<std::size_t>(it - list.begin()) : list.size();
  }

  // The walk by reference over `count` places, after `removed` left place `at`: each later
  // removal closes its gap the same way, and the places past the list's end keep what they
  // held.
  void WalkOnAfterRemoval(const std::vector<EmployeeController*>& list, std::size_t count, std::size_t at,
                          EmployeeController* removed) {
    std::vector<EmployeeController*> places(list.begin(), list.end());
    places.push_back(at + 1 == count ? removed : places.back());
    std::size_t size = list.size();
    for (std::size_t p = at + 1; p < count; ++p) {
      EmployeeController* employee = places[p];
      AnswerEmployee(*employee);
      if (list.size() >= size) continue;
      const auto gone = std::find(places.begin(), places.begin() + static_cast<long>(size), employee);
      if (gone != places.begin() + static_cast<long>(size))
        std::copy(gone + 1, places.begin() + static_cast<long>(size), gone);
      size = list.size();
    }
  }

  [[nodiscard]] static bool ShowsControls(const EmployeeController& employee) {
    const EmployeeUIController* ui = employee.GetEmployeeUIController();
    const EmployeeCanvas2* bubble = employee.madeBubble();
    return (ui != nullptr && ui->activeObject() != nullptr) || (bubble != nullptr && bubble->gameObject().activeSelf());
  }

  // Listens to the roster for controls coming up; a new roster is first looked over whole,
  // for the controls a resumed game put back before anybody listened.
  void Watch(EmployeeManager& roster) {
    if (watchedRoster_ == &roster) return;
    watchedRoster_ = &roster;
    watched_.clear();
    for (EmployeeController* employee : roster.EmployeeList()) {
      if (ShowsControls(*employee)) watched_.emplace_back(*employee);
    }
    controlsShown_ =
        roster.OnControlsShown.Subscribe([this](EmployeeController* employee) { watched_.emplace_back(*employee); });
  }

  void AnswerEmployee(EmployeeController& employee) {
    EmployeeUIController* ui = employee.GetEmployeeUIController();
    if (ui == nullptr) return;
    engine::SceneObject* canvas = ui->gameObject().childCount() > 0 ? &ui->gameObject().child(0) : nullptr;
    if (Shown(ui->fire)) {
      ClickChild(canvas, "fire");
    } else if (Shown(ui->forceWork)) {
      ClickChild(canvas, "forceWork");
    } else if (Shown(ui->payRaise) && Shown(ui->answerRequest)) {
      ClickChild(canvas, employee.RequestValue <= kRaiseLimit ? "answerRequest/accept" : "answerRequest/decline");
    } else if (Shown(ui->holidays) && Shown(ui->answerRequest)) {
      ClickChild(canvas, (grantHoliday_ = !grantHoliday_) ? "answerRequest/accept" : "answerRequest/decline");
    }
    EmployeeCanvas2* bubble = employee.madeBubble();
    if (bubble == nullptr || !bubble->gameObject().activeInHierarchy()) return;
    engine::SceneObject* bg = bubble->gameObject().Find("bg");
    if (Shown(bubble->payRaise)) {
      ClickChild(bg, employee.RequestValue <= kRaiseLimit ? "accept" : "decline");
    } else if (Shown(bubble->holidays)) {
      ClickChild(bg, (grantHoliday_ = !grantHoliday_) ? "accept" : "decline");
    }
  }

 private:
  std::uint64_t frame_ = 0;
  bool grantHoliday_ = false;
  const EmployeeManager* watchedRoster_ = nullptr;
  std::vector<engine::Ref<EmployeeController>> watched_;
  engine::Subscription controlsShown_;
};

// Unlocks the three standing orders as soon as their buttons appear, sets them, and
// otherwise plays like the attentive player.
class AutoPolicy final : public AttentivePolicy {
 public:
  void Act(engine::World& world) override {
    if (!GameView(world).Running()) return;
    if (Unlocking(world)) return;
    AttentivePolicy::Act(world);
  }

  void Remember(Memory& memory) const override {
    AttentivePolicy::Remember(memory);
    memory["policy.videoAsked"] = videoAsked_ ? 1 : 0;
    memory["policy.intensitySet"] = intensitySet_ ? 1 : 0;
    memory["policy.raiseSet"] = raiseSet_ ? 1 : 0;
    memory["policy.hireSet"] = hireSet_ ? 1 : 0;
  }
  void Recall(const Memory& memory) override {
    AttentivePolicy::Recall(memory);
    RecallValue(memory, "policy.videoAsked", videoAsked_);
    RecallValue(memory, "policy.intensitySet", intensitySet_);
    RecallValue(memory, "policy.raiseSet", raiseSet_);
    RecallValue(memory, "policy.hireSet", hireSet_);
  }

 private:
  bool Unlocking(engine::World& world) {
    // An instructions panel is open: play its video once the pause has set in, then wait.
    if (Visible(world, "Canvas/instructions")) {
      if (world.time.timeScale == 0.0f && !videoAsked_) videoAsked_ = ClickPath(world, kPlayVideo);
      return true;
    }
    videoAsked_ = false;
    if (world.time.timeScale == 0.0f) return false;
    for (const char* unlock : {"Canvas/topButton", "Canvas/bottomButton", "Canvas/leftButton"}) {
      if (Visible(world, unlock) && ClickPath(world, unlock)) return true;
    }
    SetUp(world);
    return false;
  }

  void SetUp(engine::World& world) {
    if (!intensitySet_ && Visible(world, "Canvas/topGameobject")) {
      // The unlock selects "low"; this player wants holidays granted and refused in turn.
      intensitySet_ = ClickPath(world, "Canvas/topGameobject/level2");
    }
    Slide(world, "Canvas/bottomGameobject/slider", 0.6f, raiseSet_);
    Slide(world, "Canvas/leftGameobject/slider", 0.7f, hireSet_);
  }

  static void Slide(engine::World& world, const char* path, float value, bool& done) {
    if (done || !Visible(world, path)) return;
    if (auto* slider = world.FindPath(path)->GetComponent<engine::Slider>()) slider->SetValue(value);
    done = true;
  }

  bool videoAsked_ = false;
  bool intensitySet_ = false;
  bool raiseSet_ = false;
  bool hireSet_ = false;
};

// Clicks a visible control at random moments, never the ones that leave the game.
class RandomPolicy final : public Policy {
 public:
  void Act(engine::World& world) override {
    if (!GameView(world).Running()) return;
    // A paused game with nothing to click would wait for ever: resume it now and then.
    if (world.time.timeScale == 0.0f && ++pausedFrames_ > 600) {
      pausedFrames_ = 0;
      if (!ClickPath(world, kQuarterlyClose) && !ClickPath(world, "Canvas/instructions/bg/close")) {
        ClickPath(world, "Canvas/pause");
      }
    }
    if (--wait_ > 0) return;
    wait_ = world.random.Range(20, 180);
    std::vector<engine::Button*> buttons;
    world.ForEachRoot([&](engine::SceneObject& root) { root.GetComponentsInChildren(buttons); });
    // Besides the ways out of the game, the speed tiers are left alone: the pause button
    // already stands for pausing, and the speed changes nothing in the simulated steps.
    std::erase_if(buttons, [](engine::Button* b) {
      const std::string& name = b->gameObject().name;
      const engine::SceneObject* parent = b->gameObject().parent();
      return !b->isActiveAndEnabled() || !b->interactable || name == "menu" || name == "playAgain" || name == "share" ||
             (parent != nullptr && parent->name == "speed");
    });
    if (buttons.empty()) return;
    buttons[static_cast<std::size_t>(world.random.Range(0, static_cast<int>(buttons.size())))]->Click();
  }

  void Remember(Memory& memory) const override {
    memory["policy.wait"] = wait_;
    memory["policy.pausedFrames"] = pausedFrames_;
  }
  void Recall(const Memory& memory) override {
    RecallValue(memory, "policy.wait", wait_);
    RecallValue(memory, "policy.pausedFrames", pausedFrames_);
  }

 private:
  int wait_ = 60;
  int pausedFrames_ = 0;
};

class IdlePolicy final : public Policy {
 public:
  void Act(engine::World& world) override {
    if (GameView(world).Running()) CloseQuarterlyPanel(world);
  }
};

}  // namespace

bool ClickPath(engine::World& world, const std::string& path) {
  engine::SceneObject* object = world.FindPath(path);
  if (object == nullptr) return false;
  auto* button = object->GetComponent<engine::Button>();
  return button != nullptr && button->Click();
}

const std::vector<std::string>& PolicyNames() {
  static const std::vector<std::string> names = {"idle", "attentive", "random", "auto"};
  return names;
}

std::unique_ptr<Policy> MakePolicy(const std::string& name) {
  if (name == "idle") return std::make_unique<IdlePolicy>();
  if (name == "attentive") return std::make_unique<AttentivePolicy>();
  if (name == "random") return std::make_unique<RandomPolicy>();
  if (name == "auto") return std::make_unique<AutoPolicy>();
  return nullptr;
}

}  // namespace cubiklo::sim
