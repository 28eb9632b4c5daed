#include "game/ui/FloatingLabelLayout.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/ui/FloatingLabel.h"
#include "game/ui/LabelLayout.h"
#include "game/utils/ui/AnchoredPositionTweener.h"

namespace cubiklo {
namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

std::size_t Characters(const std::string& text) {
  // UTF-8: count the bytes that start a character.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void SetOffset(Utils::UI::AnchoredPositionTweener* tween, Vec2 offset) {
  if (tween != nullptr && tween->offset() != offset) tween->SetOffset(offset);
}

}  // namespace

float FloatingLabelLayout::TextWidth(const std::string& text, float fontSize, float boxWidth) {
  // Bold digits and signs of the game's font run about 0.62 of the size wide.
  const float guess = 0.62f * fontSize * static_cast<float>(Characters(text)) + 0.2f * fontSize;
  return std::min(guess, boxWidth);
}

void FloatingLabelLayout::Awake() {
  if (engine::SceneObject* o = world().FindWithTag("MainCamera")) camera_ = o->GetComponent<engine::Camera>();
  canvas_ = gameObject().GetComponent<engine::Canvas>();
}

void FloatingLabelLayout::GatherObstacles(Vec2 screen) {
  obstacles_.clear();
  // The HUD's panels are the canvas's own children; the ones over the whole screen (game over,
  // the pause menu) cover the office anyway.
  for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
    const engine::SceneObject& child = gameObject().child(i);
    if (!child.activeSelf()) continue;
    const auto* rect = child.GetComponent<engine::RectTransform>();
    if (rect == nullptr) continue;
    const Rect r = rect->CanvasRect();
    if (r.width <= 0.0f || r.height <= 0.0f) continue;
    if (r.width >= 0.9f * screen.x && r.height >= 0.9f * screen.y) continue;
    obstacles_.push_back(r);
  }
}

void FloatingLabelLayout::Update() {
  const engine::Camera* camera = camera_.Get();
  const engine::Canvas* hud = canvas_.Get();
  if (camera == nullptr || hud == nullptr || !(camera->drawnPixelsPerUnit > 0.0f) || camera->drawnViewportHeight <= 0) {
    return;
  }
  ++pass_;
  const engine::Transform& eye = camera->gameObject().transform;
  // Screen-canvas units per world unit: the camera's pixels per unit over the canvas's pixels
  // per unit. The orthographic view is centred where the host last drew it.
  const View view{camera->drawnPosition, eye.right(), eye.up(), hud->size,
                  camera->drawnPixelsPerUnit * hud->size.y / static_cast<float>(camera->drawnViewportHeight)};
  GatherObstacles(hud->size);

  const std::size_t shownBefore = shown_.size();
  shown_.clear();
  for (engine::Component* c : world().Index<FloatingLabel>().items()) {
    auto* label = static_cast<FloatingLabel*>(c);
    if (label->gameObject().activeInHierarchy()) {
      if (label->shownSince == 0) label->shownSince = pass_;
      shown_.push_back(label);
    } else if (label->shownSince != 0) {
      label->shownSince = 0;
      label->placed.reset();
      SetOffset(label->gameObject().GetComponent<Utils::UI::AnchoredPositionTweener>(), {});
      if (auto* text = label->gameObject().GetComponent<engine::Text>()) text->SetEnabled(true);
    }
  }
  // A stopped game with the same labels in the same view has them where they were: laying
  // them out again would only cost a paused full office its idle frames.
  if (time().deltaTime == 0.0f && lastView_ == view && shown_.size() == shownBefore) return;
  lastView_ = view;
  // The oldest keep their places; the index's order breaks ties the same way every frame.
  std::stable_sort(shown_.begin(), shown_.end(),
                   [](const FloatingLabel* a, const FloatingLabel* b) { return a->shownSince < b->shownSince; });

  const Rect screen{margin, margin, hud->size.x - 2.0f * margin, hud->size.y - 2.0f * margin};
  LabelLayout layout(screen, obstacles_);
  int tried = 0;
  int shown = 0;
  for (FloatingLabel* label : shown_) {
    if (shown >= maxShown || tried >= maxTried) {
      Withhold(*label);
      continue;
    }
    ++tried;
    if (PlaceLabel(*label, view, layout)) ++shown;
  }
  placed_ = layout.placed();
}

void FloatingLabelLayout::Withhold(FloatingLabel& label) {
  label.placed.reset();
  if (auto* text = label.gameObject().GetComponent<engine::Text>(); text != nullptr && text->enabled()) {
    text->SetEnabled(false);
  }
}

bool FloatingLabelLayout::PlaceLabel(FloatingLabel& label, const View& view, LabelLayout& layout) {
  engine::SceneObject& object = label.gameObject();
  auto* tween = object.GetComponent<Utils::UI::AnchoredPositionTweener>();
  auto* rect = object.GetComponent<engine::RectTransform>();
  auto* text = object.GetComponent<engine::Text>();
  const engine::Canvas* canvas = object.GetComponentInParent<engine::Canvas>();
  if (tween == nullptr || rect == nullptr || text == nullptr || canvas == nullptr) return false;
  const engine::Transform& frame = canvas->gameObject().transform;
  const float canvasUnit = canvas->worldUnitsPerPixel * frame.lossyScale().x;  // world units
  const float toScreen = canvasUnit * view.unitsPerWorldUnit;
  if (!(toScreen > 0.0f)) return false;

  // Where the label would stand without a move: its rectangle less the offset laid on it.
  const Rect r = rect->CanvasRect();
  const Vec2 own{r.x + r.width * 0.5f - tween->offset().x, r.y + r.height * 0.5f - tween->offset().y};
  const Vec2 local = own - canvas->size * 0.5f;
  const Vec3 world = frame.TransformPoint(Vec3{local.x, local.y, 0.0f} * canvas->worldUnitsPerPixel);
  const Vec3 fromEye = world - view.position;
  const Vec2 centre{view.screen.x * 0.5f + Vec3::Dot(fromEye, view.right) * view.unitsPerWorldUnit,
                    view.screen.y * 0.5f + Vec3::Dot(fromEye, view.up) * view.unitsPerWorldUnit};
  const Vec2 size{TextWidth(text->text, text->fontSize, r.width) * toScreen, text->fontSize * 1.1f * toScreen};
  const Rect wanted{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};

  const std::optional<Vec2> move = layout.Place(wanted, label.placed);
  label.placed = move;
  if (text->enabled() != move.has_value()) text->SetEnabled(move.has_value());
  if (move) SetOffset(tween, *move * (1.0f / toScreen));
  return move.has_value();
}

}  // namespace cubiklo
