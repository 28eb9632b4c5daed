/*
 * Turns UI object trees and text meshes into vertices, indices and draws. A tree is flattened into
 * a list with parents before children, each entry gets a rect, and then its image, slider and text
 * are emitted through Quad, which batches neighbours that share program, atlas and page. Draws are
 * grouped in segments; a segment can be copied out, with its numbers rebased, and appended again
 * later, while RecordInputs yields the bytes that change when a copy has gone stale. Clear starts
 * a frame, and SetScale must come before anything is added or recorded, since glyph sizes, pixel
 * snapping and edge margins depend on it.
 */
#include "desktop/render/UiGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <type_traits>

#include "desktop/render/ComponentKinds.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/localization/languages.h"

namespace cubiklo::desktop {

using engine::Color;
using engine::FillMethod;
using engine::Rect;
using engine::Vec2;

namespace {

// AddFrame casts a FrameStyle straight to a UiProgram, so each style's number must also be its
// program's. A style inserted before Knob in only one of the enums stops the build here.
static_assert(static_cast<int>(UiProgram::Knob) == static_cast<int>(FrameStyle::Knob),
              "frame programs follow the styles");

// Fixed slider colours, not taken from the element. AddSlider greys the track and the fill when
// the slider is not interactable, but the knob's own colour stays white.
constexpr Color kTrack = Color::Hex(0xE6DCCB);
constexpr Color kSliderFill = Color::Hex(0x2EA39A);
constexpr Color kKnob = Color::Hex(0xFFFFFF);
// Counted in calls of Clear. As the sweep runs on one frame in 64, an unused layout is dropped
// between 121 and 184 frames after its last use.
constexpr std::uint64_t kLayoutKeepFrames = 120;  // well below the fonts' keep time

// How far each frame style paints beyond its rect (shadows), in canvas units.
float FrameMargin(FrameStyle style) {
  // The shader can paint only inside the quad, so the quad has to grow by this much or the shadow
  // would be cut off. AddFrame adds two more pixels on each side.
  switch (style) {
    case FrameStyle::Panel:
      return 30.0f;
    case FrameStyle::Button:
      return 12.0f;
    case FrameStyle::Knob:
      return 10.0f;
    case FrameStyle::Plain:
    case FrameStyle::Bar:
      break;
  }
  return 0.0f;
}

HAlign HorizontalOf(engine::TextAnchor a) {
  switch (a) {
    case engine::TextAnchor::UpperLeft:
    case engine::TextAnchor::MiddleLeft:
    case engine::TextAnchor::LowerLeft:
      return HAlign::Left;
    case engine::TextAnchor::UpperRight:
    case engine::TextAnchor::MiddleRight:
    case engine::TextAnchor::LowerRight:
      return HAlign::Right;
    // Takes the centre column, and any value outside the enum as well.
    default:
      return HAlign::Center;
  }
}

VAlign VerticalOf(engine::TextAnchor a) {
  switch (a) {
    case engine::TextAnchor::UpperLeft:
    case engine::TextAnchor::UpperCenter:
    case engine::TextAnchor::UpperRight:
      return VAlign::Top;
    case engine::TextAnchor::LowerLeft:
    case engine::TextAnchor::LowerCenter:
    case engine::TextAnchor::LowerRight:
      return VAlign::Bottom;
    default:
      return VAlign::Middle;
  }
}

void SetColor(UiVertex& v, Color c) {
  v.r = c.r;
  v.g = c.g;
  v.b = c.b;
  v.a = c.a;
}
// The second colour is a text's outline or, for a slider's knob, the colour of the slider's fill.
void SetSecond(UiVertex& v, Color c) {
  v.r2 = c.r;
  v.g2 = c.g;
  v.b2 = c.b;
  v.a2 = c.a;
}

}  // namespace

// The order of the tests matters: a locked button ignores press and hover, and a press wins over
// the hover that usually comes with it. Alpha is kept in each case, so the visibility tests on the
// image's own alpha still hold after tinting.
Color ButtonColor(Color base, bool hovered, bool pressed, bool interactable) {
  if (!interactable) {
    // Greyed out but still a little warm, so a locked button reads as "not now".
    const float lum = 0.3f * base.r + 0.59f * base.g + 0.11f * base.b;
    // Pure red has lum 0.3, which gives a grey of about 0.56; the result is about (0.63, 0.48,
    // 0.48), so a trace of the hue is left.
    const float grey = engine::Lerp(lum, 0.78f, 0.55f);
    return {engine::Lerp(base.r, grey, 0.85f), engine::Lerp(base.g, grey, 0.85f), engine::Lerp(base.b, grey, 0.85f),
            base.a};
  }
  if (pressed) return {base.r * 0.85f, base.g * 0.85f, base.b * 0.85f, base.a};
  // Moves 14 percent of the way to white: a channel of 0.5 becomes 0.57.
  if (hovered) return Color::Lerp(base, Color{1, 1, 1, base.a}, 0.14f);
  return base;
}

// Each field is folded into the running hash with shifts of the hash so far, so order counts:
// swapping the box's width and height gives a different mix. A field added to LayoutKey that
// affects equality should be mixed in here too, or keys differing only in it will collide.
std::size_t UiGeometry::LayoutKeyHash::operator()(const LayoutKey& k) const {
  std::size_t h = std::hash<std::string>{}(k.text);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<std::uint64_t>{}(k.atlas));
  for (const float f : {k.fontSize, k.boxWidth, k.boxHeight, k.minFontSize}) mix(std::hash<float>{}(f));
  // Multiplying by four keeps the two low bits free for the flags. The align of -1 used by text
  // meshes wraps to a large number here, which is harmless for a hash.
  mix(static_cast<std::size_t>(k.align * 4 + (k.wrap ? 2 : 0) + (k.shrink ? 1 : 0)));
  return h;
}

// Only pointers are kept, so the sprite painter and the font bank must outlive this object.
UiGeometry::UiGeometry(const SpritePainter& sprites, FontBank& fonts) : sprites_(&sprites), fonts_(&fonts) {}

Language UiGeometry::CurrentLanguage() {
  // Read from the global on each call, so a language switch takes effect with the next text. A
  // number that is no language falls back to English.
  const int lang = languages::currentLanguage;
  return languages::IsLanguage(lang) ? static_cast<Language>(lang) : Language::English;
}

// Drops the frame's geometry but keeps the cached layouts, so unchanged text need not be laid out
// again. Segment numbers handed out before this call no longer mean anything.
void UiGeometry::Clear() {
  vertices_.clear();
  indices_.clear();
  draws_.clear();
  segments_.clear();
  opaque_.clear();
  ++frame_;
  if (frame_ % 64 == 0) {
    std::erase_if(layouts_, [&](const auto& entry) { return frame_ - entry.second.lastUsed > kLayoutKeepFrames; });
  }
}

// Emptying requests_ makes it hold just the atlases asked for by the segment now open, which is
// what CopySegment stores. The new segment starts at the current end of the draws with a count of
// zero, so one that never draws is still valid.
std::size_t UiGeometry::BeginSegment() {
  requests_.clear();
  segments_.push_back({draws_.size(), 0});
  return segments_.size() - 1;
}

void UiGeometry::SetScale(float pxPerUnit, bool screenSpace) {
  // The floor keeps the many divisions by pxPerUnit_ finite when the scale is zero or negative.
  pxPerUnit_ = std::max(pxPerUnit, 1e-4f);
  screenSpace_ = screenSpace;
}

// Adds one rectangle, with (u0, v0) at the corner (x0, y0) and (u1, v1) at the opposite one.
// fillRect is the area a partial fill is measured over, which may be smaller than the quad.
void UiGeometry::Quad(UiProgram program, const UiVertex& proto, float x0, float y0, float x1, float y1, float u0,
                      float v0, float u1, float v1, const Rect& fillRect, AtlasHandle atlas, int page) {
  if (segments_.empty()) BeginSegment();
  UiSegment& segment = segments_.back();
  // The last draw is considered only if this segment made it. A batch therefore never spans two
  // segments, which lets CopySegment lift whole draws.
  UiDraw* draw = segment.drawCount > 0 ? &draws_.back() : nullptr;
  // Only the latest draw may be extended, because merging with an earlier one would change the
  // paint order. Quads with programs A, B, A give three draws.
  if (draw != nullptr && (draw->program != program || draw->atlas.id != atlas.id || draw->page != page)) draw = nullptr;
  if (draw == nullptr) {
    draws_.push_back({static_cast<std::uint32_t>(indices_.size()), 0, program, atlas, page,
                      static_cast<std::uint32_t>(vertices_.size()), 0});
    ++segment.drawCount;
    draw = &draws_.back();
  }

  const auto base = static_cast<std::uint32_t>(vertices_.size());
  // An empty fill rect divides by one instead of zero.
  const float fw = fillRect.width != 0.0f ? fillRect.width : 1.0f;
  const float fh = fillRect.height != 0.0f ? fillRect.height : 1.0f;
  const float xs[4] = {x0, x1, x1, x0};
  const float ys[4] = {y0, y0, y1, y1};
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    UiVertex v = proto;
    v.x = xs[i];
    v.y = ys[i];
    v.u = us[i];
    v.v = vs[i];
    // Position across the fill rect: 0 to 1 inside it and beyond that in the margin. A button 100
    // wide at scale 1 has a margin of 14, so its quad runs from -0.14 to 1.14.
    v.fill[2] = (xs[i] - fillRect.x) / fw;
    v.fill[3] = (ys[i] - fillRect.y) / fh;
    vertices_.push_back(v);
  }
  // Two triangles sharing the diagonal from corner 0 to corner 2. Indices count from the start of
  // vertices_, not from the draw's firstVertex, so moving a segment means rebasing them.
  for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  draw->indexCount += 6;
  draw->vertexCount += 4;
}

// Lists, measures and emits in one go. The steps can also be called one by one, which lets a
// caller run RecordInputs on the elements and rects before deciding to emit them. The scratch
// vectors are members so their memory is reused.
void UiGeometry::AddTree(const engine::SceneObject& root) {
  ListElements(root, scratchElements_);
  ElementRects(scratchElements_, scratchRects_);
  AddElements(scratchElements_, scratchRects_);
}

namespace {

template <class T>
void First(const T*& slot, const engine::Component* c, std::uint32_t kinds, ComponentKind kind) {
  // The cast is unchecked: it relies on KindsOf setting a bit only for components that really are
  // a T. A slot already filled is left alone, so the first match wins.
  if (slot == nullptr && (kinds & kind) != 0) slot = static_cast<const T*>(c);
}

}  // namespace

// Walks depth first, so a parent's index is lower than its children's and the list is also the
// paint order. The entries point into the tree and are valid only while its objects and components
// stay in place.
void UiGeometry::ListElements(const engine::SceneObject& root, std::vector<UiElement>& out) {
  out.clear();
  const auto visit = [&out](const auto& self, const engine::SceneObject& object, int parent) -> void {
    // Skips the whole subtree, so no listed entry has an inactive parent inside this tree.
    if (!object.activeInHierarchy()) return;
    const int index = static_cast<int>(out.size());
    // This reference dies when the recursion below grows the vector, so the entry has to be
    // complete before the first child is visited.
    UiElement& e = out.emplace_back();
    e.object = &object;
    e.parent = parent;
    // The first live component of each kind, as GetComponent finds it.
    for (const auto& component : object.components()) {
      const engine::Component* c = component.get();
      const std::uint32_t kinds = c->Alive() ? KindsOf(*c) : 0u;
      if (kinds == 0) continue;
      First(e.rectTransform, c, kinds, kRectTransformKind);
      First(e.canvas, c, kinds, kCanvasKind);
      First(e.image, c, kinds, kImageKind);
      First(e.button, c, kinds, kButtonKind);
      First(e.slider, c, kinds, kSliderKind);
      First(e.text, c, kinds, kTextKind);
    }
    // Without a rect or canvas the object cannot draw, but its entry stays, stripped of
    // components, because its children refer to it by index.
    if (e.rectTransform == nullptr && e.canvas == nullptr)
      e = UiElement{&object, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, parent};
    // A button only tints its image and has no picture of its own.
    if (e.image == nullptr) e.button = nullptr;
    for (std::size_t i = 0; i < object.childCount(); ++i) self(self, object.child(i), index);
  };
  visit(visit, root, -1);
}

// One forward pass is enough because ListElements puts parents first, so a parent's rect is ready
// when its child asks for it.
void UiGeometry::ElementRects(const std::vector<UiElement>& elements, std::vector<Rect>& out) {
  // As RectTransform::CanvasRect: a canvas is its root rect, an element sits in its parent's
  // rect when the parent has one and in an empty one otherwise. The root may sit in a tree
  // that goes on above it, so it asks its own.
  out.assign(elements.size(), Rect{});
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const UiElement& e = elements[i];
    if (e.canvas != nullptr) {
      out[i] = e.canvas->RootRect();
    } else if (e.rectTransform == nullptr) {
      // Keeps the empty rect assigned above.
      continue;
    } else if (e.parent < 0) {
      out[i] = e.rectTransform->CanvasRect();
    } else {
      const auto parent = static_cast<std::size_t>(e.parent);
      const bool parentHasRect = elements[parent].rectTransform != nullptr;
      out[i] = e.rectTransform->ComputeRect(parentHasRect ? out[parent] : Rect{0, 0, 0, 0});
    }
  }
}

namespace {

// Appends the raw bytes of a value. Pass scalars, enums or arrays of them: padding inside a struct
// could make equal values compare as different.
template <class T>
void Put(std::vector<unsigned char>& out, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

// The length goes first so neighbouring texts cannot run together: "ab" then "c" differs from "a"
// then "bc".
void PutText(std::vector<unsigned char>& out, const std::string& text) {
  Put(out, text.size());
  out.insert(out.end(), text.begin(), text.end());
}

void PutColor(std::vector<unsigned char>& out, Color c) {
  const float channels[4] = {c.r, c.g, c.b, c.a};
  Put(out, channels);
}

}  // namespace

// Whatever the Add functions read from a component has to be written here as well. A field that is
// drawn but not recorded would leave a kept segment showing its old value.
void UiGeometry::RecordInputs(const std::vector<UiElement>& elements, const std::vector<Rect>& rects,
                              std::vector<unsigned char>& out) const {
  // Only what draws is recorded, as the Add functions decide it: a panel that is see-through
  // or empty leaves no bytes, so it may move or change while unseen without a rebuild. The
  // scale and language come first, once anything draws.
  out.clear();
  // Starts a drawn part with its element's index, so the same picture at another place in the
  // list, and thus in the paint order, counts as a change.
  const auto begin = [&](std::size_t index) {
    if (out.empty()) {
      Put(out, pxPerUnit_);
      Put(out, screenSpace_);
      Put(out, CurrentLanguage());
    }
    Put(out, index);
  };
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const UiElement& e = elements[i];
    if (e.rectTransform == nullptr && e.canvas == nullptr) continue;
    const Rect& r = rects[i];
    const float box[4] = {r.x, r.y, r.width, r.height};
    const bool area = r.width > 0.0f && r.height > 0.0f;
    // The same limits as in AddImage. Testing the untinted alpha is enough because ButtonColor
    // never alters it.
    if (e.image != nullptr && e.image->enabled() && e.image->color.a > 0.002f && area) {
      begin(i);
      Put(out, box);
      PutColor(out, e.image->color);
      PutText(out, e.image->sprite);
      Put(out, e.image->fillMethod);
      Put(out, e.image->fillAmount);
      Put(out, e.image->cornerRadius);
      if (e.button != nullptr) {
        const bool look[4] = {e.button->enabled(), e.button->hovered, e.button->pressed, e.button->interactable};
        Put(out, look);
      }
    }
    if (e.slider != nullptr && e.slider->enabled() && area) {
      begin(i);
      Put(out, box);
      const bool look[2] = {e.slider->interactable, e.slider->dragging};
      Put(out, look);
      Put(out, e.slider->value());
    }
    // There is no test for area here, unlike the image and slider: AddText also draws into an
    // empty rect, from which the glyphs may overflow.
    if (e.text != nullptr && e.text->enabled() && !e.text->text.empty() && e.text->color.a > 0.002f) {
      const engine::Text& t = *e.text;
      begin(i);
      Put(out, box);
      const bool flags[3] = {t.bold, t.wrap, t.bestFit};
      Put(out, flags);
      PutText(out, t.text);
      PutColor(out, t.color);
      PutColor(out, t.outline);
      const float sizes[2] = {t.fontSize, t.minFontSize};
      Put(out, sizes);
      Put(out, t.alignment);
    }
  }
}

// The text mesh's place in the world is not recorded, as AddTextMesh lays glyphs around the mesh's
// own origin. Text that would not draw leaves no bytes.
void UiGeometry::RecordInputs(const engine::TextMesh& text, std::vector<unsigned char>& out) const {
  out.clear();
  if (text.text.empty() || text.color.a <= 0.002f || text.characterSize <= 0.0f) return;
  Put(out, pxPerUnit_);
  Put(out, screenSpace_);
  Put(out, CurrentLanguage());
  PutText(out, text.text);
  PutColor(out, text.color);
  Put(out, text.characterSize);
}

void UiGeometry::AddElements(const std::vector<UiElement>& elements, const std::vector<Rect>& rects) {
  for (std::size_t i = 0; i < elements.size(); ++i) AddElement(elements[i], rects[i]);
}

// The order is the stacking within one element: image at the back, then slider, then text.
// Children come later in the list and so cover all three.
void UiGeometry::AddElement(const UiElement& e, const Rect& rect) {
  if (e.rectTransform == nullptr && e.canvas == nullptr) return;
  if (e.image != nullptr && e.image->enabled()) AddImage(*e.image, rect, e.button);
  if (e.slider != nullptr && e.slider->enabled()) AddSlider(*e.slider, rect);
  if (e.text != nullptr && e.text->enabled()) AddText(*e.text, rect);
}

void UiGeometry::CopySegment(std::size_t segment, UiSegmentCopy& out) const {
  // Throws std::out_of_range for a segment number that does not exist.
  const UiSegment& s = segments_.at(segment);
  out.vertices.clear();
  out.indices.clear();
  out.draws.clear();
  out.opaque.clear();
  // These are the requests of the segment opened last, so a segment has to be copied before the
  // next one begins, or the copy gets another segment's atlases.
  out.atlases = requests_;
  if (s.drawCount > 0) {
    const UiDraw& first = draws_[s.firstDraw];
    const UiDraw& last = draws_[s.firstDraw + s.drawCount - 1];
    // A segment's draws, vertices and indices each lie in one unbroken run, so its first and last
    // draw mark the whole range.
    const std::uint32_t vertexBase = first.firstVertex;
    const std::uint32_t indexBase = first.firstIndex;
    out.vertices.assign(vertices_.begin() + vertexBase, vertices_.begin() + last.firstVertex + last.vertexCount);
    out.indices.reserve(last.firstIndex + last.indexCount - indexBase);
    for (std::uint32_t i = indexBase; i < last.firstIndex + last.indexCount; ++i) {
      // Makes the copy independent of where it was built: with a vertexBase of 40, index 42
      // becomes 2.
      out.indices.push_back(indices_[i] - vertexBase);
    }
    for (std::size_t d = s.firstDraw; d < s.firstDraw + s.drawCount; ++d) {
      UiDraw draw = draws_[d];
      draw.firstIndex -= indexBase;
      draw.firstVertex -= vertexBase;
      out.draws.push_back(draw);
    }
  }
  for (const UiOpaqueRect& o : opaque_) {
    if (o.segment == segment) out.opaque.push_back(o.rect);
  }
}

// The reverse of CopySegment: opens a segment of its own and shifts the copy's numbers to the
// current ends. With 100 vertices already present, index 2 becomes 102.
std::size_t UiGeometry::AppendSegment(const UiSegmentCopy& copy) {
  const std::size_t segment = BeginSegment();
  const auto vertexBase = static_cast<std::uint32_t>(vertices_.size());
  const auto indexBase = static_cast<std::uint32_t>(indices_.size());
  vertices_.insert(vertices_.end(), copy.vertices.begin(), copy.vertices.end());
  for (const std::uint32_t i : copy.indices) indices_.push_back(i + vertexBase);
  for (UiDraw draw : copy.draws) {
    draw.firstIndex += indexBase;
    draw.firstVertex += vertexBase;
    draws_.push_back(draw);
  }
  // Set by hand because the draws were pushed without going through Quad, which normally counts
  // them.
  segments_.back().drawCount = copy.draws.size();
  for (const Rect& r : copy.opaque) opaque_.push_back({segment, r});
  // Has to follow BeginSegment, which empties requests_. With the requests restored, the appended
  // segment can itself be copied again.
  requests_ = copy.atlases;
  return segment;
}

// Asks the font bank again for each atlas a copy uses and tells whether all ids are unchanged. On
// false, the copy's draws refer to outdated atlases and the segment must be built anew.
bool UiGeometry::Reacquire(const UiSegmentCopy& copy) {
  bool same = true;
  for (const UiAtlasRequest& r : copy.atlases) {
    AtlasHandle atlas = fonts_->Atlas(r.lang, r.pixelSize, r.exact);
    if (r.grown) atlas = fonts_->Grown(atlas, r.boldTexels, r.outerTexels, r.spacing, r.margin);
    // Mismatches do not end the loop, so the remaining atlases are still asked for.
    same = same && atlas.id == r.id;
  }
  return same;
}

AtlasHandle UiGeometry::GrownFor(const AtlasHandle& atlas, float boldTexels, float outerTexels, float spacing,
                                 int margin) {
  const AtlasHandle grown = fonts_->Grown(atlas, boldTexels, outerTexels, spacing, margin);
  // Kept segments ask for their grown strokes again as for their atlas (see Reacquire).
  const auto source = std::find_if(requests_.begin(), requests_.end(),
                                   [&](const UiAtlasRequest& r) { return !r.grown && r.id == atlas.id; });
  // Nothing is noted if the font bank returned no strokes or the source atlas was not requested in
  // this segment. The source request is copied before the push, which may move the vector's
  // memory.
  if (grown && source != requests_.end()) {
    UiAtlasRequest request = *source;
    request.id = grown.id;
    request.grown = true;
    request.boldTexels = boldTexels;
    request.outerTexels = outerTexels;
    request.spacing = spacing;
    request.margin = margin;
    requests_.push_back(request);
  }
  return grown;
}

// Atlases for text must be fetched through here so that the segment's copy knows them. The request
// is noted even when the handle is empty, so Reacquire can notice a different id later.
AtlasHandle UiGeometry::AtlasFor(Language lang, float pixelSize, bool exact) {
  const AtlasHandle atlas = fonts_->Atlas(lang, pixelSize, exact);
  requests_.push_back({lang, pixelSize, exact, atlas.id});
  return atlas;
}

void UiGeometry::AddImage(const engine::Image& image, const Rect& rect, const engine::Button* button) {
  Color color = image.color;
  // A disabled button leaves the image in its plain colour; a button that is enabled but not
  // interactable greys it.
  const bool live = button != nullptr && button->enabled();
  if (live) color = ButtonColor(color, button->hovered, button->pressed, button->interactable);
  if (color.a <= 0.002f || rect.width <= 0.0f || rect.height <= 0.0f) return;
  const SpriteInfo info = sprites_->Find(image.sprite);
  if (info.icon) {
    AddIcon(rect, info, color, image.fillMethod, image.fillAmount);
    return;
  }
  color = {color.r * info.paint.r, color.g * info.paint.g, color.b * info.paint.b, color.a * info.paint.a};
  // No corner can be rounder than half the shorter side. A panel of 200 by 50 with a corner radius
  // of 20 asks for 30 and gets 25.
  const float halfMin = 0.5f * std::min(rect.width, rect.height);
  float radius = image.cornerRadius;
  switch (info.frame) {
    case FrameStyle::Panel:
      radius = image.cornerRadius * 1.5f;
      break;
    case FrameStyle::Button:
    case FrameStyle::Bar:
    case FrameStyle::Knob:
      radius = halfMin;
      break;
    case FrameStyle::Plain:
      break;
  }
  // A locked button does not sink when pressed.
  const bool pressed = live && button->pressed && button->interactable;
  AddFrame(rect, info.frame, color, std::min(radius, halfMin), image.fillMethod, image.fillAmount, pressed);
}

void UiGeometry::AddFrame(const Rect& rect, FrameStyle style, Color color, float radius, FillMethod fill, float amount,
                          bool pressed, Color second) {
  if (fill != FillMethod::None && amount <= 0.0f) return;
  // A solid panel's inside, clear of its rounded corners and soft edge, hides what is under it.
  if (screenSpace_ && style == FrameStyle::Panel && fill == FillMethod::None && color.a >= 0.999f &&
      !segments_.empty()) {
    // Keeps the corners and four pixels of edge out of the opaque part. A panel of 200 by 100 with
    // radius 30 at scale 2 has an inset of 32, which leaves 136 by 36.
    const float inset = std::max(0.0f, radius) + 4.0f / pxPerUnit_;
    if (rect.width > 2.0f * inset && rect.height > 2.0f * inset) {
      // The check for an open segment above matters here: with none, size() - 1 would wrap around.
      opaque_.push_back({segments_.size() - 1,
                         {rect.x + inset, rect.y + inset, rect.width - 2.0f * inset, rect.height - 2.0f * inset}});
    }
  }
  const float halfW = rect.width * 0.5f;
  const float halfH = rect.height * 0.5f;
  // The shadow is in canvas units, the extra two are screen pixels, hence the division.
  const float margin = FrameMargin(style) + 2.0f / pxPerUnit_;
  // Nine percent of the height, kept between 3 and 8 units: 5.4 for a button 60 high, 3 for one 20
  // high and 8 for one 100 high.
  const float lip = style == FrameStyle::Button ? std::clamp(rect.height * 0.09f, 3.0f, 8.0f) : 0.0f;
  UiVertex proto;
  SetColor(proto, color);
  SetSecond(proto, second);
  proto.p0[0] = static_cast<float>(UiMode::Frame);
  proto.p0[1] = halfW;
  proto.p0[2] = halfH;
  proto.p0[3] = std::max(0.0f, radius);
  proto.p1[0] = static_cast<float>(style);
  proto.p1[1] = lip;
  proto.p1[2] = pressed ? 1.0f : 0.0f;
  proto.fill[0] = static_cast<float>(fill);
  proto.fill[1] = fill == FillMethod::None ? 1.0f : engine::Clamp01(amount);
  // The uv holds canvas units measured from the rect's centre, matching the half size and radius
  // above. The fill is measured over the bare rect, so the margin does not shift where a partial
  // fill ends.
  Quad(static_cast<UiProgram>(style), proto, rect.x - margin, rect.y - margin, rect.x + rect.width + margin,
       rect.y + rect.height + margin, -halfW - margin, -halfH - margin, halfW + margin, halfH + margin, rect);
}

void UiGeometry::AddIcon(const Rect& rect, const SpriteInfo& icon, Color color, FillMethod fill, float amount) {
  if (fill != FillMethod::None && amount <= 0.0f) return;
  const float side = std::min(rect.width, rect.height);
  const Vec2 c = rect.Center();
  // A rect of 120 by 40 gives a square of 40 with 40 units free on either side. A partial fill is
  // measured over this square, not the wider rect.
  const Rect square{c.x - side * 0.5f, c.y - side * 0.5f, side, side};
  UiVertex proto;
  SetColor(proto, color);
  proto.p0[0] = static_cast<float>(UiMode::Icon);
  proto.p0[1] = static_cast<float>(icon.firstLayer);
  proto.p0[2] = static_cast<float>(icon.layerCount);
  proto.fill[0] = static_cast<float>(fill);
  proto.fill[1] = fill == FillMethod::None ? 1.0f : engine::Clamp01(amount);
  // The uv spans the unit box the icon layers are defined in, with y up.
  Quad(UiProgram::Icon, proto, square.x, square.y, square.x + side, square.y + side, -1, -1, 1, 1, square);
}

void UiGeometry::AddSlider(const engine::Slider& slider, const Rect& rect) {
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  const bool on = slider.interactable;
  const Color track = on ? kTrack : ButtonColor(kTrack, false, false, false);
  const Color fill = on ? kSliderFill : ButtonColor(kSliderFill, false, false, false);
  // About a third of the height but at least 6 units: 10.2 for a slider 30 high, 6 for one 10
  // high.
  const float trackHeight = std::max(6.0f, rect.height * 0.34f);
  const Vec2 c = rect.Center();
  const Rect trackRect{rect.x, c.y - trackHeight * 0.5f, rect.width, trackHeight};
  AddFrame(trackRect, FrameStyle::Bar, track, trackHeight * 0.5f, FillMethod::None, 1.0f, false);
  // The knob sits where the pointer sets the value, so dragging feels attached.
  const float knobX = rect.x + rect.width * engine::Clamp01(slider.value());
  if (slider.value() > 0.0f) {
    // Uses the full track rect with a partial fill, so the coloured part is cut off at the value
    // and its rounded left end matches the track's.
    AddFrame(trackRect, FrameStyle::Bar, fill, trackHeight * 0.5f, FillMethod::Horizontal, slider.value(), false);
  }
  const float knob = rect.height * 0.9f;
  // The knob's centre reaches the very ends of the rect, so at 0 or 1 half of it hangs over the
  // side.
  const Rect knobRect{knobX - knob * 0.5f, c.y - knob * 0.5f, knob, knob};
  AddFrame(knobRect, FrameStyle::Knob, kKnob, knob * 0.5f, FillMethod::None, 1.0f, slider.dragging, fill);
}

// Lays a text out once and reuses the result while its key is the same. An option that changes the
// layout must be part of the key: align stands for both alignments, and the wrap flag is enough
// for maxWidth because AddText sets it to the box width. Use the returned reference soon, as Clear
// may drop its entry.
const TextLayoutResult& UiGeometry::Layout(std::string_view text, const LayoutOptions& o, AtlasHandle atlas,
                                           int align) {
  LayoutKey key{std::string(text), atlas.id, o.fontSize,        o.boxWidth,   o.boxHeight,
                o.minFontSize,     align,    o.maxWidth > 0.0f, o.shrinkToFit};
  auto [it, added] = layouts_.try_emplace(std::move(key));
  if (added) it->second.result = LayoutText(text, o, *atlas.atlas);
  it->second.lastUsed = frame_;
  return it->second.result;
}

void UiGeometry::AddText(const engine::Text& text, const Rect& rect) {
  if (text.text.empty() || text.color.a <= 0.002f) return;
  const Language lang = CurrentLanguage();
  // Layout works in pixels; EmitGlyphs turns the result back into canvas units.
  const float px = text.fontSize * pxPerUnit_;
  AtlasHandle atlas = AtlasFor(lang, px, screenSpace_);
  if (!atlas) return;

  LayoutOptions o;
  o.fontSize = px;
  // Zero means no wrapping.
  o.maxWidth = text.wrap ? rect.width * pxPerUnit_ : 0.0f;
  o.hAlign = HorizontalOf(text.alignment);
  o.vAlign = VerticalOf(text.alignment);
  o.boxWidth = rect.width * pxPerUnit_;
  o.boxHeight = rect.height * pxPerUnit_;
  o.shrinkToFit = text.bestFit;
  // A minimum above the text's own size is lowered to it, so shrinking never enlarges.
  o.minFontSize = std::min(text.minFontSize, text.fontSize) * pxPerUnit_;
  const int align = static_cast<int>(text.alignment);
  const TextLayoutResult* layout = &Layout(text.text, o, atlas, align);

  // A text that had to shrink a lot looks better from glyphs made at its own size.
  if (layout->fontSize < static_cast<float>(atlas.atlas->PixelSize()) * 0.8f) {
    const AtlasHandle smaller = AtlasFor(lang, layout->fontSize, screenSpace_);
    if (smaller && smaller.id != atlas.id) {
      // The size already found is fixed and shrinking switched off, so the new atlas cannot lead
      // to another size. This must be read before layout is pointed at the second result.
      o.fontSize = layout->fontSize;
      o.shrinkToFit = false;
      atlas = smaller;
      layout = &Layout(text.text, o, atlas, align);
    }
  }

  // The top left corner, since glyph positions run downwards from it.
  Vec2 origin{rect.x, rect.y + rect.height};
  if (screenSpace_) {
    // Snaps to whole pixels: at scale 2, 10.3 units is 20.6 pixels, rounds to 21 and becomes 10.5
    // units.
    origin = {std::round(origin.x * pxPerUnit_) / pxPerUnit_, std::round(origin.y * pxPerUnit_) / pxPerUnit_};
  }
  // Both strokes grow with the text but have a floor, which takes over below 15 pixels for bold
  // and 12.5 for the outline. At 40 pixels they are 1.2 and 3.2.
  const float boldPx = text.bold ? std::max(0.45f, 0.03f * layout->fontSize) : 0.0f;
  const float outlinePx = text.outline.a > 0.0f ? std::max(1.0f, 0.08f * layout->fontSize) : 0.0f;
  EmitGlyphs(*layout, atlas, origin, 1.0f / pxPerUnit_, text.color, text.outline, boldPx, outlinePx);
}

void UiGeometry::AddTextMesh(const engine::TextMesh& text) {
  if (text.text.empty() || text.color.a <= 0.002f || text.characterSize <= 0.0f) return;
  const float px = text.characterSize * pxPerUnit_;
  const AtlasHandle atlas = AtlasFor(CurrentLanguage(), px, false);
  if (!atlas) return;
  LayoutOptions o;
  o.fontSize = px;
  o.hAlign = HAlign::Center;
  // The align of -1 keeps these layouts apart from those of UI texts, whose align is an anchor's
  // number.
  const TextLayoutResult& layout = Layout(text.text, o, atlas, -1);
  const float unitsPerPx = 1.0f / pxPerUnit_;
  // Puts the middle of the text block on the mesh's own origin.
  const Vec2 origin{-layout.width * 0.5f * unitsPerPx, layout.height * 0.5f * unitsPerPx};
  EmitGlyphs(layout, atlas, origin, unitsPerPx, text.color, {0, 0, 0, 0}, 0.0f, 0.0f);
}

void UiGeometry::EmitGlyphs(const TextLayoutResult& layout, AtlasHandle atlas, Vec2 origin, float unitsPerPx,
                            Color color, Color outline, float boldPx, float outlinePx) {
  // Converts layout pixels to atlas texels: glyphs made at 48 and shown at 24 have 2 texels a
  // pixel.
  const float texelsPerPx =
      layout.fontSize > 0.0f ? static_cast<float>(atlas.atlas->PixelSize()) / layout.fontSize : 1.0f;
  // How far each quad reaches beyond its glyph, in pixels, with 0.75 to spare when there is a
  // stroke. Bold 1.2 with outline 3.2 gives 5.15; plain text gives 0 and so takes the simpler
  // program.
  const float grow = boldPx + outlinePx + (boldPx + outlinePx > 0.0f ? 0.75f : 0.0f);
  UiVertex proto;
  SetColor(proto, color);
  SetSecond(proto, outline);
  proto.p0[0] = static_cast<float>(UiMode::Text);
  proto.p0[1] = boldPx * texelsPerPx;
  proto.p0[2] = (boldPx + outlinePx) * texelsPerPx;
  const UiProgram program = grow > 0.0f ? UiProgram::TextEffects : UiProgram::Text;
  // Bold and outlined glyphs are drawn from their strokes grown beforehand, one stored texel
  // a pixel, with room for the quad's overhang and the reach of a bilinear sample.
  const int margin = static_cast<int>(std::ceil(grow + 1.5f)) + 1;
  AtlasHandle grown;
  if (program == UiProgram::TextEffects) {
    grown = GrownFor(atlas, proto.p0[1], proto.p0[2], texelsPerPx, margin);
    if (!grown) return;
  }
  for (const PlacedGlyph& g : layout.glyphs) {
    const auto& page = atlas.atlas->Page(static_cast<std::size_t>(g.page));
    // Taken for each glyph, as its page decides the texel size.
    const float texel = 1.0f / static_cast<float>(page.size);
    proto.p0[3] = texel;
    // Clamp samples to the glyph and its empty border so wide strokes never read a neighbour.
    proto.p1[0] = g.u0 - 0.5f * texel;
    proto.p1[1] = g.v0 - 0.5f * texel;
    proto.p1[2] = g.u1 + 0.5f * texel;
    proto.p1[3] = g.v1 + 0.5f * texel;
    float gx = g.x;
    float gy = g.y;
    if (screenSpace_) {
      // The origin is already on a whole pixel on screen, so rounding the offset puts the glyph on
      // one too.
      gx = std::round(gx);
      gy = std::round(gy);
    }
    // The uv widens by the same distance as the quad, so the overhang does not stretch the glyph.
    const float du = grow * texelsPerPx * texel;
    const float x0 = origin.x + (gx - grow) * unitsPerPx;
    const float x1 = origin.x + (gx + g.w + grow) * unitsPerPx;
    const float yTop = origin.y - (gy - grow) * unitsPerPx;
    // Layout y runs down and canvas y runs up, so the glyph's lower edge pairs with v1 in the
    // quads below.
    const float yBottom = origin.y - (gy + g.h + grow) * unitsPerPx;
    if (program == UiProgram::TextEffects) {
      EmitGrown(proto, grown, page, g, du, {x0, yBottom, x1, yTop});
      continue;
    }
    Quad(program, proto, x0, yBottom, x1, yTop, g.u0 - du, g.v1 + du, g.u1 + du, g.v0 - du, Rect{x0, yBottom, 1, 1},
         atlas, g.page);
  }
}

void UiGeometry::EmitGrown(const UiVertex& proto, const AtlasHandle& grown, const AtlasPage& source,
                           const PlacedGlyph& g, float du, const std::array<float, 4>& quad) {
  // The unchecked cast holds only for a handle that came from Grown, as in EmitGlyphs.
  auto& glyphs = static_cast<GrownGlyphs&>(*grown.pages);
  const float size = static_cast<float>(source.size);
  // Recovers the glyph's whole texel rect from its uv. Rounding is needed because the product may
  // land just under the integer, and truncating would then be one texel off.
  const int x = static_cast<int>(std::lround(g.u0 * size));
  const int y = static_cast<int>(std::lround(g.v0 * size));
  const AtlasRect rect{x, y, static_cast<int>(std::lround(g.u1 * size)) - x,
                       static_cast<int>(std::lround(g.v1 * size)) - y};
  const GrownGlyphs::Placement at = glyphs.Get(source, g.page, rect);
  const auto& page = glyphs.Page(static_cast<std::size_t>(at.page));
  const float side = static_cast<float>(page.size);
  // The same point of the glyph in the grown page: source texels from the glyph's corner,
  // in stored texels, from the slot's corner.
  const float spacing = glyphs.spacing();
  const auto margin = static_cast<float>(glyphs.margin());
  auto u = [&](float sourceU) {
    // With a source size of 512, x = 100, spacing 2, margin 8 and a slot at 40 in a page of 256,
    // texel 104 maps to (4 / 2 + 8 + 40) / 256 = 50 / 256.
    return ((sourceU * size - static_cast<float>(x)) / spacing + margin + static_cast<float>(at.x)) / side;
  };
  auto v = [&](float sourceV) {
    return ((sourceV * size - static_cast<float>(y)) / spacing + margin + static_cast<float>(at.y)) / side;
  };
  // Batches by the grown strokes and their page, not by the source atlas, so glyphs from different
  // source pages can share a draw.
  Quad(UiProgram::TextEffects, proto, quad[0], quad[1], quad[2], quad[3], u(g.u0 - du), v(g.v1 + du), u(g.u1 + du),
       v(g.v0 - du), Rect{quad[0], quad[1], 1, 1}, grown, at.page);
}

}  // namespace cubiklo::desktop
