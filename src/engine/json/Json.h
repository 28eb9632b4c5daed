#pragma once
// The pieces every JSON text of the game is made of: the simulator's summary and trace, the
// desktop's state dump and glyph report, and the frame benchmark's line. Numbers are written
// with a fixed format so that the same run always gives the same bytes.

#include <string>
#include <string_view>

namespace engine::json {

// `text` as a JSON string literal, quotes included; UTF-8 passes through as it is.
[[nodiscard]] std::string Quote(std::string_view text);

// A number with exactly `decimals` digits after the point ("%.*f"); null when not finite.
[[nodiscard]] std::string Fixed(double value, int decimals);

// A number in six significant digits that always reads as a float: 1 is written 1.0;
// null when not finite.
[[nodiscard]] std::string Float(double value);

}  // namespace engine::json
