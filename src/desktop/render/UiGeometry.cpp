#include "desktop/render/UiGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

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

static_assert(static_cast<int>(UiProgram::Knob) == static_cast<int>(FrameStyle::Knob),
              "frame programs follow the styles");

constexpr Color kTrack = Color::Hex(0xE6DCCB);
constexpr Color kSliderFill = Color::Hex(0x2EA39A);
constexpr Color kKnob = Color::Hex(0xFFFFFF);
constexpr std::uint64_t kLayoutKeepFrames = 120;  // well below the fonts' keep time

// How far each frame style paints beyond its rect (shadows), in canvas units.
float FrameMargin(FrameStyle style) {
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
void SetSecond(UiVertex& v, Color c) {
  v.r2 = c.r;
  v.g2 = c.g;
  v.b2 = c.b;
  v.a2 = c.a;
}

}  // namespace

Color ButtonColor(Color base, bool hovered, bool pressed, bool interactable) {
  if (!interactable) {
    // Greyed out but still a little warm, so a locked button reads as "not now".
    const float lum = 0.3f * base.r + 0.59f * base.g + 0.11f * base.b;
    const float grey = engine::Lerp(lum, 0.78f, 0.55f);
    return {engine::Lerp(base.r, grey, 0.85f), engine::Lerp(base.g, grey, 0.85f), engine::Lerp(base.b, grey, 0.85f),
            base.a};
  }
  if (pressed) return {base.r * 0.85f, base.g * 0.85f, base.b * 0.85f, base.a};
  if (hovered) return Color::Lerp(base, Color{1, 1, 1, base.a}, 0.14f);
  return base;
}

std::size_t UiGeometry::LayoutKeyHash::operator()(const LayoutKey& k) const {
  std::size_t h = std::hash<std::string>{}(k.text);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<std::uint64_t>{}(k.atlas));
  for (const float f : {k.fontSize, k.boxWidth, k.boxHeight, k.minFontSize}) mix(std::hash<float>{}(f));
  mix(static_cast<std::size_t>(k.align * 4 + (k.wrap ? 2 : 0) + (k.shrink ? 1 : 0)));
  return h;
}

UiGeometry::UiGeometry(const SpritePainter& sprites, FontBank& fonts) : sprites_(&sprites), fonts_(&fonts) {}

Language UiGeometry::CurrentLanguage() {
  const int lang = languages::currentLanguage;
  return languages::IsLanguage(lang) ? static_cast<Language>(lang) : Language::English;
}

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

std::size_t UiGeometry::BeginSegment() {
  segments_.push_back({draws_.size(), 0});
  return segments_.size() - 1;
}

void UiGeometry::SetScale(float pxPerUnit, bool screenSpace) {
  pxPerUnit_ = std::max(pxPerUnit, 1e-4f);
  screenSpace_ = screenSpace;
}

void UiGeometry::Quad(UiProgram program, const UiVertex& proto, float x0, float y0, float x1, float y1, float u0,
                      float v0, float u1, float v1, const Rect& fillRect, AtlasHandle atlas, int page) {
  if (segments_.empty()) BeginSegment();
  UiSegment& segment = segments_.back();
  UiDraw* draw = segment.drawCount > 0 ? &draws_.back() : nullptr;
  if (draw != nullptr && (draw->program != program || draw->atlas.id != atlas.id || draw->page != page)) draw = nullptr;
  if (draw == nullptr) {
    draws_.push_back({static_cast<std::uint32_t>(indices_.size()), 0, program, atlas, page,
                      static_cast<std::uint32_t>(vertices_.size()), 0});
    ++segment.drawCount;
    draw = &draws_.back();
  }

  const auto base = static_cast<std::uint32_t>(vertices_.size());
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
    v.fill[2] = (xs[i] - fillRect.x) / fw;
    v.fill[3] = (ys[i] - fillRect.y) / fh;
    vertices_.push_back(v);
  }
  for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  draw->indexCount += 6;
  draw->vertexCount += 4;
}

void UiGeometry::AddTree(const engine::SceneObject& root) { AddObject(root); }

void UiGeometry::AddObject(const engine::SceneObject& object) {
  if (!object.activeInHierarchy()) return;
  const auto* rectTransform = object.GetComponent<engine::RectTransform>();
  const auto* canvas = object.GetComponent<engine::Canvas>();
  if (rectTransform != nullptr || canvas != nullptr) {
    const Rect rect = canvas != nullptr ? canvas->RootRect() : rectTransform->CanvasRect();
    if (const auto* image = object.GetComponent<engine::Image>(); image != nullptr && image->enabled()) {
      AddImage(*image, rect, object.GetComponent<engine::Button>());
    }
    if (const auto* slider = object.GetComponent<engine::Slider>(); slider != nullptr && slider->enabled()) {
      AddSlider(*slider, rect);
    }
    if (const auto* text = object.GetComponent<engine::Text>(); text != nullptr && text->enabled()) {
      AddText(*text, rect);
    }
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) AddObject(object.child(i));
}

void UiGeometry::AddImage(const engine::Image& image, const Rect& rect, const engine::Button* button) {
  Color color = image.color;
  const bool live = button != nullptr && button->enabled();
  if (live) color = ButtonColor(color, button->hovered, button->pressed, button->interactable);
  if (color.a <= 0.002f || rect.width <= 0.0f || rect.height <= 0.0f) return;
  const SpriteInfo info = sprites_->Find(image.sprite);
  if (info.icon) {
    AddIcon(rect, info, color, image.fillMethod, image.fillAmount);
    return;
  }
  color = {color.r * info.paint.r, color.g * info.paint.g, color.b * info.paint.b, color.a * info.paint.a};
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
  const bool pressed = live && button->pressed && button->interactable;
  AddFrame(rect, info.frame, color, std::min(radius, halfMin), image.fillMethod, image.fillAmount, pressed);
}

void UiGeometry::AddFrame(const Rect& rect, FrameStyle style, Color color, float radius, FillMethod fill, float amount,
                          bool pressed, Color second) {
  if (fill != FillMethod::None && amount <= 0.0f) return;
  // A solid panel's inside, clear of its rounded corners and soft edge, hides what is under it.
  if (screenSpace_ && style == FrameStyle::Panel && fill == FillMethod::None && color.a >= 0.999f &&
      !segments_.empty()) {
    const float inset = std::max(0.0f, radius) + 4.0f / pxPerUnit_;
    if (rect.width > 2.0f * inset && rect.height > 2.0f * inset) {
      opaque_.push_back({segments_.size() - 1,
                         {rect.x + inset, rect.y + inset, rect.width - 2.0f * inset, rect.height - 2.0f * inset}});
    }
  }
  const float halfW = rect.width * 0.5f;
  const float halfH = rect.height * 0.5f;
  const float margin = FrameMargin(style) + 2.0f / pxPerUnit_;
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
  Quad(static_cast<UiProgram>(style), proto, rect.x - margin, rect.y - margin, rect.x + rect.width + margin,
       rect.y + rect.height + margin, -halfW - margin, -halfH - margin, halfW + margin, halfH + margin, rect);
}

void UiGeometry::AddIcon(const Rect& rect, const SpriteInfo& icon, Color color, FillMethod fill, float amount) {
  if (fill != FillMethod::None && amount <= 0.0f) return;
  const float side = std::min(rect.width, rect.height);
  const Vec2 c = rect.Center();
  const Rect square{c.x - side * 0.5f, c.y - side * 0.5f, side, side};
  UiVertex proto;
  SetColor(proto, color);
  proto.p0[0] = static_cast<float>(UiMode::Icon);
  proto.p0[1] = static_cast<float>(icon.firstLayer);
  proto.p0[2] = static_cast<float>(icon.layerCount);
  proto.fill[0] = static_cast<float>(fill);
  proto.fill[1] = fill == FillMethod::None ? 1.0f : engine::Clamp01(amount);
  Quad(UiProgram::Icon, proto, square.x, square.y, square.x + side, square.y + side, -1, -1, 1, 1, square);
}

void UiGeometry::AddSlider(const engine::Slider& slider, const Rect& rect) {
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  const bool on = slider.interactable;
  const Color track = on ? kTrack : ButtonColor(kTrack, false, false, false);
  const Color fill = on ? kSliderFill : ButtonColor(kSliderFill, false, false, false);
  const float trackHeight = std::max(6.0f, rect.height * 0.34f);
  const Vec2 c = rect.Center();
  const Rect trackRect{rect.x, c.y - trackHeight * 0.5f, rect.width, trackHeight};
  AddFrame(trackRect, FrameStyle::Bar, track, trackHeight * 0.5f, FillMethod::None, 1.0f, false);
  // The knob sits where the pointer sets the value, so dragging feels attached.
  const float knobX = rect.x + rect.width * engine::Clamp01(slider.value());
  if (slider.value() > 0.0f) {
    AddFrame(trackRect, FrameStyle::Bar, fill, trackHeight * 0.5f, FillMethod::Horizontal, slider.value(), false);
  }
  const float knob = rect.height * 0.9f;
  const Rect knobRect{knobX - knob * 0.5f, c.y - knob * 0.5f, knob, knob};
  AddFrame(knobRect, FrameStyle::Knob, kKnob, knob * 0.5f, FillMethod::None, 1.0f, slider.dragging, fill);
}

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
  const float px = text.fontSize * pxPerUnit_;
  AtlasHandle atlas = fonts_->Atlas(lang, px, screenSpace_);
  if (!atlas) return;

  LayoutOptions o;
  o.fontSize = px;
  o.maxWidth = text.wrap ? rect.width * pxPerUnit_ : 0.0f;
  o.hAlign = HorizontalOf(text.alignment);
  o.vAlign = VerticalOf(text.alignment);
  o.boxWidth = rect.width * pxPerUnit_;
  o.boxHeight = rect.height * pxPerUnit_;
  o.shrinkToFit = text.bestFit;
  o.minFontSize = std::min(text.minFontSize, text.fontSize) * pxPerUnit_;
  const int align = static_cast<int>(text.alignment);
  const TextLayoutResult* layout = &Layout(text.text, o, atlas, align);

  // A text that had to shrink a lot looks better from glyphs made at its own size.
  if (layout->fontSize < static_cast<float>(atlas.atlas->PixelSize()) * 0.8f) {
    const AtlasHandle smaller = fonts_->Atlas(lang, layout->fontSize, screenSpace_);
    if (smaller && smaller.id != atlas.id) {
      o.fontSize = layout->fontSize;
      o.shrinkToFit = false;
      atlas = smaller;
      layout = &Layout(text.text, o, atlas, align);
    }
  }

  Vec2 origin{rect.x, rect.y + rect.height};
  if (screenSpace_) {
    origin = {std::round(origin.x * pxPerUnit_) / pxPerUnit_, std::round(origin.y * pxPerUnit_) / pxPerUnit_};
  }
  const float boldPx = text.bold ? std::max(0.45f, 0.03f * layout->fontSize) : 0.0f;
  const float outlinePx = text.outline.a > 0.0f ? std::max(1.0f, 0.08f * layout->fontSize) : 0.0f;
  EmitGlyphs(*layout, atlas, origin, 1.0f / pxPerUnit_, text.color, text.outline, boldPx, outlinePx);
}

void UiGeometry::AddTextMesh(const engine::TextMesh& text) {
  if (text.text.empty() || text.color.a <= 0.002f || text.characterSize <= 0.0f) return;
  const float px = text.characterSize * pxPerUnit_;
  const AtlasHandle atlas = fonts_->Atlas(CurrentLanguage(), px, false);
  if (!atlas) return;
  LayoutOptions o;
  o.fontSize = px;
  o.hAlign = HAlign::Center;
  const TextLayoutResult& layout = Layout(text.text, o, atlas, -1);
  const float unitsPerPx = 1.0f / pxPerUnit_;
  const Vec2 origin{-layout.width * 0.5f * unitsPerPx, layout.height * 0.5f * unitsPerPx};
  EmitGlyphs(layout, atlas, origin, unitsPerPx, text.color, {0, 0, 0, 0}, 0.0f, 0.0f);
}

void UiGeometry::EmitGlyphs(const TextLayoutResult& layout, AtlasHandle atlas, Vec2 origin, float unitsPerPx,
                            Color color, Color outline, float boldPx, float outlinePx) {
  const float texelsPerPx =
      layout.fontSize > 0.0f ? static_cast<float>(atlas.atlas->PixelSize()) / layout.fontSize : 1.0f;
  const float grow = boldPx + outlinePx + (boldPx + outlinePx > 0.0f ? 0.75f : 0.0f);
  UiVertex proto;
  SetColor(proto, color);
  SetSecond(proto, outline);
  proto.p0[0] = static_cast<float>(UiMode::Text);
  proto.p0[1] = boldPx * texelsPerPx;
  proto.p0[2] = (boldPx + outlinePx) * texelsPerPx;
  const UiProgram program = grow > 0.0f ? UiProgram::TextEffects : UiProgram::Text;
  // Bold and outlined glyphs are drawn from their strokes grown beforehand, with room for and the reach of a bilinear
  // sample. the quad's overhang and the reach of a bilinear sample, one stored texel a pixel.
  const int margin = static_cast<int>(std::ceil(grow + 1.5f)) + 1;
  const AtlasHandle grown = program == UiProgram::TextEffects
                                ? fonts_->Grown(atlas, proto.p0[1], proto.p0[2], texelsPerPx, margin)
                                : AtlasHandle{};
  if (program == UiProgram::TextEffects && !grown) return;
  for (const PlacedGlyph& g : layout.glyphs) {
    const auto& page = atlas.atlas->Page(static_cast<std::size_t>(g.page));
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
      gx = std::round(gx);
      gy = std::round(gy);
    }
    const float du = grow * texelsPerPx * texel;
    const float x0 = origin.x + (gx - grow) * unitsPerPx;
    const float x1 = origin.x + (gx + g.w + grow) * unitsPerPx;
    const float yTop = origin.y - (gy - grow) * unitsPerPx;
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
  auto& glyphs = static_cast<GrownGlyphs&>(*grown.pages);
  const float size = static_cast<float>(source.size);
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
    return ((sourceU * size - static_cast<float>(x)) / spacing + margin + static_cast<float>(at.x)) / side;
  };
  auto v = [&](float sourceV) {
    return ((sourceV * size - static_cast<float>(y)) / spacing + margin + static_cast<float>(at.y)) / side;
  };
  Quad(UiProgram::TextEffects, proto, quad[0], quad[1], quad[2], quad[3], u(g.u0 - du), v(g.v1 + du), u(g.u1 + du),
       v(g.v0 - du), Rect{quad[0], quad[1], 1, 1}, grown, at.page);
}

}  // namespace cubiklo::desktop
