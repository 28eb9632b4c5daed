/*
 * Sends made-up SDL events through Input and checks their effect on the real main menu. Input
 * turns window points into drawable pixels and passes presses to the UIDispatcher, while key
 * events come back as a KeyAction for the caller to carry out. Mouse and touch share one pointer,
 * so several tests are about which events must be ignored.
 */
#include <gtest/gtest.h>

#include "desktop/app/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDispatcher.h"
#include "support/GameFixture.h"

namespace cubiklo::desktop {
namespace {

// A high-DPI window: mouse positions in points, drawing in twice as many pixels.
constexpr WindowSize kPoints{1280, 720};
constexpr WindowSize kPixels{2560, 1440};

class InputTest : public testsupport::GameFixture {
 protected:
  void SetUp() override {
    StartGame();
    LoadMainMenu();
    dispatcher = std::make_unique<engine::UIDispatcher>(*world);
    input = std::make_unique<Input>(*dispatcher);
  }

  // The centre of a control in window points (y down).
  [[nodiscard]] engine::Vec2 PointsOf(const std::string& path) const {
    const engine::SceneObject* object = world->FindPath(path);
    const auto* canvas = object->GetComponentInParent<engine::Canvas>();
    // The centre is in canvas units with y up, while SDL counts y down from the top. A control a
    // quarter of the way up the canvas therefore lands at (1 - 0.25) * 720 = 540 points.
    const engine::Vec2 c = object->GetComponent<engine::RectTransform>()->CanvasRect().Center();
    return {c.x / canvas->size.x * static_cast<float>(kPoints.width),
            (1.0f - c.y / canvas->size.y) * static_cast<float>(kPoints.height)};
  }

  // A non-zero `which` matters for SDL_TOUCH_MOUSEID, the id SDL gives to mouse events it makes
  // from touches.
  void Mouse(Uint32 type, engine::Vec2 at, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    input->Handle(e, kPoints, kPixels);
  }
  void Finger(Uint32 type, engine::Vec2 at, SDL_FingerID finger) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    // SDL reports finger positions as fractions of the window, 0 to 1, so the points are divided
    // by its size.
    e.tfinger.x = at.x / static_cast<float>(kPoints.width);
    e.tfinger.y = at.y / static_cast<float>(kPoints.height);
    input->Handle(e, kPoints, kPixels);
  }

  std::unique_ptr<engine::UIDispatcher> dispatcher;
  std::unique_ptr<Input> input;
};

// With twice as many pixels as points, 640 becomes 640 * 2560 / 1280 = 1280.
TEST(InputPixels, ScalesPointsToTheDrawable) {
  const engine::Vec2 p = Input::ToPixels(640, 360, kPoints, kPixels);
  EXPECT_FLOAT_EQ(p.x, 1280);
  EXPECT_FLOAT_EQ(p.y, 720);
  // A zero window size must not be divided by; the position passes through unscaled.
  const engine::Vec2 q = Input::ToPixels(10, 20, {0, 0}, kPixels);  // a window not yet sized
  EXPECT_FLOAT_EQ(q.x, 10);
}

TEST_F(InputTest, MouseClickOnPlayStartsTheGame) {
  const engine::Vec2 play = PointsOf("Canvas/play");
  Mouse(SDL_MOUSEBUTTONDOWN, play);
  Mouse(SDL_MOUSEBUTTONUP, play);
  // The click only queues the load, so the test can check it without running a frame or building
  // the game scene.
  EXPECT_TRUE(world->IsSceneLoadQueued());
}

// A click needs press and release on the same control; dragging off before letting go is how a
// player cancels.
TEST_F(InputTest, ReleasingAwayFromTheButtonIsNoClick) {
  Mouse(SDL_MOUSEBUTTONDOWN, PointsOf("Canvas/play"));
  Mouse(SDL_MOUSEBUTTONUP, {5, 5});
  EXPECT_FALSE(world->IsSceneLoadQueued());
}

// The events come interleaved, finger then mouse copy, for both press and release, so the copy has
// to be recognised by its id and not by its timing.
TEST_F(InputTest, TapIsOneClickAndItsMouseCopyIsDropped) {
  const engine::Vec2 help = PointsOf("Canvas/howToPlay");
  Finger(SDL_FINGERDOWN, help, 7);
  // SDL's mouse copy of the same touch, which would click a second time.
  Mouse(SDL_MOUSEBUTTONDOWN, help, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERUP, help, 7);
  Mouse(SDL_MOUSEBUTTONUP, help, SDL_TOUCH_MOUSEID);
  EXPECT_TRUE(world->FindPath("Canvas/HowToPlay")->activeSelf());
}

// Finger 1 owns the pointer from its press until its release, even though it touches no button.
// The same tap by finger 2 is ignored before that release and works after it.
TEST_F(InputTest, OnlyTheFirstFingerDrivesThePointer) {
  const engine::Vec2 play = PointsOf("Canvas/play");
  Finger(SDL_FINGERDOWN, {5, 5}, 1);
  Finger(SDL_FINGERDOWN, play, 2);
  Finger(SDL_FINGERUP, play, 2);
  EXPECT_FALSE(world->IsSceneLoadQueued());
  Finger(SDL_FINGERUP, {5, 5}, 1);
  Finger(SDL_FINGERDOWN, play, 2);
  Finger(SDL_FINGERUP, play, 2);
  EXPECT_TRUE(world->IsSceneLoadQueued());
}

TEST_F(InputTest, KeysBecomeActions) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F11;
  EXPECT_EQ(input->Handle(e, kPoints, kPixels), KeyAction::ToggleFullscreen);
  // The release of the same key gives no action, so one press toggles fullscreen once and not
  // twice.
  e.type = SDL_KEYUP;
  EXPECT_EQ(input->Handle(e, kPoints, kPixels), KeyAction::None);
}

}  // namespace
}  // namespace cubiklo::desktop
