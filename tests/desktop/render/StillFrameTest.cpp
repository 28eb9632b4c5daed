// A renderer that has stood still a while (nothing prepared differed, so nothing was drawn)
// keeps what it built: models' copies, UI triangles. Whatever then changes, in one frame,
// must be seen: Prepare says the picture differs, and what is drawn is exactly what a
// renderer that never saw the scene before draws. Skips where no OpenGL 3.3 context exists.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "GlTestContext.h"
#include "desktop/render/Renderer.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/localization/languages.h"

namespace cubiklo::desktop {
namespace {

using engine::Color;
using engine::Quat;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// Builds a scene with a posed walker, a world canvas, a text mesh and a screen canvas, prepares it
// repeatedly with one renderer, changes one thing and compares the pixels with a new renderer's.
// BuildWorld and BuildScreen leave pointers to the changeable pieces in a Still, and each entry of
// Changes reaches through them. A renderer is initialised, then prepared, then drawn, and pixels
// are read after the frame ends. The current language is global, so the fixture sets it before
// each test and puts it back afterwards.
constexpr int kWidth = 480;
constexpr int kHeight = 270;
// How often the unchanged scene is prepared. The last time must report no difference, so the count
// has to be longer than the renderer needs to settle.
constexpr int kStillFrames = 40;
constexpr Color kInk = Color::Hex(0x3B3A4A);
constexpr Color kTeal = Color::Hex(0x2EA39A);

// What the changes reach into.
struct Still {
  // Holds the objects the pointers below refer to. They own nothing, stay null until the scene's
  // builder has run, and are good only while that scene stays loaded.
  engine::World world;
  engine::Text* title = nullptr;
  engine::Button* button = nullptr;
  engine::Slider* slider = nullptr;
  engine::Image* bar = nullptr;
  engine::RectTransform* card = nullptr;
  SceneObject* badge = nullptr;
  engine::Image* ghost = nullptr;  // see-through, so it draws nothing
  engine::Text* hiddenLabel = nullptr;
  engine::Text* amount = nullptr;  // on the world canvas over the walker
  SceneObject* head = nullptr;
  engine::TextMesh* sign = nullptr;
  engine::MeshRenderer* person = nullptr;
  engine::Animator* walker = nullptr;
};

// Both anchors are the same point of the parent, so the element keeps its given size and the
// position is an offset from that point.
SceneObject& Element(SceneObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  SceneObject& o = parent.CreateChild(name);
  o.AddComponent<engine::RectTransform>().Anchor(anchor, anchor).At(position, size);
  return o;
}

engine::Text& Label(SceneObject& o, const char* text, float size, Color color) {
  auto& t = o.AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  return t;
}

// Fills the screen canvas. The starting values are picked to differ from those the changes set, as
// a change to the same value would leave nothing to see.
void BuildScreen(engine::Scene& s, Still& still) {
  SceneObject& root = s.CreateObject("Canvas");
  root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::RectTransform>().Stretch();
  SceneObject& card = Element(root, "card", {0.5f, 1.0f}, {0, -90}, {520, 140});
  still.card = card.GetComponent<engine::RectTransform>();
  card.AddComponent<engine::Image>().sprite = "panel";
  still.title = &Label(Element(card, "title", {0.5f, 0.5f}, {0, 20}, {480, 70}), "开始游戏", 56, kInk);
  SceneObject& bar = Element(card, "bar", {0.5f, 0.0f}, {0, 30}, {400, 24});
  still.bar = &bar.AddComponent<engine::Image>();
  still.bar->color = kTeal;
  still.bar->fillMethod = engine::FillMethod::Horizontal;
  // The BarFill change raises this to 0.9, so a wide stretch of the bar turns teal.
  still.bar->fillAmount = 0.3f;

  SceneObject& play = Element(root, "play", {0.2f, 0.0f}, {0, 80}, {300, 100});
  auto& image = play.AddComponent<engine::Image>();
  image.sprite = "button";
  image.color = kTeal;
  still.button = &play.AddComponent<engine::Button>();
  Label(Element(play, "text", {0.5f, 0.5f}, {}, {280, 80}), "PLAY", 44, {1, 1, 1, 1});

  still.slider = &Element(root, "volume", {0.8f, 0.0f}, {0, 80}, {360, 50}).AddComponent<engine::Slider>();
  // Sets the value without telling listeners; only the look matters here. The SliderValue change
  // later moves it to 0.8 the same way.
  still.slider->SetValueWithoutNotify(0.25f);

  still.badge = &Element(root, "badge", {0.5f, 0.5f}, {0, 0}, {120, 120});
  still.badge->AddComponent<engine::Image>().color = Color::Hex(0xE04040);
  SceneObject& ghost = Element(root, "ghost", {0.1f, 0.5f}, {0, 0}, {140, 80});
  still.ghost = &ghost.AddComponent<engine::Image>();
  // Only the alpha is zero. GhostShows raises it to 1, and the blue must then appear where no
  // triangles were kept.
  still.ghost->color = {0.2f, 0.3f, 0.9f, 0.0f};
  still.hiddenLabel = &Label(Element(root, "hint", {0.9f, 0.5f}, {-60, 0}, {220, 60}), "", 40, kInk);
}

void BuildWorld(engine::Scene& s, Still& still) {
  SceneObject& camera = s.CreateObject("Main Camera");
  camera.transform.SetLocalRotation(Quat::Euler(50, 45, 0));
  // Steps 20 units back from (1, 0, 1) along the camera's own forward, so the walker, who stands
  // at that point, is in the middle of the view. The rotation has to be set first because this
  // line reads it.
  camera.transform.SetLocalPosition(Vec3{1, 0, 1} - camera.transform.localRotation() * Vec3{0, 0, 1} * 20.0f);
  auto& view = camera.AddComponent<engine::Camera>();
  view.orthographicSize = 2.0f;
  view.background = Color::Hex(0xCFE8E3);

  // One walker only: posed copies never settle, so no kept image stands between the two
  // renderers compared.
  SceneObject& person = s.CreateObject("employee_b");
  person.transform.SetLocalPosition({1, 0, 1});
  person.transform.SetLocalRotation(Quat::Euler(0, 200, 0));
  still.person = &person.AddComponent<engine::MeshRenderer>();
  still.person->model = "employee_b";
  still.walker = &person.AddComponent<engine::Animator>();
  still.walker->AddState({"Walking", 0.8f, true, {}});
  // The test never ticks the animator, so the pose stays as it is until the WalkerSteps change
  // advances it. That is what lets a scene with a walker stand still.
  still.walker->Play("Walking");

  still.head = &person.CreateChild("head");
  still.head->transform.SetLocalPosition({0, 1.6f, 0});
  // The person is turned by 200 about y, and 200 - 155 leaves 45. With the tilt of 50 that matches
  // the camera's own angles, so the bubble is seen face on.
  still.head->transform.SetLocalRotation(Quat::Euler(0, -155, 0) * Quat::Euler(50, 0, 0));
  auto& canvas = still.head->AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::WorldSpace;
  canvas.size = {200, 80};
  // At 0.006 units per pixel the canvas of 200 by 80 is 1.2 by 0.48 world units.
  canvas.worldUnitsPerPixel = 0.006f;
  still.head->AddComponent<engine::RectTransform>();
  SceneObject& bubble = still.head->CreateChild("bubble");
  bubble.AddComponent<engine::RectTransform>().Stretch();
  bubble.AddComponent<engine::Image>().color = {1, 1, 1, 1};
  SceneObject& amount = bubble.CreateChild("amount");
  amount.AddComponent<engine::RectTransform>().Stretch(4);
  still.amount = &Label(amount, "+2 $", 40, kInk);
  still.amount->bold = true;

  SceneObject& sign = s.CreateObject("sign");
  sign.transform.SetLocalPosition({0.2f, 0.8f, 1.6f});
  // The camera's own angles again, so the text faces the viewer squarely.
  sign.transform.SetLocalRotation(Quat::Euler(50, 45, 0));
  still.sign = &sign.AddComponent<engine::TextMesh>();
  still.sign->text = "zzz";
  still.sign->characterSize = 0.35f;
  still.sign->color = kInk;
}

struct ChangeCase {
  const char* name;
  std::function<void(Still&)> change;
};

// Lets the test framework print a case by its name; it could make nothing readable of the stored
// function.
std::ostream& operator<<(std::ostream& out, const ChangeCase& c) { return out << c.name; }

// The list is a local static, built on the first call, so it is ready no matter in which order the
// file's globals are set up.
const std::vector<ChangeCase>& Changes() {
  // Each entry alters one thing in a scene built just for that test, so entries cannot affect each
  // other. Some bring in something that was not drawn before, some take something away, and others
  // change a value or a place.
  static const std::vector<ChangeCase> cases = {
      {"TitleText", [](Still& s) { s.title->text = "PLAY"; }},
      {"TitleColour", [](Still& s) { s.title->color = kTeal; }},
      {"ButtonHovered", [](Still& s) { s.button->hovered = true; }},
      {"ButtonLocked", [](Still& s) { s.button->interactable = false; }},
      {"SliderValue", [](Still& s) { s.slider->SetValueWithoutNotify(0.8f); }},
      {"BarFill", [](Still& s) { s.bar->fillAmount = 0.9f; }},
      {"CardMoves", [](Still& s) { s.card->anchoredPosition.x += 60.0f; }},
      {"CardGrows", [](Still& s) { s.card->sizeDelta.y += 40.0f; }},
      {"BadgeSwitchedOff", [](Still& s) { s.badge->SetActive(false); }},
      {"BadgeImageDisabled", [](Still& s) { s.badge->GetComponent<engine::Image>()->SetEnabled(false); }},
      {"GhostShows", [](Still& s) { s.ghost->color.a = 1.0f; }},
      {"EmptyLabelGetsText", [](Still& s) { s.hiddenLabel->text = "Hello"; }},
      {"AmountText", [](Still& s) { s.amount->text = "-30 $"; }},
      {"HeadMoves",
       [](Still& s) {
         // The world canvas hangs on the head, so its image and text have to move although nothing
         // in the canvas itself changed.
         s.head->transform.SetLocalPosition({0.3f, 1.5f, 0});
       }},
      {"SignText", [](Still& s) { s.sign->text = "!!"; }},
      {"SignColour", [](Still& s) { s.sign->color = kTeal; }},
      {"PersonTint",
       [](Still& s) {
         // Alpha stays at 1, so this tests a colour change alone; PersonFades covers the step from
         // opaque to see-through.
         s.person->tint = {1.0f, 0.4f, 0.4f, 1.0f};
       }},
      {"PersonHidesAPart", [](Still& s) { s.person->hiddenParts = {"head"}; }},
      {"PersonFades", [](Still& s) { s.person->tint.a = 0.5f; }},
      {"WalkerSteps", [](Still& s) { s.walker->Advance(0.3f); }},
      {"PersonMoves",
       [](Still& s) {
         s.person->transform().SetLocalPosition({1.4f, 0, 0.8f});
       }},
      {"Language", [](Still&) { languages::currentLanguage = languages::EN; }},
  };
  return cases;
}

class StillFrameTest : public ::testing::TestWithParam<ChangeCase> {
 protected:
  void SetUp() override {
    std::string why;
    // Skipping here keeps the test body from running, so it never touches a renderer without a
    // context.
    if (!gl_.Create(kWidth, kHeight, why)) GTEST_SKIP() << "no OpenGL 3.3 context: " << why;
    languages::currentLanguage = languages::CN;
  }
  void TearDown() override { languages::currentLanguage = languages::CN; }

  // Expects Prepare to have been called on this renderer already. Pixels are read only after the
  // frame has ended, when the drawing is complete.
  std::vector<unsigned char> Drawn(Renderer& renderer) {
    gl_.BeginFrame();
    renderer.Draw();
    gl_.EndFrame();
    return renderer.ReadPixels(kWidth, kHeight);
  }
  // Draws the world with a renderer that has kept nothing, which gives the reference picture. The
  // checks are EXPECT and not ASSERT because the fatal kind cannot be used in a function that
  // returns a value.
  std::vector<unsigned char> Fresh(engine::World& world) {
    Renderer fresh;
    std::string error;
    EXPECT_TRUE(fresh.Init(error)) << error;
    // A first Prepare must report a difference, as there is no earlier picture to match.
    EXPECT_TRUE(fresh.Prepare(world, kWidth, kHeight, {}));
    return Drawn(fresh);
  }

  // Belongs to the fixture, so it outlives the renderers, which are locals of the test body and of
  // Fresh.
  testing::GlTestContext gl_;
};

// Counts the bytes that differ. Pictures of different sizes start from the sum of both sizes, so
// they can never come out as equal: 4 bytes against 8 give at least 12.
std::size_t Differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  std::size_t n = a.size() == b.size() ? 0 : a.size() + b.size();
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i] ? 1 : 0;
  return n;
}

TEST_P(StillFrameTest, AChangeAfterAStillStretchIsDrawn) {
  Still still;
  // The builder runs inside LoadSceneNow and fills the Still through the captured reference, so
  // the pointers may be used only after that call.
  still.world.RegisterScene(0, "Still", [&](engine::Scene& s) {
    BuildWorld(s, still);
    BuildScreen(s, still);
  });
  still.world.LoadSceneNow(0);

  Renderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Init(error)) << error;
  std::vector<unsigned char> before;
  bool changed = true;
  for (int frame = 0; frame < kStillFrames; ++frame) {
    changed = renderer.Prepare(still.world, kWidth, kHeight, {});
    // Frames that report no change are not drawn, so this keeps the last picture that was. The
    // first frame reports a change, so there is always one to keep.
    if (changed) before = Drawn(renderer);
  }
  ASSERT_FALSE(changed) << "the scene stands still";
  // Sets the baseline: if the two renderers already disagreed here, the comparison after the
  // change would prove nothing.
  ASSERT_EQ(Differing(before, Fresh(still.world)), 0u) << "the still picture is the fresh one";

  GetParam().change(still);
  ASSERT_TRUE(renderer.Prepare(still.world, kWidth, kHeight, {})) << "the change is seen";
  const std::vector<unsigned char> after = Drawn(renderer);
  // Needed beside the next check: a change that leaves no mark on the picture would make both
  // renderers agree without testing anything.
  EXPECT_GT(Differing(before, after), 0u) << "the change shows";
  EXPECT_EQ(Differing(after, Fresh(still.world)), 0u) << "as a renderer that never saw the scene draws it";
}

INSTANTIATE_TEST_SUITE_P(Changes, StillFrameTest, ::testing::ValuesIn(Changes()),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace cubiklo::desktop
