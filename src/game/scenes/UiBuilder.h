#pragma once
// Small helpers for the scene builders that assemble UI trees.

#include <functional>
#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace cubiklo::ui {

// The game's palette for UI pieces.
namespace palette {
inline constexpr engine::Color kPanel = engine::Color::Hex(0xFFF7E8);
inline constexpr engine::Color kPanelEdge = engine::Color::Hex(0xE9D8B8);
inline constexpr engine::Color kInk = engine::Color::Hex(0x3B3A4A);
inline constexpr engine::Color kInkSoft = engine::Color::Hex(0x6E6A7C);
inline constexpr engine::Color kTeal = engine::Color::Hex(0x2EA39A);
inline constexpr engine::Color kCoral = engine::Color::Hex(0xE8705F);
inline constexpr engine::Color kSun = engine::Color::Hex(0xF5B841);
inline constexpr engine::Color kGreen = engine::Color::Hex(0x67B86A);
inline constexpr engine::Color kWhite = engine::Color::Hex(0xFFFFFF);
inline constexpr engine::Color kDim = engine::Color{0.12f, 0.11f, 0.16f, 0.55f};
}  // namespace palette

// A child with a RectTransform anchored at `anchor` (both anchors), at `position`, of `size`.
engine::SceneObject& Element(engine::SceneObject& parent, std::string name, engine::Vec2 anchor, engine::Vec2 position,
                             engine::Vec2 size);
// A child stretched over its parent, inset by `inset` canvas units.
engine::SceneObject& Stretched(engine::SceneObject& parent, std::string name, float inset = 0.0f);

engine::Image& AddImage(engine::SceneObject& object, engine::Color color, std::string sprite = {},
                        bool catchesPointer = false);
engine::Text& AddText(engine::SceneObject& object, std::string text, float fontSize,
                      engine::Color color = palette::kInk,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A text whose words come from the language tables.
engine::Text& AddKeyedText(engine::SceneObject& object, std::string key, float fontSize,
                           engine::Color color = palette::kInk,
                           engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A rounded button with a keyed (or plain, when `key` is empty) label child "Text".
engine::Button& AddButton(engine::SceneObject& object, engine::Color color, const std::string& key, float fontSize,
                          engine::Color labelColor = palette::kWhite);

// A screen-space canvas root.
engine::SceneObject& ScreenCanvas(engine::Scene& scene, std::string name, int sortingOrder = 0);

}  // namespace cubiklo::ui
