#pragma once
// The player's standing orders on the HUD: the three work-intensity levels, the raise and
// hiring sliders, the request list they hide, and each group's unlock: its button, its
// instructions page with the video that unlocks it.

#include <array>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/ManagementSettings.h"
#include "game/core/PanelPause.h"
#include "game/core/PauseRequests.h"
#include "game/core/Unlocks.h"
#include "game/ui/ControlGroup.h"

namespace cubiklo {

class CandidatePanel;

class StandingOrderControls : public engine::Component {
 public:
  // What the scene shows of one group.
  struct Group {
    engine::Ref<engine::SceneObject> controls;  // hidden until the group is unlocked
    engine::Ref<engine::SceneObject> unlock;    // the button that opens its instructions
  };

  // Set in the scene.
  std::vector<engine::Ref<engine::SceneObject>> levels;  // intensity buttons 1..3; child 1 is the mark
  engine::Ref<engine::Text> recruitMoney;
  engine::Ref<engine::Text> riseMoney;
  engine::Ref<engine::Slider> riseSlider;  // its handle shows the amount in force
  engine::Ref<engine::Slider> recruitSlider;
  engine::Ref<engine::SceneObject> right;
  engine::Ref<engine::SceneObject> showUnified;
  engine::Ref<engine::SceneObject> instructions;
  engine::Ref<CandidatePanel> candidatePanel;  // answered at once when hiring is unlocked

  [[nodiscard]] Group& group(ControlGroup which) { return groups_[static_cast<std::size_t>(which)]; }
  [[nodiscard]] const Group& group(ControlGroup which) const { return groups_[static_cast<std::size_t>(which)]; }

  static constexpr double kInstructionsPauseDelay = 0.6;

  void changeWorkLevel(int level);
  void changeYellowSlider(float value);
  void changeRedSlider(float value);
  void changeRightActive();
  void showInstructions(ControlGroup which);
  void closeInstructions();
  // Asks for the video that unlocks the group; its completion unlocks it.
  void RequestVideo(ControlGroup which);
  void pauseGame();
  // Upper ends of the two sliders.
  [[nodiscard]] static int RaiseFor(float value, int maxPayRaise);
  [[nodiscard]] static int RecruitFor(float value, float moneyFactor);
  // For tools that watch a game.
  engine::Event<ControlGroup> OnGroupUnlocked;
  // A game put back from a save: the unlocked groups' controls on show with the orders in
  // force, nothing answered and nothing raised.
  void ShowUnlocked(const Unlocks& unlocked, const ManagementSettings& settings);

 protected:
  void Start() override;

 private:
  void Unlock(ControlGroup which);
  void SetFull(ControlGroup which);
  void AnswerWaiting(ControlGroup which);
  void AcceptShownBubbles(int signChild);
  void SetPage(ControlGroup which, bool show);
  void OnLoseGame();

  std::array<Group, kControlGroups.size()> groups_;
  PanelPause instructionsPause_{pause::kInstructionsPanel};
  engine::Subscription lose_;
  std::optional<ControlGroup> openGroup_;  // the group whose instructions are open
  engine::Subscription playVideo_;
};

}  // namespace cubiklo
