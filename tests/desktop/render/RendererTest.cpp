// Draws small scenes through the real renderer into an offscreen target and checks pixels.
// Skips where no OpenGL 3.3 context can be made. With CUBIKLO_RENDER_SHOTS=<dir> the frames
// are also written there as PNGs for people to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GlTestContext.h"
#include "desktop/render/CameraView.h"
#include "desktop/render/MeshPass.h"
#include "desktop/render/Renderer.h"
#include "desktop/render/SceneCollector.h"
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

// At this size one unit of a 1280 by 720 screen canvas covers half a pixel, which is the factor
// the tests compute as kHeight / 720. The colours below are far enough apart for the pixel checks
// to separate them by distance alone.
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr Color kBackground = Color::Hex(0xCFE8E3);
constexpr Color kPanel = Color::Hex(0xFFF7E8);
constexpr Color kInk = Color::Hex(0x3B3A4A);
constexpr Color kTeal = Color::Hex(0x2EA39A);

// Channels are ints, not bytes, so that differences can go negative before abs is taken. Alpha is
// not kept, so no check made through a Pixel can see it.
struct Pixel {
  int r = 0, g = 0, b = 0;
  // Sums the absolute differences of the three channels on a 0 to 255 scale: 0 is an exact match
  // and black against white gives 765. For kPanel against kInk it is 196 + 189 + 158 = 543, so a
  // limit of 12 around one and 90 around the other can never accept the same pixel.
  [[nodiscard]] int Distance(Color c) const {
    return std::abs(r - static_cast<int>(std::lround(c.r * 255))) +
           std::abs(g - static_cast<int>(std::lround(c.g * 255))) +
           std::abs(b - static_cast<int>(std::lround(c.b * 255)));
  }
  // Weighted brightness in integers, with green counting most; pure white gives 255. For kTeal it
  // is (46 * 3 + 163 * 6 + 154) / 10 = 127, well under the 235 used below to pick out white
  // lettering.
  [[nodiscard]] int Luma() const { return (r * 3 + g * 6 + b) / 10; }
};

// A frame read back from the renderer, owned as RGBA bytes with the top row first. Inside this
// namespace plain Image means this class, which is why the UI component is spelled engine::Image
// throughout.
class Image {
 public:
  Image(int w, int h, std::vector<unsigned char> rgba) : w_(w), h_(h), rgba_(std::move(rgba)) {}
  // Requires 0 <= x < width and 0 <= y < height, since nothing is clamped here; Count does its own
  // clipping. In a 640 wide frame, pixel (2, 2) starts at byte (2 * 640 + 2) * 4 = 5128.
  [[nodiscard]] Pixel At(int x, int y) const {
    const auto* p = &rgba_[static_cast<size_t>((y * w_ + x) * 4)];
    return {p[0], p[1], p[2]};
  }
  // Pixels in a window-space box (y down) for which `pred` holds.
  template <class Pred>
  [[nodiscard]] int Count(int x0, int y0, int x1, int y1, Pred pred) const {
    int n = 0;
    // The box is half open, so x1 and y1 themselves are left out, and it is clipped to the frame
    // first. A box partly off screen counts only its visible part, and one wholly outside, or with
    // its corners swapped, gives 0.
    for (int y = std::max(0, y0); y < std::min(h_, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) n += pred(At(x, y)) ? 1 : 0;
    }
    return n;
  }
  // Compares by byte position, so both frames must have the same width for the result to mean
  // anything; if the lengths differ, the tail of the longer one is ignored. Alpha is skipped.
  [[nodiscard]] int CountDifferent(const Image& other) const {
    int n = 0;
    for (std::size_t i = 0; i + 3 < rgba_.size() && i + 3 < other.rgba_.size(); i += 4) {
      int d = 0;
      for (std::size_t k = 0; k < 3; ++k) d += std::abs(static_cast<int>(rgba_[i + k]) - other.rgba_[i + k]);
      // The tolerance applies to the sum of the three channels: 8 off in each gives 24 and still
      // counts as equal, while 25 in one channel alone counts as different. This keeps slight
      // rounding and edge blending out of the total.
      n += d > 24 ? 1 : 0;
    }
    return n;
  }
  // Does nothing unless the environment variable is set. A failed write marks the test as failed
  // but lets it run on, because EXPECT does not return. The name becomes the file name, so it has
  // to differ between shots that should both be kept.
  void Save(const std::string& name) const {
    const char* dir = std::getenv("CUBIKLO_RENDER_SHOTS");
    if (dir == nullptr) return;
    EXPECT_TRUE(WritePng(std::string(dir) + "/" + name + ".png", w_, h_, rgba_));
  }

 private:
  int w_, h_;
  std::vector<unsigned char> rgba_;
};

// Pixels that differ noticeably between two frames.
int Differences(const Image& a, const Image& b) { return a.CountDifferent(b); }

// The object takes the model's name, and tests look objects up by it, as in FindObject("desk").
// Two objects of one model therefore share a name. Yaw is in degrees about the vertical axis.
SceneObject& Model(engine::Scene& scene, const char* model, Vec3 at, float yaw = 0.0f) {
  SceneObject& o = scene.CreateObject(model);
  o.transform.SetLocalPosition(at);
  o.transform.SetLocalRotation(Quat::Euler(0, yaw, 0));
  o.AddComponent<engine::MeshRenderer>().model = model;
  return o;
}

// Both anchors are the same point, so the element is pinned there and keeps the given size
// whatever its parent measures. Canvas y grows upwards, so an element anchored at the top (y = 1)
// needs a negative y offset to move into view.
SceneObject& Element(SceneObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  SceneObject& o = parent.CreateChild(name);
  o.AddComponent<engine::RectTransform>().Anchor(anchor, anchor).At(position, size);
  return o;
}

// Returns the component itself, so a caller can keep its address and change the text between
// frames, as the menu's title is changed later on.
engine::Text& Label(SceneObject& o, const char* text, float size, Color color) {
  auto& t = o.AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  t.bold = true;
  return t;
}

// The game's camera: a pivot over the office, looked at from 50 degrees up, turned 45.
engine::Camera& AngledCamera(engine::Scene& scene, Vec3 pivot, float size) {
  SceneObject& o = scene.CreateObject("Main Camera");
  // The rotation has to be set before the position, because the next line reads it back to find
  // the view direction. Swapped, the camera would be pulled back along the unrotated z axis and
  // the pivot would leave the middle of the screen.
  o.transform.SetLocalRotation(Quat::Euler(50, 45, 0));
  o.transform.SetLocalPosition(pivot - o.transform.localRotation() * Vec3{0, 0, 1} * 20.0f);
  auto& camera = o.AddComponent<engine::Camera>();
  // This is half the height of the view in world units. With 2.5 the frame shows 5 units over 360
  // pixels, so one unit across the line of sight is 72 pixels. The distance of 20 from the pivot
  // has no effect on that, as the projection is orthographic.
  camera.orthographicSize = size;
  camera.background = kBackground;
  return camera;
}

// Pointers into objects that belong to the scene, filled by BuildMenu inside the scene callback.
// They may be read once LoadSceneNow has returned, and only while the World is alive.
struct MenuScene {
  engine::Canvas* canvas = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* button = nullptr;
  engine::Text* title = nullptr;
};

// The tiles stand at 0 to 3 on both axes, so the middle of the floor is (1.5, 0, 1.5), the pivot
// the cameras are given. Moving or adding tiles means moving that pivot too.
void BuildOffice(engine::Scene& scene) {
  for (int x = 0; x < 4; ++x) {
    for (int z = 0; z < 4; ++z) Model(scene, "floor", {static_cast<float>(x), 0, static_cast<float>(z)});
  }
  // Only the first of the two desks hides this part, so the scene holds two objects of one model
  // that show different parts.
  Model(scene, "desk", {1, 0, 1}).GetComponent<engine::MeshRenderer>()->hiddenParts = {"holidayCartel"};
  Model(scene, "desk", {2, 0, 1});
  for (int z = 0; z < 4; ++z) Model(scene, "wall", {0, 0, static_cast<float>(z)});
  Model(scene, "window_wall", {1, 0, 3}, 90.0f);
  Model(scene, "plant_shelf", {3, 0, 3});
  SceneObject& person = Model(scene, "employee_b", {2.6f, 0, 2.0f}, 200.0f);
  // Nothing here plays a state or advances the animator, so the figure holds its pose from frame
  // to frame. Tests that need movement add a state of their own, play it and call Advance.
  person.AddComponent<engine::Animator>().AddState({"Walk", 1.0f, true, {}});
}

MenuScene BuildMenu(engine::Scene& scene) {
  MenuScene m;
  SceneObject& root = scene.CreateObject("Canvas");
  m.canvas = &root.AddComponent<engine::Canvas>();
  // The root fills the canvas, so the anchors of its children refer to the edges of the screen:
  // (0.5, 1) is the middle of the top edge and (0.5, 0) the middle of the bottom edge.
  root.AddComponent<engine::RectTransform>().Stretch();
  m.panel = &Element(root, "title", {0.5f, 1.0f}, {0, -110}, {560, 150});
  m.panel->AddComponent<engine::Image>().sprite = "panel";
  m.panel->GetComponent<engine::Image>()->color = kPanel;
  SceneObject& titleText = m.panel->CreateChild("Text");
  titleText.AddComponent<engine::RectTransform>().Stretch(12);
  m.title = &Label(titleText, "开始游戏", 84, kInk);

  m.button = &Element(root, "play", {0.5f, 0.0f}, {0, 110}, {340, 104});
  auto& image = m.button->AddComponent<engine::Image>();
  image.sprite = "button";
  image.color = kTeal;
  m.button->AddComponent<engine::Button>();
  SceneObject& playText = m.button->CreateChild("Text");
  playText.AddComponent<engine::RectTransform>().Stretch(6);
  Label(playText, "PLAY", 48, {1, 1, 1, 1});
  return m;
}

// Holds one GL context and one renderer per test. The renderer lives across Draw calls, so
// whatever it keeps between frames, such as glyph pages and the picture of still furniture, builds
// up within a test and starts empty in the next.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // The context has to exist before the renderer is initialised. Failing to get one skips the
    // test, while a renderer that will not start in a working context is a real failure. In both
    // cases the test body does not run, but TearDown still does.
    if (!gl_.Create(kWidth, kHeight, why)) GTEST_SKIP() << "no OpenGL 3.3 context: " << why;
    std::string error;
    ASSERT_TRUE(renderer_.Init(error)) << error;
    languages::currentLanguage = languages::CN;
  }
  // The current language is a global that outlives the fixture, and the language tests change it;
  // without the reset it would leak into whatever test runs next in the process.
  void TearDown() override { languages::currentLanguage = languages::CN; }

  // Renders one whole frame and returns a copy of its pixels, read after EndFrame. Each call
  // counts as a frame for the renderer, so drawing the same world repeatedly is also how tests let
  // furniture settle.
  Image Draw(engine::World& world, RenderSettings settings = {}) {
    gl_.BeginFrame();
    renderer_.Render(world, kWidth, kHeight, settings);
    gl_.EndFrame();
    return {kWidth, kHeight, renderer_.ReadPixels(kWidth, kHeight)};
  }

  // The order of these two members matters: they are destroyed in reverse, so the renderer goes
  // while the context still exists.
  testing::GlTestContext gl_;
  Renderer renderer_;
};

TEST_F(RendererTest, OfficeAndMenuShowWhereTheyShould) {
  engine::World world;
  MenuScene menu;
  world.RegisterScene(0, "Test", [&](engine::Scene& s) {
    BuildOffice(s);
    AngledCamera(s, {1.5f, 0, 1.5f}, 2.5f);
    menu = BuildMenu(s);
  });
  world.LoadSceneNow(0);
  const Image image = Draw(world);
  image.Save("office_menu");

  EXPECT_LE(image.At(2, 2).Distance(kBackground), 6) << "the top-left corner shows the camera's background";

  // The desk's top, projected with the camera's own maths, is neither background nor floor.
  const engine::Camera* camera = world.FindObjectOfType<engine::Camera>();
  const CameraView view = CameraView::Of(*camera, kWidth, kHeight);
  const Vec3 deskTop = view.WorldToScreen({1.0f, 0.74f, 1.1f});
  const int dx = static_cast<int>(deskTop.x);
  const int dy = static_cast<int>(deskTop.y);
  // The box is 8 by 8, or 64 pixels, so more than 50 of them have to differ from the background.
  // That leaves some room for an edge crossing the box.
  EXPECT_GT(image.Count(dx - 4, dy - 4, dx + 4, dy + 4, [](Pixel p) { return p.Distance(kBackground) > 40; }), 50);

  // Title: dark ink on the light card. Canvas units map to pixels by height (720 -> 360).
  const float s = static_cast<float>(kHeight) / 720.0f;
  const engine::Rect title = menu.panel->GetComponent<engine::RectTransform>()->CanvasRect();
  const int tx0 = static_cast<int>(title.x * s), tx1 = static_cast<int>((title.x + title.width) * s);
  // Canvas y starts at the bottom and window y at the top, so the rectangle's upper edge gives the
  // smaller window value. A rectangle at y = 600 with height 100 becomes 360 - 350 = 10 at the top
  // and 360 - 300 = 60 at the bottom.
  const int ty0 = kHeight - static_cast<int>((title.y + title.height) * s);
  const int ty1 = kHeight - static_cast<int>(title.y * s);
  // The card is matched tightly and the ink loosely, so that the softened edges of the strokes,
  // which blend towards the card, still count partly as ink and never as card.
  const int card = image.Count(tx0, ty0, tx1, ty1, [](Pixel p) { return p.Distance(kPanel) < 12; });
  const int ink = image.Count(tx0, ty0, tx1, ty1, [](Pixel p) { return p.Distance(kInk) < 90; });
  EXPECT_GT(card, (tx1 - tx0) * (ty1 - ty0) / 3) << "the card is mostly its own colour";
  EXPECT_GT(ink, 400) << "the four characters leave plenty of ink";

  // Button label: white on teal.
  const engine::Rect play = menu.button->GetComponent<engine::RectTransform>()->CanvasRect();
  const int bx0 = static_cast<int>(play.x * s), bx1 = static_cast<int>((play.x + play.width) * s);
  const int by0 = kHeight - static_cast<int>((play.y + play.height) * s);
  const int by1 = kHeight - static_cast<int>(play.y * s);
  // The button covers about 170 by 52 pixels, or 8840, so these limits ask for a modest amount of
  // lettering and nearly a quarter of the area in teal, leaving room for shading and rounded
  // corners.
  EXPECT_GT(image.Count(bx0, by0, bx1, by1, [](Pixel p) { return p.Luma() > 235; }), 150);
  EXPECT_GT(image.Count(bx0, by0, bx1, by1, [](Pixel p) { return p.Distance(kTeal) < 40; }), 2000);
}

// Every named picture on a card, in the game's colours, plus the pieces that react.
TEST_F(RendererTest, PicturesDrawnInCodeShowAndReact) {
  constexpr Color kSun = Color::Hex(0xF5B841);
  // Static, unlike the colour above it, because a lambda without captures further down passes it
  // by value to Distance. Copying an ordinary local there would need a capture.
  static constexpr Color kCoral = Color::Hex(0xE8705F);
  engine::World world;
  std::vector<SceneObject*> cells;
  SceneObject* plain = nullptr;
  SceneObject* buttons[4] = {};
  SceneObject* bar = nullptr;
  world.RegisterScene(0, "Sprites", [&](engine::Scene& s) {
    SceneObject& root = s.CreateObject("Canvas");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::RectTransform>().Stretch();
    SceneObject& card = Element(root, "card", {0.5f, 0.5f}, {0, 0}, {1240, 680});
    card.AddComponent<engine::Image>().sprite = "panel";
    card.GetComponent<engine::Image>()->color = kPanel;
    const Color tints[] = {kTeal, kSun, kCoral, Color::Hex(0x67B86A)};
    int n = 0;
    for (const std::string_view name :
         {"arrow_up", "arrow_down", "circle", "coin", "calendar", "face_happy", "face_angry", "heart", "palm", "check",
          "cross", "lock", "play", "pause", "gear", "speech", "star", "money_bag"}) {
      // The 18 pictures fill two rows of nine. Number 10, for example, lands in column 1 of row 1,
      // at x = -540 + 135 = -405 and y = 220 - 150 = 70. Cells are 110 wide on a pitch of 135, so
      // the box of one never takes in ink of its neighbour.
      const int column = n % 9;
      const int row = n / 9;
      const float x = -540.0f + static_cast<float>(column) * 135.0f;
      const float y = 220.0f - static_cast<float>(row) * 150.0f;
      SceneObject& cell = Element(card, std::string(name).c_str(), {0.5f, 0.5f}, {x, y}, {110, 110});
      auto& image = cell.AddComponent<engine::Image>();
      image.sprite = std::string(name);
      image.color = tints[n % 4];
      cells.push_back(&cell);
      ++n;
    }
    plain = &Element(card, "unknown", {0.5f, 0.5f}, {-540, -120}, {110, 110});
    plain->AddComponent<engine::Image>().sprite = "no_such_picture";
    plain->GetComponent<engine::Image>()->color = kCoral;
    const char* states[] = {"normal", "hovered", "pressed", "locked"};
    // The index selects the state: 0 is left normal, 1 hovered, 2 pressed and 3 not interactable.
    // The colour checks below use the same indices, and the buttons carry no label, so their
    // centres show the bare face.
    for (int i = 0; i < 4; ++i) {
      buttons[i] = &Element(card, states[i], {0.5f, 0.5f}, {-300.0f + 180.0f * i, -120}, {160, 70});
      buttons[i]->AddComponent<engine::Image>().sprite = "button";
      buttons[i]->GetComponent<engine::Image>()->color = kTeal;
      auto& b = buttons[i]->AddComponent<engine::Button>();
      b.hovered = i == 1;
      b.pressed = i == 2;
      b.interactable = i != 3;
    }
    bar = &Element(card, "bar", {0.5f, 0.5f}, {-300, -240}, {400, 34});
    auto& barImage = bar->AddComponent<engine::Image>();
    barImage.sprite = "bar";
    barImage.color = kTeal;
    barImage.fillMethod = engine::FillMethod::Horizontal;
    // A quarter of 400 units is 100 units, or 50 pixels of the bar's 200. The checks below sample
    // on either side of that point.
    barImage.fillAmount = 0.25f;
    SceneObject& ring = Element(card, "ring", {0.5f, 0.5f}, {60, -240}, {90, 90});
    auto& ringImage = ring.AddComponent<engine::Image>();
    ringImage.sprite = "circle";
    ringImage.color = kSun;
    ringImage.fillMethod = engine::FillMethod::Radial;
    ringImage.fillAmount = 0.7f;
    SceneObject& slider = Element(card, "slider", {0.5f, 0.5f}, {330, -240}, {300, 40});
    slider.AddComponent<engine::Slider>().SetValueWithoutNotify(0.6f);
  });
  world.LoadSceneNow(0);
  const Image image = Draw(world);
  image.Save("pictures");

  const float s = static_cast<float>(kHeight) / 720.0f;
  // Gives {left, top, right, bottom} in window pixels, in the order Count takes its corners, with
  // y already flipped from the canvas.
  auto box = [&](const SceneObject& o) {
    const engine::Rect r = o.GetComponent<engine::RectTransform>()->CanvasRect();
    return std::array<int, 4>{static_cast<int>(r.x * s), kHeight - static_cast<int>((r.y + r.height) * s),
                              static_cast<int>((r.x + r.width) * s), kHeight - static_cast<int>(r.y * s)};
  };
  for (const SceneObject* cell : cells) {
    const auto b = box(*cell);
    const int area = (b[2] - b[0]) * (b[3] - b[1]);
    // A cell is about 55 by 55 pixels, so a picture must tint more than roughly 378 of 3025.
    // Staying below the full area means at least one pixel still shows the card, which a solid
    // block filling the square would not.
    const int ink = image.Count(b[0], b[1], b[2], b[3], [](Pixel p) { return p.Distance(kPanel) > 60; });
    EXPECT_GT(ink, area / 8) << cell->name << " leaves ink";
    EXPECT_LT(ink, area) << cell->name << " keeps to its square";
  }
  {
    const auto b = box(*plain);
    EXPECT_GT(image.Count(b[0], b[1], b[2], b[3], [](Pixel p) { return p.Distance(kCoral) < 20; }),
              (b[2] - b[0]) * (b[3] - b[1]) * 3 / 4)
        << "an unknown picture is a plain rounded rect in its colour";
  }
  // The face of each button, sampled at its centre.
  auto face = [&](int i) {
    const auto b = box(*buttons[i]);
    return image.At((b[0] + b[2]) / 2, (b[1] + b[3]) / 2 - 2);
  };
  // The spread between the strongest and weakest channel, which is 0 for any grey. Plain kTeal has
  // 163 - 46 = 117, so a locked button has to lose more than half of a figure of that size.
  auto saturation = [](Pixel p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}); };
  EXPECT_GT(face(1).Luma(), face(0).Luma()) << "hovered lightens";
  EXPECT_LT(face(2).Luma(), face(0).Luma()) << "pressed darkens";
  EXPECT_LT(saturation(face(3)), saturation(face(0)) / 2) << "a locked button is grey";
  {
    const auto b = box(*bar);
    const int y = (b[1] + b[3]) / 2;
    const int w = b[2] - b[0];
    // The bar is 200 pixels wide, so this samples at 25, in the middle of the filled 50, and the
    // next check samples at 150, well inside the empty part.
    EXPECT_LT(image.At(b[0] + w / 8, y).Distance(kTeal), 60) << "the filled quarter";
    // The card is sampled just above the bar at the same x, and the empty part is compared with
    // that drawn colour and not with kPanel. Any shading of the card is then in both samples and
    // cancels out.
    const Pixel card = image.At(b[0] + w * 3 / 4, b[1] - 8);
    EXPECT_LT(image.At(b[0] + w * 3 / 4, y).Distance({card.r / 255.0f, card.g / 255.0f, card.b / 255.0f}), 8)
        << "the empty rest shows the card";
  }
}

// A world-space canvas over the desk, turned the way the game turns them (its +z away
// from the camera), and a world text above it.
TEST_F(RendererTest, WorldCanvasReadsRightWayRoundAndTakesClicks) {
  constexpr Color kRed = Color::Hex(0xE04040);
  constexpr Color kBlue = Color::Hex(0x3050E0);
  engine::World world;
  engine::Canvas* canvas = nullptr;
  engine::Camera* camera = nullptr;
  world.RegisterScene(0, "WorldUi", [&](engine::Scene& s) {
    BuildOffice(s);
    camera = &AngledCamera(s, {1.5f, 0, 1.5f}, 2.5f);
    SceneObject& o = s.CreateObject("bubble");
    o.transform.SetLocalPosition({1.5f, 1.3f, 1.5f});
    // The same rotation as the camera, so the canvas faces it squarely and is not foreshortened.
    // With 200 by 100 units at 0.006 it measures 1.2 by 0.6 in the world, about 86 by 43 pixels on
    // screen.
    o.transform.SetLocalRotation(Quat::Euler(50, 45, 0));
    canvas = &o.AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    canvas->size = {200, 100};
    canvas->worldUnitsPerPixel = 0.006f;
    o.AddComponent<engine::RectTransform>();
    SceneObject& left = o.CreateChild("left");
    // The anchors span the left half of the parent, and with no offset or extra size the element
    // fills exactly that half. The right one does the same from 0.5 to 1, so the two colours meet
    // at canvas x = 100.
    left.AddComponent<engine::RectTransform>().Anchor({0, 0}, {0.5f, 1}).At({}, {});
    left.AddComponent<engine::Image>().color = kRed;
    left.GetComponent<engine::Image>()->cornerRadius = 0;
    SceneObject& right = o.CreateChild("right");
    right.AddComponent<engine::RectTransform>().Anchor({0.5f, 0}, {1, 1}).At({}, {});
    right.AddComponent<engine::Image>().color = kBlue;
    right.GetComponent<engine::Image>()->cornerRadius = 0;
    SceneObject& label = s.CreateObject("label");
    label.transform.SetLocalPosition({2.0f, 1.0f, 1.0f});
    label.transform.SetLocalRotation(Quat::Euler(50, 45, 0));
    auto& text = label.AddComponent<engine::TextMesh>();
    text.text = "Hi!";
    text.characterSize = 0.3f;
    text.color = kInk;
  });
  world.LoadSceneNow(0);
  const Image image = Draw(world);
  image.Save("world_canvas");

  const CameraView view = CameraView::Of(*camera, kWidth, kHeight);
  // Read from right to left: canvas units to the object's local space, then through its transforms
  // into the world. The tests use it to predict where a canvas point should appear, apart from
  // what the renderer drew.
  const Mat4 canvasToWorld = LocalToWorld(canvas->gameObject()) * WorldCanvasToLocal(*canvas);
  auto onScreen = [&](Vec2 canvasPoint) {
    return view.WorldToScreen(canvasToWorld.TransformPoint({canvasPoint.x, canvasPoint.y, 0}));
  };
  // These are the centres of the two halves. If the canvas were seen from behind, red would come
  // out on the right and the comparison of x would fail.
  const Vec3 red = onScreen({50, 50});
  const Vec3 blue = onScreen({150, 50});
  EXPECT_LT(red.x, blue.x) << "canvas x runs to the right on screen";
  EXPECT_LT(image.At(static_cast<int>(red.x), static_cast<int>(red.y)).Distance(kRed), 30);
  EXPECT_LT(image.At(static_cast<int>(blue.x), static_cast<int>(blue.y)).Distance(kBlue), 30);

  Vec2 hit{};
  // The reverse of onScreen: the pixel where blue was predicted must come back as canvas point
  // (150, 50). The call takes neither a camera nor a window size, and here it follows a Draw of
  // the same view.
  ASSERT_TRUE(renderer_.ProjectToWorldCanvas(*canvas, {blue.x, blue.y}, hit));
  // Half a canvas unit is 0.003 world units, or about a fifth of a pixel at 72 pixels per unit, so
  // a mapping that is off by a single pixel fails.
  EXPECT_NEAR(hit.x, 150.0f, 0.5f);
  EXPECT_NEAR(hit.y, 50.0f, 0.5f);
  EXPECT_FALSE(renderer_.ProjectToWorldCanvas(*canvas, {2, 2}, hit)) << "a click beside the canvas misses it";

  const Vec3 label = view.WorldToScreen({2.0f, 1.0f, 1.0f});
  const int lx = static_cast<int>(label.x), ly = static_cast<int>(label.y);
  EXPECT_GT(image.Count(lx - 30, ly - 15, lx + 30, ly + 15, [](Pixel p) { return p.Distance(kInk) < 60; }), 40)
      << "the world text shows around its object";
}

// Panels over many heads share draws, yet each stays where its own object is and a nearer
// one still covers a farther one, whatever the order they were made in.
TEST_F(RendererTest, WorldCanvasesShareDrawsAndKeepTheirPlacesAndOrder) {
  constexpr Color kRed = Color::Hex(0xE04040);
  constexpr Color kBlue = Color::Hex(0x3050E0);
  constexpr int kRow = 12;
  engine::World world;
  engine::Camera* camera = nullptr;
  // Makes one small square canvas turned to face the camera. At 40 units of 0.004 it is 0.16 wide
  // in the world, about 11.5 pixels, and square corners leave it one flat colour.
  auto bubble = [](engine::Scene& s, const std::string& name, Vec3 at, Color color) {
    SceneObject& o = s.CreateObject(name);
    o.transform.SetLocalPosition(at);
    o.transform.SetLocalRotation(Quat::Euler(50, 45, 0));
    auto& canvas = o.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::WorldSpace;
    canvas.size = {40, 40};
    canvas.worldUnitsPerPixel = 0.004f;
    o.AddComponent<engine::RectTransform>();
    SceneObject& fill = o.CreateChild("fill");
    fill.AddComponent<engine::RectTransform>().Stretch();
    auto& image = fill.AddComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = 0;
  };
  // Towards the camera along its view: later in the row is nearer.
  const Vec3 towardsCamera = Quat::Euler(50, 45, 0) * Vec3{0, 0, -1};
  world.RegisterScene(0, "Bubbles", [&](engine::Scene& s) {
    camera = &AngledCamera(s, {1.5f, 0, 1.5f}, 2.5f);
    for (int i = 0; i < kRow; ++i) {
      // The step of 0.22 is larger than the 0.16 width, and neighbours alternate in colour. A
      // canvas drawn with its neighbour's transform would therefore show the wrong colour at its
      // centre.
      bubble(s, "row" + std::to_string(i), {0.3f + 0.22f * i, 1.2f, 1.5f}, i % 2 == 0 ? kRed : kBlue);
    }
    // A stack at one spot, made nearest first: the nearest (blue) must end on top.
    bubble(s, "near", Vec3{1.5f, 0.4f, 1.5f} + towardsCamera * 2.0f, kBlue);
    // The two differ only by a shift along the line of sight, which moves nothing on screen under
    // an orthographic camera. They cover the same pixels, so only the order of drawing decides
    // which colour is seen.
    bubble(s, "far", Vec3{1.5f, 0.4f, 1.5f}, kRed);
  });
  world.LoadSceneNow(0);
  const Image image = Draw(world);
  image.Save("world_canvases");

  const CameraView view = CameraView::Of(*camera, kWidth, kHeight);
  for (int i = 0; i < kRow; ++i) {
    const SceneObject& o = *world.FindObject("row" + std::to_string(i));
    const Mat4 canvasToWorld = LocalToWorld(o) * WorldCanvasToLocal(*o.GetComponent<engine::Canvas>());
    // The point (20, 20) is the centre of a 40 by 40 canvas, as far as possible from the edges and
    // from the neighbours.
    const Vec3 at = view.WorldToScreen(canvasToWorld.TransformPoint({20, 20, 0}));
    EXPECT_LT(image.At(static_cast<int>(at.x), static_cast<int>(at.y)).Distance(i % 2 == 0 ? kRed : kBlue), 40)
        << "canvas " << i << " shows its own colour at its own place";
  }
  const SceneObject& far = *world.FindObject("far");
  const Mat4 farToWorld = LocalToWorld(far) * WorldCanvasToLocal(*far.GetComponent<engine::Canvas>());
  const Vec3 stack = view.WorldToScreen(farToWorld.TransformPoint({20, 20, 0}));
  // The position is worked out from the red canvas, yet blue is expected there. Drawing in order
  // of creation would leave red on top, since it was made last.
  EXPECT_LT(image.At(static_cast<int>(stack.x), static_cast<int>(stack.y)).Distance(kBlue), 40)
      << "the nearer canvas covers the farther one";
  // Fourteen canvases of one kind of quad: one draw, not one each.
  EXPECT_EQ(renderer_.LastStats().uiDrawCalls, 1u);
}

// The name serves both as the suffix of the test's name and as part of the picture's file name, so
// it has to be unique and limited to letters, digits and underscores.
struct LanguageCase {
  const char* name;
  int language;
  const char* text;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base and make the class ambiguous.
class RendererLanguageTest : public RendererTest, public ::testing::WithParamInterface<LanguageCase> {};

// Each language draws with its own fonts: the characters leave ink and no hollow boxes.
TEST_P(RendererLanguageTest, TextShowsInTheCurrentLanguage) {
  const LanguageCase& c = GetParam();
  // Set before the scene is loaded and drawn, replacing the default that SetUp chose; TearDown
  // puts that default back.
  languages::currentLanguage = c.language;
  engine::World world;
  SceneObject* panel = nullptr;
  world.RegisterScene(0, "Text", [&](engine::Scene& s) {
    SceneObject& root = s.CreateObject("Canvas");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::RectTransform>().Stretch();
    panel = &Element(root, "panel", {0.5f, 0.5f}, {0, 0}, {1000, 560});
    panel->AddComponent<engine::Image>().sprite = "panel";
    panel->GetComponent<engine::Image>()->color = kPanel;
    SceneObject& text = panel->CreateChild("Text");
    text.AddComponent<engine::RectTransform>().Stretch(40);
    auto& t = text.AddComponent<engine::Text>();
    t.text = c.text;
    t.fontSize = 40;
    t.color = kInk;
    t.alignment = engine::TextAnchor::UpperLeft;
  });
  world.LoadSceneNow(0);
  const Image image = Draw(world);
  image.Save(std::string("text_") + c.name);
  // The whole frame can be counted because only the text uses kInk. Even pure black is 59 + 58 +
  // 74 = 191 away from it, so dark areas around the panel cannot pass as letters.
  const int ink = image.Count(0, 0, kWidth, kHeight, [](Pixel p) { return p.Distance(kInk) < 80; });
  EXPECT_GT(ink, 1500) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Languages, RendererLanguageTest,
    ::testing::Values(
        LanguageCase{"SimplifiedChinese", languages::CN,
                     "开始游戏\n    你是老板！雇用员工，回答他们的请求，让大家开心，一圈一圈地扩大办公室。"},
        LanguageCase{"English", languages::EN,
                     "PLAY\n    You are the boss! Hire people, answer their requests, keep everyone happy and "
                     "grow the office ring by ring."},
        LanguageCase{"TraditionalChinese", languages::TW,
                     "開始遊戲\n    你是老闆！僱用員工，回答他們的請求，讓大家開心，一圈一圈地擴大辦公室。"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

// Glyph pages grow as new characters arrive: a text drawn from a page that has grown since
// must look as it did, whatever the page's height when each glyph went in.
TEST_F(RendererTest, TextLooksTheSameAfterItsGlyphPageGrows) {
  engine::World world;
  engine::Text* crowd = nullptr;
  world.RegisterScene(0, "Text", [&](engine::Scene& s) {
    SceneObject& root = s.CreateObject("Canvas");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::RectTransform>().Stretch();
    SceneObject& title = Element(root, "title", {0.5f, 1.0f}, {0, -90}, {900, 160});
    auto& label = title.AddComponent<engine::Text>();
    label.text = "开始游戏 PLAY";
    label.fontSize = 60;
    label.color = kInk;
    // Its text stays empty for the first frame, so that frame needs only the title's glyphs. It
    // sits low on the screen, away from the title, so filling it later does not draw over the
    // pixels being compared.
    SceneObject& rest = Element(root, "crowd", {0.5f, 0.0f}, {0, 200}, {1800, 400});
    crowd = &rest.AddComponent<engine::Text>();
    crowd->fontSize = 60;
    crowd->color = kInk;
  });
  world.LoadSceneNow(0);
  const Image before = Draw(world);
  // Hundreds of new characters at the same size fill many shelves of the same page.
  std::string many;
  // Encodes 600 consecutive characters, 0x4E00 to 0x5057, as UTF-8. The three-byte form used here
  // holds for 0x0800 to 0xFFFF; 0x4E00, for instance, becomes E4 B8 80.
  for (char32_t ch = 0x4E00; ch < 0x4E00 + 600; ++ch) {
    many += static_cast<char>(0xE0 | (ch >> 12));
    many += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    many += static_cast<char>(0x80 | (ch & 0x3F));
  }
  crowd->text = many;
  // Drawn by the same renderer, which already holds the title's glyphs. A new one would place all
  // the characters afresh and would not exercise growth after use.
  const Image after = Draw(world);
  before.Save("glyph_page_before");
  after.Save("glyph_page_after");
  const auto ink = [](Pixel p) { return p.Distance(kInk) < 80; };
  EXPECT_GT(before.Count(0, 0, kWidth, kHeight / 3, ink), 300) << "the title shows";
  EXPECT_GT(after.Count(0, kHeight / 2, kWidth, kHeight, ink), 3000) << "the crowd of characters shows";
  int changed = 0;
  // Only the top third is compared, since the lower part is meant to change. The limit of 24 is
  // the one CountDifferent uses, but here not a single pixel may exceed it.
  for (int y = 0; y < kHeight / 3; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Pixel a = before.At(x, y);
      const Pixel b = after.At(x, y);
      changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24 ? 1 : 0;
    }
  }
  EXPECT_EQ(changed, 0) << "the title looks the same from the grown page";
}

// Furniture that has stood still is kept as an image; the kept image must look like a fresh
// drawing, and a change to the furniture must show at once. (What moves over kept furniture
// is drawn without multisampling, so the walker and the glass stay out of this comparison.)
TEST_F(RendererTest, KeptFurnitureMatchesAFreshDrawingAndFollowsChanges) {
  engine::World world;
  world.RegisterScene(0, "Office", [&](engine::Scene& s) {
    BuildOffice(s);
    AngledCamera(s, {1.5f, 0, 1.5f}, 2.5f);
  });
  world.LoadSceneNow(0);
  world.FindObject("employee_b")->SetActive(false);
  world.FindObject("window_wall")->SetActive(false);
  // This has to be the renderer's first frame, before any furniture could have settled, so that it
  // can stand for a fresh drawing.
  const Image fresh = Draw(world);
  // Draws a few frames more than the settling time, so the next frame is one in which the kept
  // image is in use. The scene must not change during the loop, or settling would start again.
  for (std::uint64_t i = 0; i < MeshPass::kSettleFrames + 3; ++i) (void)Draw(world);
  const Image kept = Draw(world);
  fresh.Save("kept_first_frame");
  kept.Save("kept_still_frame");
  EXPECT_LT(Differences(fresh, kept), 20) << "the kept image looks like the fresh one";

  SceneObject* desk = world.FindObject("desk");
  ASSERT_NE(desk, nullptr);
  desk->transform.SetLocalPosition({3, 0, 0});
  // Only one frame is drawn after the move. Drawing more would let a late update pass unnoticed.
  const Image moved = Draw(world);
  // A second renderer in the same context, with no kept image from the frames before, gives the
  // reference for the changed scene. Comparing only with the earlier frame would show that
  // something changed, but not that the result is right.
  Renderer other;
  std::string error;
  ASSERT_TRUE(other.Init(error)) << error;
  gl_.BeginFrame();
  other.Render(world, kWidth, kHeight, {});
  gl_.EndFrame();
  const Image reference(kWidth, kHeight, other.ReadPixels(kWidth, kHeight));
  EXPECT_GT(Differences(kept, moved), 200) << "the moved desk shows at once";
  EXPECT_LT(Differences(moved, reference), 20) << "and the frame is what a fresh renderer draws";

  // Settled again, then the camera glides: the kept image no longer fits, all is drawn anew.
  for (std::uint64_t i = 0; i < MeshPass::kSettleFrames + 3; ++i) (void)Draw(world);
  engine::Transform& mainCamera = world.FindObject("Main Camera")->transform;
  mainCamera.SetLocalPosition(mainCamera.localPosition() + Vec3{0.3f, 0, -0.2f});
  // Again a single frame after the change. The reference renderer has drawn just one frame so far,
  // and that from the old camera position, so it has no settled picture of this view either.
  const Image glided = Draw(world);
  gl_.BeginFrame();
  other.Render(world, kWidth, kHeight, {});
  gl_.EndFrame();
  const Image glidedReference(kWidth, kHeight, other.ReadPixels(kWidth, kHeight));
  EXPECT_GT(Differences(moved, glided), 200) << "the view moved";
  EXPECT_LT(Differences(glided, glidedReference), 20) << "and looks as a fresh renderer draws it";

  // Someone walking over the kept furniture is drawn on it, depth-tested against it.
  world.FindObject("employee_b", true)->SetActive(true);
  for (std::uint64_t i = 0; i < MeshPass::kSettleFrames + 3; ++i) (void)Draw(world);
  const Image withWalker = Draw(world);
  withWalker.Save("kept_with_walker");
  // The earlier frame has the same camera and furniture but no walker, so the differences between
  // the two come from the figure.
  EXPECT_GT(Differences(glided, withWalker), 150) << "the walker shows over the kept office";
}

// A renderer asked every frame whether the picture changed, and drawing only then, shows
// exactly what one drawing every frame shows, whenever it is made to draw (a screenshot):
// through the kept furniture settling, a moved desk, a new text, a gliding camera and a
// walker's steps. And it is asked to draw only when something changed.
TEST_F(RendererTest, DrawsOnlyWhatChangedAndLooksLikeDrawingEveryFrame) {
  // Two renderers watch one world: the fixture's draws in each frame and serves as the reference,
  // while the lazy one is asked through Prepare and draws only on a change or at a check. Their
  // pixels are compared whenever both have drawn.
  engine::World world;
  MenuScene menu;
  engine::Animator* walker = nullptr;
  world.RegisterScene(0, "Office", [&](engine::Scene& s) {
    BuildOffice(s);
    AngledCamera(s, {1.5f, 0, 1.5f}, 2.5f);
    menu = BuildMenu(s);
  });
  world.LoadSceneNow(0);
  walker = world.FindObject("employee_b")->GetComponent<engine::Animator>();
  ASSERT_NE(walker, nullptr);
  walker->AddState({"Walking", 0.8f, true, {}});
  walker->Play("Walking");
  Renderer lazy;
  std::string error;
  ASSERT_TRUE(lazy.Init(error)) << error;

  // One scripted change and the frame it happens in. The list must be in ascending order of frame,
  // because the loop looks only at the next step; an entry out of order would hold up itself and
  // those after it.
  struct Step {
    int frame;
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {45, "a desk moves",
       [&] {
         world.FindObject("desk")->transform.SetLocalPosition({2.5f, 0, 0.5f});
       }},
      {80, "the title reads otherwise", [&] { menu.title->text = "PLAY"; }},
      {85, "the camera glides",
       [&] {
         engine::Transform& camera = world.FindObject("Main Camera")->transform;
         camera.SetLocalPosition(camera.localPosition() + Vec3{0.2f, 0, -0.1f});
       }},
      {130, "the walker steps", [&] { walker->Advance(0.25f); }},
  };
  // Frames in which the lazy renderer must draw even if it reported no change. They lie next to
  // the changes and in the quiet stretches, so a stale picture is caught even when Prepare wrongly
  // says that nothing happened.
  const std::vector<int> checks = {0, 20, 31, 32, 44, 45, 46, 79, 80, 84, 85, 86, 129, 130, 131, 170};
  int lazyDraws = 0;
  std::size_t nextStep = 0;
  for (int frame = 0; frame <= 170; ++frame) {
    // The change is applied before either renderer sees the frame, so both work from the same
    // state of the world.
    if (nextStep < steps.size() && steps[nextStep].frame == frame) steps[nextStep++].change();
    // Asked in each frame, including those that are then not drawn, because the renderer has to
    // follow the world to know when something changes or settles.
    const bool changed = lazy.Prepare(world, kWidth, kHeight, {});
    const bool check = std::find(checks.begin(), checks.end(), frame) != checks.end();
    (void)Draw(world);
    if (!changed && !check) continue;
    // The reference is read before the lazy renderer draws, since both use the same offscreen
    // target.
    const std::vector<unsigned char> everyFrame = renderer_.ReadPixels(kWidth, kHeight);
    if (changed) ++lazyDraws;
    gl_.BeginFrame();
    // Draw takes no world: it shows what the Prepare call above gathered, so the two must stay
    // paired within a frame. In a check frame it has to produce the full picture although Prepare
    // returned false.
    lazy.Draw();
    gl_.EndFrame();
    const std::vector<unsigned char> lazyPixels = lazy.ReadPixels(kWidth, kHeight);
    std::size_t differing = 0;
    // Compares raw bytes, alpha included, with no tolerance, unlike the counts used elsewhere. A
    // single byte off by one fails the frame.
    for (std::size_t i = 0; i < lazyPixels.size() && i < everyFrame.size(); ++i) {
      differing += lazyPixels[i] != everyFrame[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "bytes differ in frame " << frame;
  }
  // The walker does not walk by itself here, so the office stands still between the steps:
  // the first frame, the two in which the still furniture is kept, and per change at most
  // four (the change, keeping the rest, and the same once the moved piece has settled).
  EXPECT_GE(lazyDraws, 1 + static_cast<int>(steps.size()));
  // With four steps the bounds are at least 5 and at most 3 + 16 = 19 draws in 171 frames. The
  // lower one catches a renderer that misses a change, the upper one a renderer that redraws
  // without need.
  EXPECT_LE(lazyDraws, 3 + 4 * static_cast<int>(steps.size()));
  gl_.BeginFrame();
  // Asked again about the unchanged world of the last frame, so the answer must be false. The next
  // line changes nothing but the width.
  EXPECT_FALSE(lazy.Prepare(world, kWidth, kHeight, {})) << "nothing changed since";
  EXPECT_TRUE(lazy.Prepare(world, kWidth + 2, kHeight, {})) << "a new window size";
  gl_.EndFrame();
}

// What moves under a solid panel of the screen UI (the boss working behind the menu's title)
// changes nothing on screen: no frame is drawn for it. Under a see-through panel it is.
TEST_F(RendererTest, MovesUnderASolidPanelDrawNothing) {
  engine::World world;
  engine::Image* cover = nullptr;
  world.RegisterScene(0, "Office", [&](engine::Scene& s) {
    BuildOffice(s);
    AngledCamera(s, {1.5f, 0, 1.5f}, 2.5f);
    SceneObject& root = s.CreateObject("Canvas");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::RectTransform>().Stretch();
    // Larger than the 1280 by 720 canvas by 60 units on the left and right and 90 at the top and
    // bottom, so the panel's edges and corners lie outside the window and nothing of the office
    // can show around them.
    cover = &Element(root, "cover", {0.5f, 0.5f}, {0, 0}, {1400, 900}).AddComponent<engine::Image>();
    cover->sprite = "panel";
    cover->color = kPanel;
  });
  world.LoadSceneNow(0);
  auto* walker = world.FindObject("employee_b")->GetComponent<engine::Animator>();
  walker->AddState({"Walking", 0.8f, true, {}});
  // The state is started before the first Draw, so that Draw already holds its opening pose and
  // the Advance after it is the only change Prepare has to judge.
  walker->Play("Walking");
  (void)Draw(world);
  walker->Advance(0.25f);
  EXPECT_FALSE(renderer_.Prepare(world, kWidth, kHeight, {})) << "the walker is hidden";
  cover->color.a = 0.5f;
  EXPECT_TRUE(renderer_.Prepare(world, kWidth, kHeight, {})) << "the panel changed";
  (void)Draw(world);
  // The draw just before took in the panel's new transparency, so this Prepare is asked about the
  // walker's step alone.
  walker->Advance(0.25f);
  EXPECT_TRUE(renderer_.Prepare(world, kWidth, kHeight, {})) << "the walker shows through";
}

// Cameras draw in depth order: the lowest clears the colour, later ones only the depth.
TEST_F(RendererTest, CamerasDrawInDepthOrder) {
  constexpr Color kFront = Color::Hex(0x405060);
  engine::World world;
  world.RegisterScene(0, "Two", [&](engine::Scene& s) {
    BuildOffice(s);
    // Made first but with the higher depth, so drawing in order of creation would give a different
    // picture from drawing by depth.
    engine::Camera& late = AngledCamera(s, {30, 0, 30}, 2.5f);  // looks at nothing
    late.depth = 1;
    late.background = kFront;
    AngledCamera(s, {1.5f, 0, 1.5f}, 2.5f);
  });
  world.LoadSceneNow(0);
  const Image image = Draw(world);
  EXPECT_EQ(renderer_.LastStats().cameras, 2u);
  // Had the later camera cleared the colour, this corner would hold kFront, which is 143 + 152 +
  // 131 = 426 away from the expected background.
  EXPECT_LE(image.At(2, 2).Distance(kBackground), 6) << "the depth-0 camera's background, not the later one's";
  EXPECT_GT(image.Count(0, 0, kWidth, kHeight, [](Pixel p) { return p.Distance(kBackground) > 40; }), 20000)
      << "the later camera keeps what the first one drew";
}

// Animated models take their pose from the animator's state and time.
TEST_F(RendererTest, AnimatorPosesTheModel) {
  engine::World world;
  engine::Animator* animator = nullptr;
  world.RegisterScene(0, "Walker", [&](engine::Scene& s) {
    Model(s, "floor", {0, 0, 0});
    SceneObject& person = Model(s, "employee_a", {0, 0, 0}, 0.0f);
    animator = &person.AddComponent<engine::Animator>();
    animator->AddState({"Walking", 0.8f, true, {}});
    // A close view: 1.4 units over 360 pixels is about 257 pixels per unit, so the swing of a limb
    // covers enough pixels to be counted.
    AngledCamera(s, {0, 0.4f, 0}, 0.7f);
  });
  world.LoadSceneNow(0);
  animator->Play("Walking");
  const Image first = Draw(world);
  // The only change between the two frames, as neither the camera nor the floor moves; any
  // difference therefore comes from the pose.
  animator->Advance(0.2f);
  const Image later = Draw(world);
  first.Save("walking_0");
  later.Save("walking_1");
  EXPECT_GT(Differences(first, later), 300) << "legs and arms swing";
}

}  // namespace
}  // namespace cubiklo::desktop

namespace cubiklo::desktop {
namespace {

// The biggest office: 30 x 30 floor tiles and a desk on every inner corner, seen whole.
TEST(RendererScaleTest, BigOfficeTakesFewDrawsAndKeepsStillFurniture) {
  // Uses its own context and renderer instead of the fixture because the frame is larger. As in
  // the fixture, the context is declared first so that it outlives the renderer.
  constexpr int kW = 1280, kH = 720;
  testing::GlTestContext gl;
  std::string why;
  if (!gl.Create(kW, kH, why)) GTEST_SKIP() << "no OpenGL 3.3 context: " << why;
  Renderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Init(error)) << error;

  engine::World world;
  world.RegisterScene(0, "Big", [](engine::Scene& s) {
    for (int x = 0; x < 30; ++x) {
      for (int z = 0; z < 30; ++z) Model(s, "floor", {static_cast<float>(x), 0, static_cast<float>(z)});
    }
    for (int x = 0; x < 29; ++x) {
      for (int z = 0; z < 29; ++z) {
        Model(s, "desk", {x + 0.5f, 0, z + 0.5f}).GetComponent<engine::MeshRenderer>()->hiddenParts = {"holidayCartel"};
      }
    }
    // The tiles run from 0 to 29, so 14.5 is their middle. Seen from the corner, the floor's
    // diagonal of about 42.4 units shrinks to roughly 32.5 in height at a pitch of 50 degrees,
    // which fits in the 34 units this size shows.
    AngledCamera(s, {14.5f, 0, 14.5f}, 17.0f);
  });
  world.LoadSceneNow(0);

  auto frame = [&] {
    gl.BeginFrame();
    renderer.Render(world, kW, kH, {});
    gl.EndFrame();
  };
  // Runs the given change before each frame and returns the mean time per frame in milliseconds.
  // The change is part of the measured time, and the number of frames must be above zero because
  // it divides the total.
  auto averageMs = [&](int frames, const std::function<void()>& before) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
      before();
      frame();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
  };
  frame();  // warm-up: shader compiles, first uploads
  // There are 30 * 30 = 900 tiles and 29 * 29 = 841 desks. Each desk counts twice, for desk and
  // chair, with its third part hidden, which makes 2582 instances in all.
  EXPECT_EQ(renderer.LastStats().instances, 900u + 841u * 2u);
  for (std::uint64_t i = 0; i < MeshPass::kSettleFrames + 2; ++i) frame();
  const double still = averageMs(10, [] {});
  // The statistics are those of the last frame rendered, here the tenth of the timed ones, long
  // after the furniture settled.
  EXPECT_EQ(renderer.LastStats().meshDrawCalls, 0u) << "a still office is drawn from the kept image";
  // A gliding camera: every frame is drawn afresh. Floor, desk and chair, all turned alike:
  // one instanced draw per group of faces turned towards the camera.
  engine::Transform& camera = world.FindObject("Main Camera")->transform;
  // The camera moves before each of the ten frames, so the view never stands still long enough for
  // a kept image to be used.
  const double gliding = averageMs(10, [&] { camera.SetLocalPosition(camera.localPosition() + Vec3{0.01f, 0, 0}); });
  // Three meshes with up to four groups of faces each allow 12 draws for all 2582 instances.
  // Drawing objects one by one would exceed that at once.
  EXPECT_LE(renderer.LastStats().meshDrawCalls, 3u * 4u);
  // The times are only recorded and printed, with no limit asserted, since they depend on the
  // machine. The draw counts above are what can fail the test.
  RecordProperty("gliding_ms", std::to_string(gliding));
  RecordProperty("still_ms", std::to_string(still));
  std::printf("big office frame: %.2f ms gliding, %.2f ms still\n", gliding, still);

  Image(kW, kH, renderer.ReadPixels(kW, kH)).Save("big_office");
}

}  // namespace
}  // namespace cubiklo::desktop
