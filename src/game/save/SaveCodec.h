#pragma once
// A saved run as TOML text and back (docs/SAVE-FORMAT.md). Decoding checks everything it
// reads: a missing key, a value of the wrong kind or out of range, or a version other than
// SavedRun::kVersion is refused with one line naming the key and the reason.

#include <optional>
#include <string>
#include <string_view>

#include "game/save/SavedRun.h"

namespace cubiklo {

struct DecodedRun {
  std::optional<SavedRun> run;
  std::string error;  // "what is wrong", empty when `run` is set
};

class SaveCodec {
 public:
  [[nodiscard]] static std::string Encode(const SavedRun& run);
  [[nodiscard]] static DecodedRun Decode(std::string_view text);
  // The few values a menu shows; none, with the error, for a file Decode refuses.
  [[nodiscard]] static std::optional<SaveSummary> DecodeSummary(std::string_view text, std::string& error);
};

}  // namespace cubiklo
