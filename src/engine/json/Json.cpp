/*
 * Turns strings and numbers into JSON text; NaN and infinities become null, since JSON has no
 * literal for them.
 */
#include "engine/json/Json.h"

#include <cmath>
#include <cstdio>

namespace engine::json {

std::string Quote(std::string_view text) {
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
        // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would
        // be escaped as control characters.
        if (static_cast<unsigned char>(ch) < 0x20) {
          char escaped[8] = {};
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(ch));
          out += escaped;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

std::string Fixed(double value, int decimals) {
  if (!std::isfinite(value)) return "null";
  char text[64] = {};
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Float(double value) {
  if (!std::isfinite(value)) return "null";
  char text[32] = {};
  std::snprintf(text, sizeof text, "%.6g", value);
  std::string number = text;
  // %.6g writes 1 without a point, so it gains one; 1000000 becomes 1e+06, which already reads as
  // a float.
  if (number.find_first_of(".e") == std::string::npos) number += ".0";
  return number;
}

}  // namespace engine::json
