/*
 * Checks what each kind of tween writes to its target for a given curve value. Most tests call
 * UpdateTransform directly with chosen values, without playing anything, and read the component
 * back. Values outside 0 to 1 are the interesting ones: position and scale extrapolate past their
 * ends, while rotation, alpha and colour stop there. The last tests tick the world to cover a
 * curve with a peak, the difference between reset and the curve's start, and objects that lack the
 * target component.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/utils/ui/AnchoredPositionTweener.h"
#include "game/utils/ui/ColorAlfaTweener.h"
#include "game/utils/ui/ColorTweener.h"
#include "game/utils/ui/LocalScaleTweener.h"
#include "game/utils/ui/PositionTweener.h"
#include "game/utils/ui/RotationTweener.h"

namespace cubiklo::Utils::UI {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// A power of two, so frame times add up without rounding error.
constexpr float kStep = 1.0f / 64.0f;
// Absolute tolerance for the blending arithmetic; the values compared are small enough for floats
// to meet it.
constexpr float kEps = 1e-5f;

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
  EXPECT_NEAR(actual.z, expected.z, kEps);
}

void ExpectNear(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, kEps);
  EXPECT_NEAR(actual.g, expected.g, kEps);
  EXPECT_NEAR(actual.b, expected.b, kEps);
  EXPECT_NEAR(actual.a, expected.a, kEps);
}

// A curve value and what the target reads afterwards.
template <class T>
struct Case {
  float curveValue;
  T expected;
};

class TweenerTargetsTest : public ::testing::Test {
 protected:
  // An object with a UI rectangle and an image, and the tweener T set up by `configure`.
  template <class T, class F>
  T& Make(F configure, bool withRect = true, bool withImage = true) {
    // The target components are added before the tween, and configure runs while the object is
    // still being built. The image starts with three different colour channels, so a tween that
    // should touch only alpha is caught if it changes or swaps them.
    SceneObject& object = world.Instantiate([&](SceneObject& root) {
      if (withRect) root.AddComponent<engine::RectTransform>();
      if (withImage) root.AddComponent<engine::Image>().color = Color{0.2f, 0.4f, 0.6f, 1.0f};
      configure(root.AddComponent<T>());
    });
    // The world owns the object, so the reference is good for as long as the fixture keeps it
    // there.
    return *object.GetComponent<T>();
  }
  engine::World world;
};

// At 1.2 the x value is 10 + 20 * 1.2 = 34 and y is 20 - 40 * 1.2 = -28; at -0.25 they are 5 and
// 30. The differing z values, 5 and 9, have no place in a two-dimensional anchored position.
TEST_F(TweenerTargetsTest, AnchoredPositionTakesXAndYAndMayOvershoot) {
  auto& tween = Make<AnchoredPositionTweener>([](AnchoredPositionTweener& t) {
    t.initialPosition = {10, 20, 5};
    t.finalPosition = {30, -20, 9};
  });
  // A reference to the live component, so each round of the loop sees what the call just wrote.
  const auto& rect = *tween.gameObject().GetComponent<engine::RectTransform>();
  for (const auto& c : {Case<Vec2>{0.0f, {10, 20}}, Case<Vec2>{0.5f, {20, 0}}, Case<Vec2>{1.0f, {30, -20}},
                        Case<Vec2>{1.2f, {34, -28}}, Case<Vec2>{-0.25f, {5, 30}}}) {
    SCOPED_TRACE(c.curveValue);
    tween.UpdateTransform(c.curveValue);
    EXPECT_NEAR(rect.anchoredPosition.x, c.expected.x, kEps);
    EXPECT_NEAR(rect.anchoredPosition.y, c.expected.y, kEps);
  }
}

// Scale at 1.2 is 1 + 1 * 1.2 = 2.2 on each axis, and at -0.2 it is 0.8, below the initial value.
TEST_F(TweenerTargetsTest, LocalScaleAndPositionMayOvershoot) {
  auto& scale = Make<LocalScaleTweener>([](LocalScaleTweener& t) {
    t.initialLocalScale = {1, 1, 1};
    t.finalLocalScale = {2, 2, 2};
  });
  for (const auto& c : {Case<Vec3>{0.0f, {1, 1, 1}}, Case<Vec3>{0.5f, {1.5f, 1.5f, 1.5f}},
                        Case<Vec3>{1.2f, {2.2f, 2.2f, 2.2f}}, Case<Vec3>{-0.2f, {0.8f, 0.8f, 0.8f}}}) {
    SCOPED_TRACE(c.curveValue);
    scale.UpdateTransform(c.curveValue);
    ExpectNear(scale.transform().localScale(), c.expected);
  }

  // The three axes travel different distances, one of them downwards, so mixed-up axes would show.
  // At 1.2 they reach 4.8, 2.4 and -2.4.
  auto& move = Make<PositionTweener>([](PositionTweener& t) {
    t.initialPosition = {0, 0, 0};
    t.finalPosition = {4, 2, -2};
  });
  for (const auto& c : {Case<Vec3>{0.0f, {0, 0, 0}}, Case<Vec3>{0.25f, {1, 0.5f, -0.5f}},
                        Case<Vec3>{1.2f, {4.8f, 2.4f, -2.4f}}, Case<Vec3>{-0.5f, {-2, -1, 1}}}) {
    SCOPED_TRACE(c.curveValue);
    move.UpdateTransform(c.curveValue);
    ExpectNear(move.transform().localPosition(), c.expected);
  }
}

// A curve value of 1.2 would give 108 degrees if it were extrapolated, but the expected angle is
// 90; likewise -1 gives 0 and not -90.
TEST_F(TweenerTargetsTest, RotationTurnsAboutZOnlyAndStopsAtItsEndAngles) {
  auto& tween = Make<RotationTweener>([](RotationTweener& t) {
    t.initialRotation = 0.0f;
    t.finalRotation = 90.0f;
  });
  for (const auto& c : {Case<float>{0.0f, 0.0f}, Case<float>{0.5f, 45.0f}, Case<float>{1.0f, 90.0f},
                        Case<float>{1.2f, 90.0f}, Case<float>{-1.0f, 0.0f}}) {
    SCOPED_TRACE(c.curveValue);
    tween.UpdateTransform(c.curveValue);
    const engine::Quat q = tween.transform().localRotation();
    const float a = c.expected * engine::kDegToRad;
    // Compares turned axes instead of quaternion components, because q and -q are the same
    // rotation. The x axis must land on (cos a, sin a, 0), which at 45 degrees is about (0.707,
    // 0.707, 0).
    ExpectNear(q * Vec3{1, 0, 0}, {std::cos(a), std::sin(a), 0});
    // The z axis staying where it is rules out any tilt about x or y.
    ExpectNear(q * Vec3{0, 0, 1}, {0, 0, 1});
  }
}

// Alpha stops at 1 for a curve value of 1.2 and at 0 for -0.5. Red, green and blue are checked
// each time against the colour that Make gave the image.
TEST_F(TweenerTargetsTest, AlphaKeepsTheColourAndStopsAtItsEndValues) {
  auto& tween = Make<ColorAlfaTweener>([](ColorAlfaTweener& t) {
    t.initialAlpha = 0.0f;
    t.finalAlpha = 1.0f;
  });
  const auto& image = *tween.gameObject().GetComponent<engine::Image>();
  for (const auto& c :
       {Case<float>{0.0f, 0.0f}, Case<float>{0.5f, 0.5f}, Case<float>{1.2f, 1.0f}, Case<float>{-0.5f, 0.0f}}) {
    SCOPED_TRACE(c.curveValue);
    tween.UpdateTransform(c.curveValue);
    ExpectNear(image.color, {0.2f, 0.4f, 0.6f, c.expected});
  }
}

// The object has a Text and no Image. The fade runs downwards, so a curve value of 0.75 leaves 1 -
// 0.75 = 0.25.
TEST_F(TweenerTargetsTest, AlphaWorksOnATextToo) {
  SceneObject& object = world.Instantiate([](SceneObject& root) {
    root.AddComponent<engine::Text>().color = Color{1, 0, 0, 1};
    auto& t = root.AddComponent<ColorAlfaTweener>();
    t.initialAlpha = 1.0f;
    t.finalAlpha = 0.0f;
  });
  object.GetComponent<ColorAlfaTweener>()->UpdateTransform(0.75f);
  ExpectNear(object.GetComponent<engine::Text>()->color, {1, 0, 0, 0.25f});
}

// Alpha is blended along with the colour here, from 1 to 0, so the halfway value is 0.5 in red,
// blue and alpha. Curve values of 1.5 and -1 give exactly the end colours.
TEST_F(TweenerTargetsTest, ColourBlendsEveryChannelAndStopsAtItsEndValues) {
  const Color from{1, 0, 0, 1};
  const Color to{0, 0, 1, 0};
  auto& tween = Make<ColorTweener>([&](ColorTweener& t) {
    t.initialColor = from;
    t.finalColor = to;
  });
  const auto& image = *tween.gameObject().GetComponent<engine::Image>();
  for (const auto& c : {Case<Color>{0.0f, from}, Case<Color>{0.5f, {0.5f, 0, 0.5f, 0.5f}}, Case<Color>{1.5f, to},
                        Case<Color>{-1.0f, from}}) {
    SCOPED_TRACE(c.curveValue);
    tween.UpdateTransform(c.curveValue);
    ExpectNear(image.color, c.expected);
  }
}

TEST_F(TweenerTargetsTest, APeakOfTheCurveOvershootsScaleButNotAlpha) {
  // Rises to 1.2 at half time, settles on 1.
  const engine::AnimationCurve bounce({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
  // Both tweens sit on one object and play the same curve, so any difference between the two peaks
  // comes from how they treat values above 1.
  SceneObject& object = world.Instantiate([&](SceneObject& root) {
    root.AddComponent<engine::Image>().color = Color{1, 1, 1, 0};
    auto& scale = root.AddComponent<LocalScaleTweener>();
    scale.playOnStart = true;
    scale.tweenerCurve = bounce;
    scale.initialLocalScale = {1, 1, 1};
    scale.finalLocalScale = {2, 2, 2};
    auto& fade = root.AddComponent<ColorAlfaTweener>();
    fade.playOnStart = true;
    fade.tweenerCurve = bounce;
    fade.initialAlpha = 0.0f;
    fade.finalAlpha = 1.0f;
  });
  const auto& image = *object.GetComponent<engine::Image>();
  // Peaks are collected over all frames because the curve settles on 1, and the end values alone
  // would not show an overshoot.
  float maxScale = 0.0f;
  float maxAlpha = 0.0f;
  // 70 frames are about 1.09 s, enough for the pass at its default duration to end, as the last
  // two checks need.
  for (int frame = 0; frame < 70; ++frame) {
    world.Tick(kStep);
    maxScale = std::max(maxScale, object.transform.localScale().x);
    maxAlpha = std::max(maxAlpha, image.color.a);
  }
  // The scale's peak is 1 + (2 - 1) * 1.2 = 2.2. Alpha, from 0 to 1, would reach 1.2 if it were
  // not held at its end value.
  EXPECT_NEAR(maxScale, 2.2f, kEps);
  EXPECT_NEAR(maxAlpha, 1.0f, kEps);
  EXPECT_NEAR(object.transform.localScale().x, 2.0f, kEps);
  EXPECT_NEAR(image.color.a, 1.0f, kEps);
}

// The curve begins at 0.5, so the first value of a pass is 0 + 100 * 0.5 = 50 in x, whereas a
// reset applies factor 0 and gives the initial position itself.
TEST_F(TweenerTargetsTest, ResetShowsTheExactInitialValueNotTheCurveStart) {
  auto& tween = Make<AnchoredPositionTweener>([](AnchoredPositionTweener& t) {
    t.tweenerCurve = engine::AnimationCurve::Linear(0, 0.5f, 1, 1);
    t.initialPosition = {0, 0, 0};
    t.finalPosition = {100, 50, 0};
  });
  const auto& rect = *tween.gameObject().GetComponent<engine::RectTransform>();
  // Writes the first value during the call, so no tick is needed before the check.
  tween.PlayTweener();
  EXPECT_NEAR(rect.anchoredPosition.x, 50.0f, kEps) << "a pass starts at curve(0)";
  tween.ResetTweener();
  EXPECT_EQ(rect.anchoredPosition, (Vec2{0, 0}));
}

TEST_F(TweenerTargetsTest, AMissingTargetIsLeftAloneAndThePassStillEnds) {
  // The two false arguments leave out both rectangle and image, so none of the three tweens finds
  // what it writes to.
  auto& move = Make<AnchoredPositionTweener>([](AnchoredPositionTweener& t) { t.duration = 0.25f; }, false, false);
  auto& colour = Make<ColorTweener>([](ColorTweener& t) { t.duration = 0.25f; }, false, false);
  auto& alpha = Make<ColorAlfaTweener>([](ColorAlfaTweener& t) { t.duration = 0.25f; }, false, false);
  int finished = 0;
  for (Tweener* t : std::initializer_list<Tweener*>{&move, &colour, &alpha}) {
    t->AddOnFinishedCallback([&finished] { ++finished; });
    t->PlayTweener();
    // A reset does not stop the running pass, so the callbacks are still due. It is called here to
    // send one more write to the absent target.
    t->ResetTweener();
  }
  // The passes last 0.25 s, or 16 frames, so 20 ticks are enough. Exactly 3 means one end per
  // tween, not just at least one.
  for (int frame = 0; frame < 20; ++frame) world.Tick(kStep);
  EXPECT_EQ(finished, 3);
}

}  // namespace
}  // namespace cubiklo::Utils::UI
