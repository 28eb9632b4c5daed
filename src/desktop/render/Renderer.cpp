#include "desktop/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "desktop/render/CameraView.h"
#include "desktop/render/FontBank.h"
#include "desktop/render/MeshPass.h"
#include "desktop/render/ModelCatalogue.h"
#include "desktop/render/SceneCollector.h"
#include "desktop/render/SpritePainter.h"
#include "desktop/render/UiGeometry.h"
#include "desktop/render/UiPass.h"
#include "desktop/render/WorldTarget.h"
#include "engine/World.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace cubiklo::desktop {

using engine::Vec3;

namespace {

// What shows where no camera draws (a scene still loading): the cameras' default colour.
constexpr engine::Color kNoCameraBackground = engine::Color::Hex(0xCFE8E3);

// Canvas units (origin bottom-left) to clip space over the whole window.
Mat4 CanvasToClip(const engine::Canvas& canvas) {
  const float w = std::max(canvas.size.x, 1e-3f);
  const float h = std::max(canvas.size.y, 1e-3f);
  return Mat4::Translation({-1.0f, -1.0f, 0.0f}) * Mat4::Scale({2.0f / w, 2.0f / h, 1.0f});
}

float ColumnLength(const Mat4& m, int column) { return m.Column(column).Length(); }

}  // namespace

struct Renderer::Impl {
  ModelCatalogue catalogue;
  SceneCollector collector{catalogue};
  SpritePainter sprites;
  FontBank fonts;
  UiGeometry ui{sprites, fonts};
  MeshPass meshes;
  UiPass uiPass;
  WorldTarget target;
  std::uint64_t keptKey = 0;  // what the kept furniture image shows; 0: nothing
  std::uint64_t lastKey = 0;  // last frame's settled fingerprint
  bool ready = false;
  RenderStats stats;
  std::vector<CameraView> views;  // this frame's, then kept for picking

  struct WorldUi {
    std::size_t segment = 0;
    Mat4 toWorld;
  };
  std::vector<WorldUi> worldUi;
  std::vector<std::pair<float, std::size_t>> order;  // view depth, index in worldUi
  std::vector<std::pair<const engine::Canvas*, std::size_t>> screenUi;

  void BuildUi(const FrameScene& frame, int height);
  void DrawFirstView(const CameraView& view, engine::Color background, int width, int height);
  void DrawWorldUi(const CameraView& view);
};

void Renderer::Impl::BuildUi(const FrameScene& frame, int height) {
  ui.Clear();
  worldUi.clear();
  screenUi.clear();
  // World UI is laid out once for the top camera's zoom and drawn through every camera.
  const float worldPx = views.empty() ? 100.0f : views.back().PixelsPerUnit();
  for (const WorldCanvasItem& item : frame.worldCanvases) {
    ui.SetScale(ColumnLength(item.canvasToWorld, 1) * worldPx, false);
    const std::size_t segment = ui.BeginSegment();
    ui.AddTree(item.canvas->gameObject());
    worldUi.push_back({segment, item.canvasToWorld});
  }
  for (const TextMeshItem& item : frame.textMeshes) {
    ui.SetScale(ColumnLength(item.localToWorld, 1) * worldPx, false);
    const std::size_t segment = ui.BeginSegment();
    ui.AddTextMesh(*item.text);
    worldUi.push_back({segment, item.localToWorld});
  }
  for (const engine::Canvas* canvas : frame.screenCanvases) {
    ui.SetScale(static_cast<float>(height) / std::max(canvas->size.y, 1e-3f), true);
    const std::size_t segment = ui.BeginSegment();
    ui.AddTree(canvas->gameObject());
    screenUi.emplace_back(canvas, segment);
  }
}

void Renderer::Impl::DrawFirstView(const CameraView& view, engine::Color background, int width, int height) {
  // Settled furniture is drawn once into the kept image and copied back every frame until
  // the view or the furniture changes; a view still on the move draws everything afresh.
  // What moves over kept furniture is drawn without multisampling, which keeps still
  // frames cheap on software GL.
  std::uint64_t key = meshes.SettledKey();
  if (key != 0) {
    const float words[4] = {background.r, background.g, background.b, static_cast<float>(width * 65536 + height)};
    for (const float w : words) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &w, sizeof bits);
      key = (key ^ bits) * 0x100000001b3ULL;
    }
  }
  const bool keep = key != 0 && (key == keptKey || key == lastKey);
  lastKey = key;
  if (!keep) {
    target.BindFresh();
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    meshes.DrawOpaque(view, MeshSet::All);
    return;
  }
  if (key != keptKey) {
    target.BindKept();
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    meshes.DrawOpaque(view, MeshSet::Settled);
    target.FinishKept();
    keptKey = key;
  }
  target.BeginFromKept();
  meshes.DrawOpaque(view, MeshSet::Unsettled);
}

void Renderer::Impl::DrawWorldUi(const CameraView& view) {
  // Far to near, so nearer panels blend over farther ones.
  order.clear();
  for (std::size_t i = 0; i < worldUi.size(); ++i) {
    const Vec3 centre = worldUi[i].toWorld.TransformPoint({});
    order.emplace_back(view.View().TransformPoint(centre).z, i);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [depth, index] : order) {
    uiPass.DrawSegment(ui, worldUi[index].segment, view.ViewProjection() * worldUi[index].toWorld, true);
  }
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::Init(std::string& error) {
  Impl& r = *impl_;
  r.ready = false;
  const int version = epoxy_gl_version();
  const int needed = epoxy_is_desktop_gl() ? 33 : 30;
  if (version < needed) {
    error = std::string("OpenGL ") + (needed == 33 ? "3.3" : "ES 3.0") + " is needed; this context offers " +
            std::to_string(version / 10) + "." + std::to_string(version % 10);
    return false;
  }
  if (!r.fonts.Init(error)) return false;
  if (!r.meshes.Init(r.collector, error)) return false;
  if (!r.target.Init(error)) return false;
  if (!r.uiPass.Init(r.sprites, error)) return false;
  r.ready = true;
  return true;
}

void Renderer::UpdateCanvasSizes(engine::World& world, int width, int height, const RenderSettings& settings) {
  if (width <= 0 || height <= 0) return;
  const float scale = std::clamp(settings.uiScale, 0.25f, 4.0f);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  std::vector<engine::Canvas*> canvases;
  world.ForEachRoot([&](engine::SceneObject& root) { root.GetComponentsInChildren(canvases, true); });
  for (engine::Canvas* canvas : canvases) {
    if (canvas->renderMode != engine::RenderMode::ScreenSpace) continue;
    const engine::SceneObject* parent = canvas->gameObject().parent();
    if (parent != nullptr && parent->GetComponentInParent<engine::Canvas>() != nullptr) continue;
    // Height follows the reference, width the window: anchored corners stay in the corners.
    const float h = canvas->referenceResolution.y / scale;
    canvas->size = {h * aspect, h};
  }
}

void Renderer::Render(engine::World& world, int width, int height, const RenderSettings& settings) {
  Impl& r = *impl_;
  if (!r.ready || width <= 0 || height <= 0) return;
  GLint callerFramebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &callerFramebuffer);
  const auto target = static_cast<GLuint>(callerFramebuffer);

  UpdateCanvasSizes(world, width, height, settings);
  const FrameScene& frame = r.collector.Collect(world);
  r.views.clear();
  // Window pixels per unit of a 720-unit-high screen canvas at this UI scale.
  const float uiPixelsPerUnit = static_cast<float>(height) * std::clamp(settings.uiScale, 0.25f, 4.0f) / 720.0f;
  for (const CameraItem& item : frame.cameras) {
    r.views.push_back(CameraView::Of(*item.camera, width, height, uiPixelsPerUnit));
  }

  r.BuildUi(frame, height);
  r.uiPass.Upload(r.ui, r.fonts);
  r.meshes.BeginFrame();
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);

  // The world goes through our own target (multisampled, with the kept furniture); a
  // driver that refuses one gets the world drawn straight into the caller's framebuffer.
  const bool offscreen =
      !r.views.empty() && (r.target.Prepare(width, height, settings.samples) || r.target.Prepare(width, height, 0));
  auto bindWorld = [&] {
    if (offscreen) {
      r.target.BindCurrent();
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, target);
      glViewport(0, 0, width, height);
    }
  };
  if (r.views.empty()) {
    bindWorld();
    glClearColor(kNoCameraBackground.r, kNoCameraBackground.g, kNoCameraBackground.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (offscreen && r.target.samples() > 0) glEnable(GL_MULTISAMPLE);
  for (std::size_t i = 0; i < r.views.size(); ++i) {
    const CameraView& view = r.views[i];
    r.meshes.Upload(frame, view, i == 0);
    if (i == 0 && offscreen) {
      r.DrawFirstView(view, frame.cameras[0].camera->background, width, height);
    } else {
      bindWorld();
      if (i == 0) {
        const engine::Color bg = frame.cameras[0].camera->background;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      } else {
        glClear(GL_DEPTH_BUFFER_BIT);
      }
      r.meshes.DrawOpaque(view);
    }
    r.meshes.DrawBlended(view);
    r.DrawWorldUi(view);
  }
  if (offscreen) r.target.Present(target);
  if (!offscreen) r.keptKey = 0;

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  for (const auto& [canvas, segment] : r.screenUi) r.uiPass.DrawSegment(r.ui, segment, CanvasToClip(*canvas), false);

  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  r.fonts.EndFrame();
  r.stats = {r.views.size(), frame.InstanceCount(), r.meshes.DrawCalls(), r.uiPass.DrawCalls()};
}

RenderStats Renderer::LastStats() const { return impl_->stats; }

bool Renderer::ProjectToWorldCanvas(const engine::Canvas& canvas, engine::Vec2 screen,
                                    engine::Vec2& canvasPoint) const {
  if (canvas.renderMode != engine::RenderMode::WorldSpace) return false;
  const Mat4 canvasToWorld = LocalToWorld(canvas.gameObject()) * WorldCanvasToLocal(canvas);
  // The camera drawn last is on top, so it is asked first.
  for (auto it = impl_->views.rbegin(); it != impl_->views.rend(); ++it) {
    Vec3 hit{};
    if (!IntersectLocalXYPlane(canvasToWorld, it->ScreenRay(screen), hit)) continue;
    if (hit.x < 0.0f || hit.y < 0.0f || hit.x > canvas.size.x || hit.y > canvas.size.y) continue;
    canvasPoint = {hit.x, hit.y};
    return true;
  }
  return false;
}

std::vector<unsigned char> Renderer::ReadPixels(int width, int height) const {
  if (width <= 0 || height <= 0) return {};
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  std::vector<unsigned char> bottomFirst(w * h * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
  std::vector<unsigned char> rgba(bottomFirst.size(), 0);
  for (std::size_t y = 0; y < h; ++y) {
    std::copy_n(&bottomFirst[(h - 1 - y) * w * 4], w * 4, &rgba[y * w * 4]);
  }
  // Screenshots are opaque whatever the window's alpha ended up as.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return rgba;
}

}  // namespace cubiklo::desktop
