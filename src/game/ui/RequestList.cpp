#include "game/ui/RequestList.h"

#include <algorithm>
#include <string>

#include "engine/ui/Canvas.h"
#include "game/localization/languages.h"
#include "game/ui/EmployeeCanvas2.h"

namespace cubiklo {

const RequestList* RequestList::Of(const engine::SceneObject& list) {
  const engine::SceneObject* holder = list.parent();
  return holder != nullptr ? holder->GetComponent<RequestList>() : nullptr;
}

int RequestList::Count() const {
  const engine::SceneObject* bubbles = list.Get();
  if (bubbles == nullptr) return 0;
  int count = 0;
  for (std::size_t i = 0; i < bubbles->childCount(); ++i) {
    if (bubbles->child(i).GetComponent<EmployeeCanvas2>() != nullptr) ++count;
  }
  return count;
}

int RequestList::Rows() const {
  const auto* canvas = gameObject().GetComponentInParent<engine::Canvas>();
  return RowsFor(canvas != nullptr ? canvas->size.y : 720.0f);
}

int RequestList::RowsFor(float canvasHeight) {
  // Room for both arrows is kept, so that the rows do not change as the arrows come and go.
  const float room = canvasHeight - kTop - 2.0f * kPadding - 2.0f * kArrowRoom;
  return std::max(1, static_cast<int>(room / kRowSpacing));
}

float RequestList::TallestFor(float canvasHeight) {
  return 2.0f * kPadding + kRowSpacing * static_cast<float>(RowsFor(canvasHeight)) + 2.0f * kArrowRoom;
}

int RequestList::ClampedFirst(int first) const { return std::clamp(first, 0, std::max(0, Count() - Rows())); }

// Every bubble asks every frame: they read what the last layout found, not count the list again.
int RequestList::LaidOutRows() const { return rows_ > 0 ? rows_ : Rows(); }

bool RequestList::Shows(int slot) const { return slot >= first_ && slot < first_ + LaidOutRows(); }

float RequestList::RowY(int slot) const {
  // Rows off the screen wait just beyond its ends, so they slide on by one row when they come.
  const int row = std::clamp(slot, first_ - 1, first_ + LaidOutRows()) - first_;
  return -kRowSpacing * static_cast<float>(row);
}

void RequestList::ScrollBy(int rows) {
  first_ = ClampedFirst(first_ + rows);
  Layout();
}

void RequestList::Update() { Layout(); }

void RequestList::Layout() {
  rows_ = Rows();
  first_ = ClampedFirst(first_);
  const int count = Count();
  const int shown = std::min(count, rows_);
  const int above = first_;
  const int below = count - first_ - shown;
  const auto setText = [](const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get(); t != nullptr && t->text != text) t->text = text;
  };
  const auto more = [](int n) {
    std::string format = languages::getText(languages::currentLanguage, "moreRequests");
    if (const std::size_t at = format.find("{0}"); at != std::string::npos) format.replace(at, 3, std::to_string(n));
    return format;
  };
  if (engine::SceneObject* up = moreAbove.Get(); up != nullptr && up->activeSelf() != (above > 0)) {
    up->SetActive(above > 0);
  }
  if (engine::SceneObject* down = moreBelow.Get(); down != nullptr && down->activeSelf() != (below > 0)) {
    down->SetActive(below > 0);
  }
  if (above > 0) setText(moreAboveText, more(above));
  if (below > 0) setText(moreBelowText, more(below));

  // The backdrop holds the rows on screen and the arrows, and nothing while none waits.
  if (engine::Image* image = backdrop.Get(); image != nullptr && image->enabled() != (count > 0)) {
    image->SetEnabled(count > 0);
  }
  if (engine::RectTransform* rect = frame.Get()) {
    const float height = 2.0f * kPadding + kRowSpacing * static_cast<float>(shown) + (above > 0 ? kArrowRoom : 0.0f) +
                         (below > 0 ? kArrowRoom : 0.0f);
    if (rect->sizeDelta.y != height) rect->sizeDelta.y = height;
  }
  if (engine::SceneObject* bubbles = list.Get()) {
    auto* rect = bubbles->GetComponent<engine::RectTransform>();
    const float top = -kPadding - (above > 0 ? kArrowRoom : 0.0f);
    if (rect != nullptr && rect->anchoredPosition.y != top) rect->anchoredPosition.y = top;
  }
}

}  // namespace cubiklo
