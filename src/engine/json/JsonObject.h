#pragma once
// Builds one JSON object, keys in the order they are added: {"a":1,"b":"x"}.

#include <string>
#include <string_view>

namespace engine {

class JsonObject {
 public:
  // `raw` is already JSON text (a nested object or array, a number written elsewhere).
  JsonObject& Raw(std::string_view key, std::string_view raw);
  JsonObject& Int(std::string_view key, long long value);
  JsonObject& Bool(std::string_view key, bool value);
  JsonObject& Str(std::string_view key, std::string_view value);
  // Fixed decimals (see json::Fixed).
  JsonObject& Num(std::string_view key, double value, int decimals = 3);
  // Six significant digits, always a float (see json::Float).
  JsonObject& Float(std::string_view key, double value);
  JsonObject& Null(std::string_view key);
  // Every field of `other`, after the fields already here.
  JsonObject& Merge(const JsonObject& other);

  [[nodiscard]] bool empty() const { return fields_.empty(); }
  [[nodiscard]] std::string str() const { return "{" + fields_ + "}"; }

 private:
  std::string fields_;
};

}  // namespace engine
