/*
 * Gathers fields as one comma-separated text without braces: the typed writers format a value and
 * hand it to Raw, which quotes the key. Keys are not compared, so a repeated one is written twice.
 */
#include "engine/json/JsonObject.h"

#include "engine/json/Json.h"

namespace engine {

JsonObject& JsonObject::Raw(std::string_view key, std::string_view raw) {
  if (!fields_.empty()) fields_ += ',';
  fields_ += json::Quote(key);
  fields_ += ':';
  fields_ += raw;
  return *this;
}

JsonObject& JsonObject::Int(std::string_view key, long long value) { return Raw(key, std::to_string(value)); }

JsonObject& JsonObject::Bool(std::string_view key, bool value) { return Raw(key, value ? "true" : "false"); }

JsonObject& JsonObject::Str(std::string_view key, std::string_view value) { return Raw(key, json::Quote(value)); }

JsonObject& JsonObject::Num(std::string_view key, double value, int decimals) {
  return Raw(key, json::Fixed(value, decimals));
}

JsonObject& JsonObject::Float(std::string_view key, double value) { return Raw(key, json::Float(value)); }

JsonObject& JsonObject::Null(std::string_view key) { return Raw(key, "null"); }

JsonObject& JsonObject::Merge(const JsonObject& other) {
  // Returning here avoids a comma with nothing after it.
  if (other.fields_.empty()) return *this;
  if (!fields_.empty()) fields_ += ',';
  // Without braces the texts join directly: "a":1 and "b":2 give "a":1,"b":2.
  fields_ += other.fields_;
  return *this;
}

}  // namespace engine
