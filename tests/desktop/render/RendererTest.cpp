// Draws small scenes through the real renderer into an offscreen target and checks pixels.
// Skips where no OpenGL 3.3 context can be made. With CUBIKLO_RENDER_SHOTS=<dir> the frames
// are also written there as PNGs for people to look at.

#include "desktop/render/Renderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GlTestContext.h"
#include "desktop/render/CameraView.h"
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

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr Color kBackground = Color::Hex(0xCFE8E3);
constexpr Color kPanel = Color::Hex(0xFFF7E8);
constexpr Color kInk = Color::Hex(0x3B3A4A);
constexpr Color kTeal = Color::Hex(0x2EA39A);

struct Pixel {
  int r = 0, g = 0, b = 0;
  [[nodiscard]] int Distance(Color c) const {
    return std::abs(r - static_cast<int>(std::lround(c.r * 255))) + std::abs(g - static_cast<int>(std::lround(c.g * 255))) +
           std::abs(b - static_cast<int>(std::lround(c.b * 255)));
  }
  [[nodiscard]] int Luma() const { return (r * 3 + g * 6 + b) / 10; }
};

class Image {
 public:
  Image(int w, int h, std::vector<unsigned char> rgba) : w_(w), h_(h), rgba_(std::move(rgba)) {}
  [[nodiscard]] Pixel At(int x, int y) const {
    const auto* p = &rgba_[static_cast<size_t>((y * w_ + x) * 4)];
    return {p[0], p[1], p[2]};
  }
  // Pixels in a window-space box (y down) for which `pred` holds.
  template <class Pred>
  [[nodiscard]] int Count(int x0, int y0, int x1, int y1, Pred pred) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(h_, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) n += pred(At(x, y)) ? 1 : 0;
    }
    return n;
  }
  void Save(const std::string& name) const {
    const char* dir = std::getenv("CUBIKLO_RENDER_SHOTS");
    if (dir == nullptr) return;
    EXPECT_TRUE(WritePng(std::string(dir) + "/" + name + ".png", w_, h_, rgba_));
  }

 private:
  int w_, h_;
  std::vector<unsigned char> rgba_;
};

SceneObject& Model(engine::Scene& scene, const char* model, Vec3 at, float yaw = 0.0f) {
  SceneObject& o = scene.CreateObject(model);
  o.transform.localPosition = at;
  o.transform.localRotation = Quat::Euler(0, yaw, 0);
  o.AddComponent<engine::MeshRenderer>().model = model;
  return o;
}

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
  t.bold = true;
  return t;
}

// The camera of the brief: a pivot over the office, looked at from 50 degrees up, turned 45.
engine::Camera& AngledCamera(engine::Scene& scene, Vec3 pivot, float size) {
  SceneObject& o = scene.CreateObject("Main Camera");
  o.transform.localRotation = Quat::Euler(50, 45, 0);
  o.transform.localPosition = pivot - o.transform.localRotation * Vec3{0, 0, 1} * 20.0f;
  auto& camera = o.AddComponent<engine::Camera>();
  camera.orthographicSize = size;
  camera.background = kBackground;
  return camera;
}

struct MenuScene {
  engine::Canvas* canvas = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* button = nullptr;
  engine::Text* title = nullptr;
};

void BuildOffice(engine::Scene& scene) {
  for (int x = 0; x < 4; ++x) {
    for (int z = 0; z < 4; ++z) Model(scene, "floor", {static_cast<float>(x), 0, static_cast<float>(z)});
  }
  Model(scene, "desk", {1, 0, 1}).GetComponent<engine::MeshRenderer>()->hiddenParts = {"holidayCartel"};
  Model(scene, "desk", {2, 0, 1});
  for (int z = 0; z < 4; ++z) Model(scene, "wall", {0, 0, static_cast<float>(z)});
  Model(scene, "window_wall", {1, 0, 3}, -90.0f);
  Model(scene, "plant_shelf", {3, 0, 3});
  SceneObject& person = Model(scene, "employee_b", {2.6f, 0, 2.0f}, 200.0f);
  person.AddComponent<engine::Animator>().AddState({"Walk", 1.0f, true, {}});
}

MenuScene BuildMenu(engine::Scene& scene) {
  MenuScene m;
  SceneObject& root = scene.CreateObject("Canvas");
  m.canvas = &root.AddComponent<engine::Canvas>();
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

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!gl_.Create(kWidth, kHeight, why)) GTEST_SKIP() << "no OpenGL 3.3 context: " << why;
    std::string error;
    ASSERT_TRUE(renderer_.Init(error)) << error;
    languages::currentLanguage = languages::CN;
  }
  void TearDown() override { languages::currentLanguage = languages::CN; }

  Image Draw(engine::World& world, RenderSettings settings = {}) {
    gl_.BeginFrame();
    renderer_.Render(world, kWidth, kHeight, settings);
    gl_.EndFrame();
    return {kWidth, kHeight, renderer_.ReadPixels(kWidth, kHeight)};
  }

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
  EXPECT_GT(image.Count(dx - 4, dy - 4, dx + 4, dy + 4, [](Pixel p) { return p.Distance(kBackground) > 40; }), 50);

  // Title: dark ink on the light card. Canvas units map to pixels by height (720 -> 360).
  const float s = static_cast<float>(kHeight) / 720.0f;
  const engine::Rect title = menu.panel->GetComponent<engine::RectTransform>()->CanvasRect();
  const int tx0 = static_cast<int>(title.x * s), tx1 = static_cast<int>((title.x + title.width) * s);
  const int ty0 = kHeight - static_cast<int>((title.y + title.height) * s);
  const int ty1 = kHeight - static_cast<int>(title.y * s);
  const int card = image.Count(tx0, ty0, tx1, ty1, [](Pixel p) { return p.Distance(kPanel) < 12; });
  const int ink = image.Count(tx0, ty0, tx1, ty1, [](Pixel p) { return p.Distance(kInk) < 90; });
  EXPECT_GT(card, (tx1 - tx0) * (ty1 - ty0) / 3) << "the card is mostly its own colour";
  EXPECT_GT(ink, 400) << "the four characters leave plenty of ink";

  // Button label: white on teal.
  const engine::Rect play = menu.button->GetComponent<engine::RectTransform>()->CanvasRect();
  const int bx0 = static_cast<int>(play.x * s), bx1 = static_cast<int>((play.x + play.width) * s);
  const int by0 = kHeight - static_cast<int>((play.y + play.height) * s);
  const int by1 = kHeight - static_cast<int>(play.y * s);
  EXPECT_GT(image.Count(bx0, by0, bx1, by1, [](Pixel p) { return p.Luma() > 235; }), 150);
  EXPECT_GT(image.Count(bx0, by0, bx1, by1, [](Pixel p) { return p.Distance(kTeal) < 40; }), 2000);
}

}  // namespace
}  // namespace cubiklo::desktop

namespace cubiklo::desktop {
namespace {

// The biggest office: 30 x 30 floor tiles and a desk on every inner corner, seen whole.
TEST(RendererScaleTest, BigOfficeDrawsOneInstancedCallPerModelPart) {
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
    AngledCamera(s, {14.5f, 0, 14.5f}, 17.0f);
  });
  world.LoadSceneNow(0);

  auto frame = [&] {
    gl.BeginFrame();
    renderer.Render(world, kW, kH, {});
    gl.EndFrame();
  };
  frame();  // warm-up: shader compiles, first uploads
  constexpr int kFrames = 20;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) frame();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames;
  RecordProperty("frame_ms", std::to_string(ms));
  std::printf("big office frame: %.2f ms\n", ms);

  const RenderStats stats = renderer.LastStats();
  EXPECT_EQ(stats.instances, 900u + 841u * 2u);
  EXPECT_LE(stats.meshDrawCalls, 3u) << "floor, desk and chair: one instanced draw each";
  Image(kW, kH, renderer.ReadPixels(kW, kH)).Save("big_office");
}

}  // namespace
}  // namespace cubiklo::desktop
