/*
 * Builds one-line JSON text by appending to a string. The typed setters of JsonObject turn their
 * value into JSON and pass it to Raw, which writes the separator and the escaped key; str() closes
 * a copy, so the object can still grow afterwards.
 */
#pragma once
// Just enough JSON writing for the simulator's summary and trace lines.

#include <cstdio>
#include <string>
#include <string_view>

namespace cubiklo::sim {

inline std::string JsonString(std::string_view text) {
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
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", ch);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

// Fixed decimals keep traces byte-identical between runs.
inline std::string JsonNumber(double value, int decimals = 3) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

// Builds one object: {"a":1,"b":"x"}.
class JsonObject {
 public:
  JsonObject& Raw(std::string_view key, std::string_view raw) {
    // out_ starts as the single character "{", so the first member gets no comma and later ones
    // do. `raw` goes in unescaped and must already be valid JSON.
    out_ += out_.size() > 1 ? "," : "";
    out_ += JsonString(key);
    out_ += ':';
    out_ += raw;
    return *this;
  }
  JsonObject& Int(std::string_view key, long long v) { return Raw(key, std::to_string(v)); }
  JsonObject& Bool(std::string_view key, bool v) { return Raw(key, v ? "true" : "false"); }
  JsonObject& Str(std::string_view key, std::string_view v) { return Raw(key, JsonString(v)); }
  JsonObject& Num(std::string_view key, double v, int decimals = 3) { return Raw(key, JsonNumber(v, decimals)); }
  JsonObject& Null(std::string_view key) { return Raw(key, "null"); }
  [[nodiscard]] std::string str() const { return out_ + "}"; }

 private:
  std::string out_ = "{";
};

}  // namespace cubiklo::sim
