#pragma once
// Builds one JSON array, items in the order they are added: ["a",1,{"b":2}].

#include <string>
#include <string_view>

namespace engine {

class JsonObject;

class JsonArray {
 public:
  // `raw` is already JSON text.
  JsonArray& Raw(std::string_view raw);
  JsonArray& Str(std::string_view value);
  JsonArray& Int(long long value);
  JsonArray& Object(const JsonObject& value);

  [[nodiscard]] bool empty() const { return items_.empty(); }
  [[nodiscard]] std::string str() const { return "[" + items_ + "]"; }

 private:
  std::string items_;
};

}  // namespace engine
