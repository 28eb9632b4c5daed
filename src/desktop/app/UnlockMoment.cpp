/*
 * Builds a notice out of UI objects, counts it down and reports back to the object the request
 * names. Show assembles a canvas, a backdrop and a card of three labels, then adds the component
 * that keeps the request. Update runs the countdown and ends in Finish, which sends the message;
 * Dismiss is the silent way out. Both exits set finished_, which stops Update, and destroy the
 * object.
 */
#include "desktop/app/UnlockMoment.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/languages.h"

namespace cubiklo::desktop {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

// Both anchors sit at the parent's centre, so `position` is an offset from there: the title at y
// 62 stands above the group name at 0.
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

// Looked up at the moment of the call, so the card keeps the language that was current when Show
// ran.
std::string Say(const char* key) { return languages::getText(languages::currentLanguage, key); }

}  // namespace

UnlockMoment::Words UnlockMoment::WordsFor(const std::string& group) {
  // The bridge's groups, as the standing-order buttons ask for them.
  if (group == "C") return {"intensity", "unlockIntensity"};
  if (group == "B") return {"approve", "unlockApprove"};
  if (group == "A") return {"hire", "unlockHire"};
  // Both words stay empty strings, never null: Show reads their first character to choose its
  // fallbacks.
  return {};
}

UnlockMoment& UnlockMoment::Show(engine::World& world, Request request) {
  engine::Scene* scene = world.activeScene();
  SceneObject& root =
      scene != nullptr ? scene->CreateObject(kObjectName) : world.persistentScene().CreateObject(kObjectName);
  // Only an object made in the active scene has to be moved; without one it is created in the
  // persistent scene directly.
  if (scene != nullptr) world.DontDestroyOnLoad(root);

  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.sortingOrder = kSortingOrder;
  root.AddComponent<engine::RectTransform>().Stretch();

  // The backdrop catches every press while the unlock goes through.
  SceneObject& dim = root.CreateChild("dim");
  dim.AddComponent<engine::RectTransform>().Stretch();
  auto& backdrop = dim.AddComponent<engine::Image>();
  backdrop.color = Color{0.05f, 0.05f, 0.08f, 0.55f};
  backdrop.cornerRadius = 0.0f;
  backdrop.raycastTarget = true;

  SceneObject& card = Box(root, "card", {0, 0}, {720, 260});
  auto& panel = card.AddComponent<engine::Image>();
  panel.sprite = "panel";
  panel.color = Color::Hex(0xFFF7E8);
  panel.raycastTarget = true;

  const Words words = WordsFor(request.group);
  // Names a line break would split on a narrow button read better on one line here.
  std::string name = words.name[0] != '\0' ? Say(words.name) : request.group;
  for (char& c : name) {
    if (c == '\n') c = ' ';
  }
  Label(card, "title", {0, 62}, {680, 64}, Say("unlocked"), 40, Color::Hex(0x2EA39A)).bold = true;
  Label(card, "group", {0, 0}, {680, 50}, name, 32, Color::Hex(0x3B3A4A)).bold = true;
  Label(card, "does", {0, -66}, {680, 44}, words.does[0] != '\0' ? Say(words.does) : std::string{}, 24,
        Color::Hex(0x6E6A7C));

  auto& moment = root.AddComponent<UnlockMoment>();
  moment.remaining_ = request.seconds;
  // Moved last, because the card's name above may still read request.group.
  moment.request_ = std::move(request);
  return moment;
}

void UnlockMoment::Update() {
  if (finished_) return;
  // Real seconds: the game stands still behind the moment.
  remaining_ -= time().unscaledDeltaTime;
  // With 1.2 seconds and frames of 0.5 the rest goes 0.7, 0.2, -0.3, so the third Update finishes.
  // A request of zero seconds ends on its first Update.
  if (remaining_ <= 0.0) Finish();
}

void UnlockMoment::Finish() {
  // Set before the message goes out, so an Update that runs before the object is gone cannot send
  // it twice.
  finished_ = true;
  const bool delivered = world().SendMessage(request_.callbackObject, request_.callbackMessage);
  engine::LogInfo("host: rewarded video (group " + request_.group + ") watched; " + request_.callbackObject + "." +
                  request_.callbackMessage + (delivered ? " sent" : " had no receiver"));
  // A missing receiver is only logged; the notice goes away all the same.
  world().Destroy(gameObject());
}

void UnlockMoment::Dismiss() {
  finished_ = true;
  world().Destroy(gameObject());
}

}  // namespace cubiklo::desktop
