/*
 * Turns a game world into a finished picture in two steps, so that a frame which would look the
 * same need not be drawn again. Prepare collects the scene, works out the camera views, lays out
 * the UI and compares the result with what was last drawn; Draw then issues the GL work for that
 * prepared frame and records it for the next comparison. Both share the state in Impl, so Draw
 * does nothing unless the latest Prepare got past its checks. Furniture that has settled is drawn
 * once into a kept image and reused while its fingerprint holds. The projection methods reuse the
 * views of the last prepared frame to map between window pixels, world points and world-space
 * canvases.
 */
#include "desktop/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "desktop/render/CameraView.h"
#include "desktop/render/CanvasSizer.h"
#include "desktop/render/FontBank.h"
#include "desktop/render/MeshPass.h"
#include "desktop/render/ModelCatalogue.h"
#include "desktop/render/RetainedUi.h"
#include "desktop/render/SceneCollector.h"
#include "desktop/render/ShownFrame.h"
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
  // The floor keeps a zero-sized canvas from dividing by zero. For a 1280x720 canvas, (0, 0) lands
  // on (-1, -1) and (1280, 720) on (1, 1).
  const float w = std::max(canvas.size.x, 1e-3f);
  const float h = std::max(canvas.size.y, 1e-3f);
  return Mat4::Translation({-1.0f, -1.0f, 0.0f}) * Mat4::Scale({2.0f / w, 2.0f / h, 1.0f});
}

// World length of one unit along a local axis, since a matrix column is the image of that axis;
// column 1 gives the scale of a canvas unit's height.
float ColumnLength(const Mat4& m, int column) { return m.Column(column).Length(); }

}  // namespace

// Members are built in declaration order, and several are constructed from earlier ones: collector
// from catalogue, ui from sprites and fonts, retained from ui. Keep each below what it is built
// from.
struct Renderer::Impl {
  ModelCatalogue catalogue;
  SceneCollector collector{catalogue};
  SpritePainter sprites;
  FontBank fonts;
  UiGeometry ui{sprites, fonts};
  MeshPass meshes;
  UiPass uiPass;
  WorldTarget target;
  CanvasSizer sizer;
  // Set in DrawFirstView once the image is finished, and zeroed by a Draw that had no offscreen
  // target.
  std::uint64_t keptKey = 0;  // what the kept furniture image shows; 0: nothing
  std::uint64_t lastKey = 0;  // last frame's settled fingerprint
  bool ready = false;
  RenderStats stats;
  std::vector<CameraView> views;  // this frame's, then kept for picking

  std::vector<WorldUiItem> worldUi;
  std::vector<std::pair<float, std::size_t>> order;  // view depth, index in worldUi
  std::vector<UiPlacement> placed;                   // worldUi far to near, through one view
  std::vector<ScreenUiItem> screenUi;

  // The prepared frame.
  const FrameScene* frame = nullptr;
  int width = 0;
  int height = 0;
  RenderSettings settings;
  std::uint64_t frameKey = 0;  // the settled fingerprint with the background and size
  bool keep = false;           // the first view starts from the kept furniture
  // What the last drawn frame showed, to tell whether a prepared one would differ.
  ShownFrame shown;
  // Sticky: skipped frames add to it, and a completed Draw clears it, so a change seen in a
  // Prepare that was not followed by a Draw is not lost.
  bool meshesChangedSinceDrawn = true;

  // The UI's triangles, kept between frames; the serial moves whenever they are rebuilt.
  RetainedUi retained{ui};
  // Lets ShownFrame compare UI content by number. It starts at 1 and grows by one for a BuildUi in
  // which retained.End() reports a rebuild.
  std::uint64_t uiSerial = 1;

  void BuildUi(const engine::World& world, const FrameScene& frame, int height);
  void TrackKept();
  // Every changed copy lies under a solid panel of the screen UI, before and after.
  [[nodiscard]] bool ChangesHidden() const;
  [[nodiscard]] bool Covered(const InstanceData& copy, const Sphere& bounds,
                             const std::vector<std::array<float, 4>>& cover) const;
  [[nodiscard]] bool DiffersFromShown() const;
  void RememberShown();
  void DrawFirstView(const CameraView& view, engine::Color background);
  void DrawWorldUi(const CameraView& view);
};

// Needs this frame's views, because text and panels are laid out for the pixel size they will have
// on screen. Segments come back from retained between Begin and End, and worldUi and screenUi pair
// them with their placement.
void Renderer::Impl::BuildUi(const engine::World& world, const FrameScene& frame, int height) {
  worldUi.clear();
  screenUi.clear();
  retained.Begin(world.id());
  // World UI is laid out once for the top camera's zoom and drawn through every camera.
  const float worldPx = views.empty() ? 100.0f : views.back().PixelsPerUnit();
  for (const WorldCanvasItem& item : frame.worldCanvases) {
    // Pixels per canvas unit: if one unit is 0.01 world units high and the camera shows 80 pixels
    // per world unit, the layout is made for 0.8.
    const std::size_t segment =
        retained.AddCanvas(item.canvas->gameObject(), ColumnLength(item.canvasToWorld, 1) * worldPx, false);
    worldUi.push_back({segment, item.canvasToWorld});
  }
  for (const TextMeshItem& item : frame.textMeshes) {
    const std::size_t segment = retained.AddText(*item.text, ColumnLength(item.localToWorld, 1) * worldPx);
    worldUi.push_back({segment, item.localToWorld});
  }
  for (const engine::Canvas* canvas : frame.screenCanvases) {
    // A 720-unit-high canvas in a 1080-pixel-high window gives 1.5 pixels per unit.
    const float px = static_cast<float>(height) / std::max(canvas->size.y, 1e-3f);
    screenUi.emplace_back(canvas, retained.AddCanvas(canvas->gameObject(), px, true));
  }
  if (retained.End()) ++uiSerial;
}

void Renderer::Impl::TrackKept() {
  // Settled furniture is drawn once into the kept image and copied back every frame until
  // the view or the furniture changes; a view still on the move draws everything afresh.
  if (views.empty()) return;
  // Track has to run before SettledKey is read. The first camera alone matters here, as later
  // views are drawn over the kept picture.
  meshes.Track(*frame, views[0]);
  const engine::Color background = frame->cameras[0].camera->background;
  std::uint64_t key = meshes.SettledKey();
  // A key of 0 means there is nothing settled to keep, so it must stay 0 and is not mixed with the
  // rest. Otherwise background and size are folded in, FNV-style, because the kept image was
  // cleared to that colour at that size.
  if (key != 0) {
    const float words[4] = {background.r, background.g, background.b, static_cast<float>(width * 65536 + height)};
    for (const float w : words) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &w, sizeof bits);
      key = (key ^ bits) * 0x100000001b3ULL;
    }
  }
  frameKey = key;
  // A key must be seen twice running before an image is made for it. Key K on frame 1 differs from
  // lastKey, so the frame is drawn afresh; on frame 2 it equals lastKey and the image is made;
  // from frame 3 it equals keptKey. An image still held for K is also reused at once after a spell
  // of other keys.
  keep = key != 0 && (key == keptKey || key == lastKey);
  lastKey = key;
}

// Tests the copy's bounding sphere as a circle on screen. It must fit inside a single box in each
// view; two boxes that cover it jointly do not count, which errs towards drawing.
bool Renderer::Impl::Covered(const InstanceData& copy, const Sphere& bounds,
                             const std::vector<std::array<float, 4>>& cover) const {
  // Three rows of four, with the translation in elements 3, 7 and 11.
  const auto& m = copy.rows;
  const Vec3 c = bounds.centre;
  const Vec3 centre{m[0] * c.x + m[1] * c.y + m[2] * c.z + m[3], m[4] * c.x + m[5] * c.y + m[6] * c.z + m[7],
                    m[8] * c.x + m[9] * c.y + m[10] * c.z + m[11]};
  // The longest column bounds how far the transform can stretch along an axis, so a non-uniform
  // scale takes its largest factor.
  const float scale =
      std::max({Vec3{m[0], m[4], m[8]}.Length(), Vec3{m[1], m[5], m[9]}.Length(), Vec3{m[2], m[6], m[10]}.Length()});
  for (const CameraView& view : views) {
    const Vec3 at = view.WorldToScreen(centre);
    // Two pixels of margin on top of the projected radius: 0.5 units at scale 2 and 40 pixels per
    // unit gives 42.
    const float r = bounds.radius * scale * view.PixelsPerUnit() + 2.0f;
    const bool inside = std::any_of(cover.begin(), cover.end(), [&](const std::array<float, 4>& box) {
      return at.x - r >= box[0] && at.y - r >= box[1] && at.x + r <= box[2] && at.y + r <= box[3];
    });
    if (!inside) return false;
  }
  return true;
}

// Depends on the UI built for this same frame, so BuildUi comes first. A change that cannot be
// shown to be covered counts as visible.
bool Renderer::Impl::ChangesHidden() const {
  // Without a list of changes there is nothing to test one by one, so assume they can be seen.
  if (!frame->changesListed) return false;
  // Solid panels in window pixels (left, top, right, bottom; y down).
  std::vector<std::array<float, 4>> cover;
  for (const UiOpaqueRect& o : ui.opaqueRects()) {
    // Opaque rectangles in world UI have no entry in screenUi and are passed over; they move with
    // the camera and are no fixed cover.
    const auto canvas =
        std::find_if(screenUi.begin(), screenUi.end(), [&](const auto& s) { return s.second == o.segment; });
    if (canvas == screenUi.end()) continue;
    const engine::Vec2 size = canvas->first->size;
    const float sx = static_cast<float>(width) / std::max(size.x, 1e-3f);
    const float sy = static_cast<float>(height) / std::max(size.y, 1e-3f);
    // Flips y from canvas to window. With a 1280x720 canvas in a 1920x1080 window, a rect at (100,
    // 20) sized 200x100 becomes left 150, top 900, right 450, bottom 1050.
    cover.push_back({o.rect.x * sx, static_cast<float>(height) - (o.rect.y + o.rect.height) * sy,
                     (o.rect.x + o.rect.width) * sx, static_cast<float>(height) - o.rect.y * sy});
  }
  if (cover.empty()) return false;
  for (const CopyChange& change : frame->changes) {
    const Sphere bounds = meshes.PartBounds(change.model, change.part);
    // The old place matters too: a copy that moved from the open to behind a panel leaves a
    // visible gap.
    if (change.wasThere && !Covered(change.before, bounds, cover)) return false;
    if (!Covered(change.after, bounds, cover)) return false;
  }
  return true;
}

// Answers true when in doubt, since a needless draw costs time but a skipped one leaves a stale
// picture. After the first draw with a new nonzero key, keptKey still lags behind, so one more
// frame is asked for; that one makes the kept image, and an unchanged scene then goes idle.
bool Renderer::Impl::DiffersFromShown() const {
  if (!shown.drawn || meshesChangedSinceDrawn) return true;
  if (width != shown.width || height != shown.height || settings.samples != shown.samples) return true;
  // A frame that would start the kept furniture afresh (or make it) looks different.
  if (frameKey != shown.key || (frameKey != 0 && frameKey != keptKey)) return true;
  if (views.size() != shown.views.size()) return true;
  for (std::size_t i = 0; i < views.size(); ++i) {
    // Exact comparison on purpose: the slightest camera movement counts as a new picture.
    if (views[i].ViewProjection().m != shown.views[i].m) return true;
  }
  if (!views.empty() && !(frame->cameras[0].camera->background == shown.background)) return true;
  return !shown.SameUi(ui, uiSerial, worldUi, screenUi);
}

// Has to mirror what DiffersFromShown compares: a new input to the picture needs recording here
// and testing there. It runs at the end of Draw, once keptKey is up to date.
void Renderer::Impl::RememberShown() {
  shown.drawn = true;
  shown.width = width;
  shown.height = height;
  shown.samples = settings.samples;
  shown.key = frameKey;
  shown.views.clear();
  for (const CameraView& view : views) shown.views.push_back(view.ViewProjection());
  if (!views.empty()) shown.background = frame->cameras[0].camera->background;
  shown.RememberUi(ui, uiSerial, worldUi, screenUi);
  meshesChangedSinceDrawn = false;
}

// Either draws all opaque meshes into a fresh target, or draws the settled ones into the kept
// image if that is out of date, starts from a copy of it and adds the unsettled ones.
void Renderer::Impl::DrawFirstView(const CameraView& view, engine::Color background) {
  // What moves over kept furniture is drawn without multisampling, which keeps still
  // frames cheap on software GL.
  if (!keep) {
    target.BindFresh();
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    meshes.DrawOpaque(view, MeshSet::All);
    return;
  }
  if (frameKey != keptKey) {
    target.BindKept();
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    meshes.DrawOpaque(view, MeshSet::Settled);
    target.FinishKept();
    // Recorded after FinishKept, so the key describes a completed image.
    keptKey = frameKey;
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
  // Stable, so items at equal depth keep their order in worldUi, canvases before text meshes, and
  // do not swap from frame to frame.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  placed.clear();
  for (const auto& [depth, index] : order) {
    placed.push_back({worldUi[index].segment, view.ViewProjection() * worldUi[index].toWorld});
  }
  uiPass.DrawPlaced(ui, placed);
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

// Needs a current GL context. ready stays false until each stage has succeeded, so after a failure
// Prepare returns false and Draw does nothing; error then holds the reason.
bool Renderer::Init(std::string& error) {
  Impl& r = *impl_;
  r.ready = false;
  // epoxy gives ten times the major version plus the minor, so 33 is 3.3 and the division and
  // remainder below split it again.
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
  impl_->sizer.Update(world, width, height, settings.uiScale);
}

// Returns whether Draw would change the picture. The prepared frame holds pointers to the world's
// canvases, so Draw must come before the world destroys any of them.
bool Renderer::Prepare(engine::World& world, int width, int height, const RenderSettings& settings) {
  Impl& r = *impl_;
  // Cleared first, so a Prepare that stops early cannot leave Draw working on an older frame.
  r.frame = nullptr;
  if (!r.ready || width <= 0 || height <= 0) return false;
  r.width = width;
  r.height = height;
  r.settings = settings;
  // Before Collect and BuildUi, which should see the canvas sizes of this window.
  UpdateCanvasSizes(world, width, height, settings);
  r.frame = &r.collector.Collect(world);
  r.views.clear();
  // Window pixels per unit of a 720-unit-high screen canvas at this UI scale.
  const float uiPixelsPerUnit = static_cast<float>(height) * std::clamp(settings.uiScale, 0.25f, 4.0f) / 720.0f;
  for (const CameraItem& item : r.frame->cameras) {
    r.views.push_back(CameraView::Of(*item.camera, width, height, uiPixelsPerUnit));
    item.camera->drawnPixelsPerUnit = r.views.back().PixelsPerUnit();
    item.camera->drawnViewportHeight = height;
    item.camera->drawnPosition = r.views.back().position();
  }
  r.BuildUi(world, *r.frame, height);
  // ChangesHidden is asked just when batches changed, and its answer relies on the views and UI
  // built above.
  r.meshesChangedSinceDrawn = r.meshesChangedSinceDrawn || (r.frame->batchesChanged && !r.ChangesHidden());
  // Atlases age by frames whether drawn or not; one unused a while is let go.
  r.fonts.EndFrame();
  r.TrackKept();
  return r.DiffersFromShown();
}

void Renderer::Render(engine::World& world, int width, int height, const RenderSettings& settings) {
  static_cast<void>(Prepare(world, width, height, settings));
  Draw();
}

// Draws the frame stored by Prepare, using its size and settings, into whichever framebuffer the
// caller has bound, and leaves that one bound at the end.
void Renderer::Draw() {
  Impl& r = *impl_;
  if (r.frame == nullptr) return;
  const FrameScene& frame = *r.frame;
  const int width = r.width;
  const int height = r.height;
  // The window's framebuffer need not be number 0, as some toolkits hand out their own, so it is
  // looked up before the passes bind others.
  GLint callerFramebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &callerFramebuffer);
  const auto target = static_cast<GLuint>(callerFramebuffer);

  r.uiPass.Upload(r.ui, r.fonts);
  r.meshes.BeginFrame();
  // glClear obeys the scissor box and the write masks, so settings left over from the caller would
  // make the clears below incomplete.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);

  // The world goes through our own target (multisampled, with the kept furniture); a
  // driver that refuses one gets the world drawn straight into the caller's framebuffer.
  const bool offscreen =
      !r.views.empty() && (r.target.Prepare(width, height, r.settings.samples) || r.target.Prepare(width, height, 0));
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
    r.meshes.Upload(frame, view);
    if (i == 0 && offscreen) {
      r.DrawFirstView(view, frame.cameras[0].camera->background);
    } else {
      bindWorld();
      if (i == 0) {
        const engine::Color bg = frame.cameras[0].camera->background;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      } else {
        // Later cameras keep the colours drawn so far and drop the depth, so their objects land on
        // top of the earlier view.
        glClear(GL_DEPTH_BUFFER_BIT);
      }
      r.meshes.DrawOpaque(view);
    }
    // Blended meshes follow the opaque ones, whose colour and depth they need, and world UI goes
    // over both.
    r.meshes.DrawBlended(view);
    r.DrawWorldUi(view);
  }
  if (offscreen) r.target.Present(target);
  // Nothing was drawn through the target this time, so the kept image is not relied on any more
  // and is made again when next wanted.
  if (!offscreen) r.keptKey = 0;

  // Screen UI goes straight to the caller's framebuffer after Present, which would otherwise paint
  // over it.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  for (const auto& [canvas, segment] : r.screenUi) r.uiPass.DrawSegment(r.ui, segment, CanvasToClip(*canvas), false);

  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  r.stats = {r.views.size(), frame.InstanceCount(), r.meshes.DrawCalls(), r.uiPass.DrawCalls()};
  r.RememberShown();
}

RenderStats Renderer::LastStats() const { return impl_->stats; }

// Takes a window pixel to canvas units through the views of the last Prepare. canvasPoint is
// written on a hit and left alone otherwise; points exactly on the canvas edge count as hits.
bool Renderer::ProjectToWorldCanvas(const engine::Canvas& canvas, engine::Vec2 screen,
                                    engine::Vec2& canvasPoint) const {
  if (canvas.renderMode != engine::RenderMode::WorldSpace) return false;
  const Mat4 canvasToWorld = LocalToWorld(canvas.gameObject()) * WorldCanvasToLocal(canvas);
  // The camera drawn last is on top, so it is asked first.
  for (auto it = impl_->views.rbegin(); it != impl_->views.rend(); ++it) {
    Vec3 hit{};
    // A miss in one camera is not final: the ray may still meet the canvas through a camera drawn
    // beneath it.
    if (!IntersectLocalXYPlane(canvasToWorld, it->ScreenRay(screen), hit)) continue;
    if (hit.x < 0.0f || hit.y < 0.0f || hit.x > canvas.size.x || hit.y > canvas.size.y) continue;
    canvasPoint = {hit.x, hit.y};
    return true;
  }
  return false;
}

// Uses the topmost camera. With no views, screen is untouched; with a projection that is not
// finite, it is written but the result is false.
bool Renderer::ProjectWorldPoint(Vec3 world, engine::Vec2& screen) const {
  if (impl_->views.empty()) return false;
  const Vec3 p = impl_->views.back().WorldToScreen(world);
  screen = {p.x, p.y};
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// The way back from ProjectToWorldCanvas, but through the topmost camera alone and without a
// bounds check, so points outside the canvas are projected as well.
bool Renderer::ProjectFromWorldCanvas(const engine::Canvas& canvas, engine::Vec2 canvasPoint,
                                      engine::Vec2& screen) const {
  if (canvas.renderMode != engine::RenderMode::WorldSpace) return false;
  const Mat4 canvasToWorld = LocalToWorld(canvas.gameObject()) * WorldCanvasToLocal(canvas);
  return ProjectWorldPoint(canvasToWorld.TransformPoint({canvasPoint.x, canvasPoint.y, 0.0f}), screen);
}

// Reads the framebuffer bound for reading at the time of the call and returns four bytes per
// pixel, top row first; a size of zero or less gives an empty result.
std::vector<unsigned char> Renderer::ReadPixels(int width, int height) const {
  if (width <= 0 || height <= 0) return {};
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  std::vector<unsigned char> bottomFirst(w * h * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
  std::vector<unsigned char> rgba(bottomFirst.size(), 0);
  for (std::size_t y = 0; y < h; ++y) {
    // GL delivers the bottom row first, so rows are reversed: with h = 3, output row 0 comes from
    // row 2 and row 2 from row 0.
    std::copy_n(&bottomFirst[(h - 1 - y) * w * 4], w * 4, &rgba[y * w * 4]);
  }
  // Screenshots are opaque whatever the window's alpha ended up as.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return rgba;
}

}  // namespace cubiklo::desktop
