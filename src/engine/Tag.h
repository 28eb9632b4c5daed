#pragma once
// An object's tag: one of the few words a game marks objects with ("MainCamera"), kept once
// for the process however many objects carry it, so that an untagged object pays a pointer.

#include <string>
#include <string_view>

namespace engine {

class Tag {
 public:
  Tag() = default;
  Tag(std::string_view text);                                    // NOLINT(google-explicit-constructor)
  Tag(const char* text) : Tag(std::string_view(text)) {}         // NOLINT(google-explicit-constructor)
  Tag(const std::string& text) : Tag(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)

  [[nodiscard]] std::string_view view() const {
    return text_ != nullptr ? std::string_view(*text_) : std::string_view{};
  }
  [[nodiscard]] bool empty() const { return text_ == nullptr; }
  operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)

  friend bool operator==(const Tag& a, const Tag& b) { return a.text_ == b.text_; }
  friend bool operator==(const Tag& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const Tag& a, const char* b) { return a.view() == std::string_view(b); }

 private:
  const std::string* text_ = nullptr;  // the one copy of the word; none for no tag
};

}  // namespace engine
