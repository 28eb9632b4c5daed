/*
 * Builds the JSON text by hand from the world's clocks, its active scene, the language and the
 * game managers. ToJson appends the keys in a fixed order, sending strings through Quote and
 * floating-point values through Number. Nothing in the world is changed.
 */
#include "desktop/app/StateDump.h"

#include <cstdio>

#include "engine/World.h"
#include "game/core/GameMetaManager.h"
#include "game/core/TimeManager.h"
#include "game/localization/languages.h"

namespace cubiklo::desktop {
namespace {

// Keeps six significant digits: 12.3456789 becomes 12.3457, and 1234567 becomes 1.23457e+06.
std::string Number(double value) {
  char text[32] = {};
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// Lists direct children in child order, skipping inactive ones. Without a "Canvas" object the
// result is an empty array.
std::string ActiveChildren(const engine::World& world) {
  std::string list = "[";
  const engine::SceneObject* canvas = world.FindPath("Canvas");
  if (canvas != nullptr) {
    for (std::size_t i = 0; i < canvas->childCount(); ++i) {
      const engine::SceneObject& child = canvas->child(i);
      if (!child.activeInHierarchy()) continue;
      // The opening bracket is already in the string, so a size above 1 means an entry precedes
      // this one.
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

std::string StateDump::ToJson(const engine::World& world) {
  const engine::Scene* scene = world.activeScene();
  std::string json = "{";
  json += "\"scene\":" + (scene != nullptr ? Quote(scene->name()) : std::string("null"));
  json += ",\"timeScale\":" + Number(world.time.timeScale);
  json += ",\"gameTime\":" + Number(world.time.time);
  json += ",\"realTime\":" + Number(world.time.unscaledTime);
  json += ",\"frames\":" + std::to_string(world.time.frameCount);
  json += ",\"language\":" + std::to_string(languages::currentLanguage);
  // The managers are asked only while an instance exists. Otherwise these three keys are absent,
  // not zero, so a reader must allow for that.
  if (GameMetaManager::Instance() != nullptr) {
    json += ",\"days\":" + std::to_string(GameMetaManager::Time().DaysPassed());
    json += ",\"money\":" + std::to_string(GameMetaManager::Money().CurrentMoney());
    json += ",\"officeSize\":" + std::to_string(GameMetaManager::Office().CurrentSize());
  }
  json += ",\"canvas\":" + ActiveChildren(world);
  return json + "}\n";
}

}  // namespace cubiklo::desktop
