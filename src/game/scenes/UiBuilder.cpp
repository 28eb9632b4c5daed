/*
 * Creates the basic UI parts that the scene builders combine: placed or stretched children,
 * images, texts, buttons and root canvases. Element and Stretched make a new child with its
 * RectTransform, whereas the Add functions put components on an object that already exists. They
 * return references so that callers can adjust details afterwards, such as bold text or square
 * corners.
 */
#include "game/scenes/UiBuilder.h"

#include "engine/World.h"
#include "game/localization/languageKey.h"

namespace cubiklo::ui {

using engine::Vec2;

engine::SceneObject& Element(engine::SceneObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
  engine::SceneObject& o = parent.CreateChild(std::move(name));
  // With both anchors at one point the size is absolute and does not follow the parent. Anchor
  // {0.5, 1} with position {0, -56} puts the centre 56 below the middle of the parent's top edge.
  o.AddComponent<engine::RectTransform>().Anchor(anchor, anchor).At(position, size);
  return o;
}

engine::SceneObject& Stretched(engine::SceneObject& parent, std::string name, float inset) {
  engine::SceneObject& o = parent.CreateChild(std::move(name));
  o.AddComponent<engine::RectTransform>().Stretch(inset);
  return o;
}

engine::Image& AddImage(engine::SceneObject& object, engine::Color color, std::string sprite, bool catchesPointer) {
  auto& image = object.AddComponent<engine::Image>();
  image.color = color;
  image.sprite = std::move(sprite);
  // Off unless asked for, so decorative images do not take clicks meant for something behind them.
  image.raycastTarget = catchesPointer;
  return image;
}

engine::Text& AddText(engine::SceneObject& object, std::string text, float fontSize, engine::Color color,
                      engine::TextAnchor alignment) {
  auto& label = object.AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  return label;
}

engine::Text& AddKeyedText(engine::SceneObject& object, std::string key, float fontSize, engine::Color color,
                           engine::TextAnchor alignment) {
  // The text starts without words because they come from the languageKey added to the same object;
  // to show fixed words, use AddText.
  engine::Text& label = AddText(object, {}, fontSize, color, alignment);
  object.AddComponent<languageKey>().key = std::move(key);
  return label;
}

engine::Button& AddButton(engine::SceneObject& object, engine::Color color, const std::string& key, float fontSize,
                          engine::Color labelColor) {
  AddImage(object, color, "button", true);
  auto& button = object.AddComponent<engine::Button>();
  // The label child is made even for an empty key, so callers can find "Text" and add their own
  // words. In that case fontSize and labelColor go unused.
  engine::SceneObject& label = Stretched(object, "Text", 6.0f);
  if (!key.empty()) AddKeyedText(label, key, fontSize, labelColor).bold = true;
  return button;
}

engine::SceneObject& ScreenCanvas(engine::Scene& scene, std::string name, int sortingOrder) {
  engine::SceneObject& root = scene.CreateObject(std::move(name));
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.sortingOrder = sortingOrder;
  root.AddComponent<engine::RectTransform>().Stretch();
  return root;
}

}  // namespace cubiklo::ui
