/*
 * Formats each value as JSON text and appends it through Raw, which alone places the commas; the
 * stored text has no brackets until str().
 */
#include "engine/json/JsonArray.h"

#include "engine/json/Json.h"
#include "engine/json/JsonObject.h"

namespace engine {

JsonArray& JsonArray::Raw(std::string_view raw) {
  if (!items_.empty()) items_ += ',';
  items_ += raw;
  return *this;
}

JsonArray& JsonArray::Str(std::string_view value) { return Raw(json::Quote(value)); }

JsonArray& JsonArray::Int(long long value) { return Raw(std::to_string(value)); }

JsonArray& JsonArray::Object(const JsonObject& value) { return Raw(value.str()); }

}  // namespace engine
