/*
 * Builds the overlay's object tree in code and runs its countdown. Show creates the root,
 * backdrop, card and labels, attaches the component last and hands it the request. From then on
 * Update takes time off remaining_ and either refreshes the label or calls Finish. Finish and
 * Dismiss both set finished_ and destroy the root, but only Finish can send the callback message.
 */
#include "desktop/app/AdPlaceholder.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace cubiklo::desktop {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

// Both anchors sit at the parent's centre, so position is an offset from there and size is in
// canvas units.
SceneObject& Box(SceneObject& parent, std::string name, Vec2 position, Vec2 size) {
  SceneObject& o = parent.CreateChild(std::move(name));
  o.AddComponent<engine::RectTransform>().Anchor({0.5f, 0.5f}, {0.5f, 0.5f}).At(position, size);
  return o;
}

engine::Text& Label(SceneObject& parent, std::string name, Vec2 position, Vec2 size, std::string text, float fontSize,
                    Color color) {
  auto& label = Box(parent, std::move(name), position, size).AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

}  // namespace

AdPlaceholder& AdPlaceholder::Show(engine::World& world, Request request) {
  engine::Scene* scene = world.activeScene();
  SceneObject& root =
      scene != nullptr ? scene->CreateObject("AdPlaceholder") : world.persistentScene().CreateObject("AdPlaceholder");
  // A root made in the active scene has to be moved out of it; one made in the persistent scene is
  // already there.
  if (scene != nullptr) world.DontDestroyOnLoad(root);

  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.sortingOrder = kSortingOrder;
  root.AddComponent<engine::RectTransform>().Stretch();

  // The dim backdrop catches every press: nothing behind an advertisement is clickable.
  SceneObject& dim = root.CreateChild("dim");
  dim.AddComponent<engine::RectTransform>().Stretch();
  auto& backdrop = dim.AddComponent<engine::Image>();
  backdrop.color = Color{0.05f, 0.05f, 0.08f, 0.82f};
  backdrop.cornerRadius = 0.0f;
  backdrop.raycastTarget = true;

  SceneObject& card = Box(root, "card", {0, 0}, {760, 320});
  auto& panel = card.AddComponent<engine::Image>();
  panel.sprite = "panel";
  panel.color = Color::Hex(0xFFF7E8);
  panel.raycastTarget = true;

  const bool rewarded = request.kind == Kind::RewardedVideo;
  const Color ink = Color::Hex(0x3B3A4A);
  Label(card, "title", {0, 90}, {700, 70},
        rewarded ? "Advertisement placeholder — rewarded video" : "Advertisement placeholder — interstitial", 36, ink)
      .bold = true;
  Label(card, "group", {0, 20}, {700, 44}, "group " + (request.group.empty() ? std::string("-") : request.group), 26,
        Color::Hex(0x6E6A7C));

  auto& placeholder = root.AddComponent<AdPlaceholder>();
  placeholder.countdown_ = Label(card, "countdown", {0, -80}, {700, 60}, {}, 32, Color::Hex(0x2EA39A));
  placeholder.remaining_ = request.seconds;
  // Moved only after kind, group and seconds have been read from it, and before ShowCountdown,
  // which picks its wording from request_.kind.
  placeholder.request_ = std::move(request);
  placeholder.ShowCountdown();
  return placeholder;
}

void AdPlaceholder::Update() {
  // Keeps a second Update from sending the message again if one comes before the object is gone.
  if (finished_) return;
  // Real seconds: a rewarded video usually plays while the game stands still.
  remaining_ -= time().unscaledDeltaTime;
  if (remaining_ <= 0.0) {
    Finish();
    return;
  }
  ShowCountdown();
}

void AdPlaceholder::ShowCountdown() {
  // Rounds up, so 1.5 s left reads 2 and 0.4 s reads 1; a request of zero seconds still shows 1
  // until the next Update ends it.
  const int seconds = std::max(1, static_cast<int>(std::ceil(remaining_)));
  // The text is rewritten only when the whole second changes; shownSeconds_ starts at -1, so the
  // first call gets through.
  if (seconds == shownSeconds_ || !countdown_) return;
  shownSeconds_ = seconds;
  const std::string what = request_.kind == Kind::RewardedVideo ? "reward in " : "closes in ";
  countdown_->text = what + std::to_string(seconds) + " s";
}

void AdPlaceholder::Finish() {
  finished_ = true;
  if (request_.kind == Kind::RewardedVideo) {
    // A missing receiver is only logged; the overlay goes away either way.
    const bool delivered = world().SendMessage(request_.callbackObject, request_.callbackMessage);
    engine::LogInfo("host: rewarded video (group " + request_.group + ") watched; " + request_.callbackObject + "." +
                    request_.callbackMessage + (delivered ? " sent" : " had no receiver"));
  }
  world().Destroy(gameObject());
}

void AdPlaceholder::Dismiss() {
  finished_ = true;
  world().Destroy(gameObject());
}

}  // namespace cubiklo::desktop
