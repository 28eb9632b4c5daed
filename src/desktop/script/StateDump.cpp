#include "desktop/script/StateDump.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameView.h"
#include "game/localization/languages.h"

namespace cubiklo::desktop {
namespace {

bool IsRootCanvas(const engine::SceneObject& object) {
  const engine::SceneObject* parent = object.parent();
  return parent == nullptr || parent->GetComponentInParent<engine::Canvas>() == nullptr;
}

std::string ActivePanels(const engine::World& world) {
  std::vector<engine::Canvas*> canvases;
  world.ForEachRoot([&](engine::SceneObject& root) { root.GetComponentsInChildren(canvases); });
  std::string list = "[";
  for (const engine::Canvas* canvas : canvases) {
    if (canvas->renderMode != engine::RenderMode::ScreenSpace || !IsRootCanvas(canvas->gameObject())) continue;
    const engine::SceneObject& root = canvas->gameObject();
    for (std::size_t i = 0; i < root.childCount(); ++i) {
      const engine::SceneObject& child = root.child(i);
      if (!child.activeInHierarchy()) continue;
      if (list.size() > 1) list += ",";
      list += StateDump::Quote(child.name);
    }
  }
  return list + "]";
}

}  // namespace

std::string StateDump::Quote(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(ch) < 0x20) {
          char escaped[8] = {};
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(ch));
          out += escaped;
        } else {
          out += ch;  // UTF-8 passes through as it is
        }
    }
  }
  return out + "\"";
}

std::string StateDump::Float(double value) {
  if (!std::isfinite(value)) return "null";
  char text[32] = {};
  std::snprintf(text, sizeof text, "%.6g", value);
  std::string number = text;
  if (number.find_first_of(".e") == std::string::npos) number += ".0";
  return number;
}

std::string StateDump::ToJson(const engine::World& world) {
  const engine::Scene* scene = world.activeScene();
  const GameView game(world);
  const auto figure = [&game](int value) { return game.Running() ? std::to_string(value) : std::string("null"); };
  std::string json = "{";
  json += "\"scene\":" + (scene != nullptr ? Quote(scene->name()) : std::string("null"));
  json += ",\"daysPassed\":" + figure(game.Day());
  json += ",\"money\":" + figure(game.Money());
  json += ",\"officeSize\":" + figure(game.OfficeSize());
  json += ",\"employees\":" + figure(game.EmployeeCount());
  json += ",\"language\":" + std::to_string(languages::currentLanguage);
  json += ",\"activePanels\":" + ActivePanels(world);
  json += ",\"timeScale\":" + Float(game.TimeScale());
  return json + "}\n";
}

}  // namespace cubiklo::desktop
