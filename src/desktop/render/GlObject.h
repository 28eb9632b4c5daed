#pragma once
// Owning handles for OpenGL objects: deleted with their owner, moved never copied.
// Need a current context when they are made and when they go.

#include <epoxy/gl.h>

#include <utility>

namespace cubiklo::desktop {

enum class GlKind { Buffer, VertexArray, Texture };

template <GlKind Kind>
class GlObject {
 public:
  GlObject() = default;
  ~GlObject() { Reset(); }
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;
  GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlObject& operator=(GlObject&& other) noexcept {
    if (this != &other) {
      Reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }

  // Makes a fresh object, letting go of the old one.
  void Create() {
    Reset();
    if constexpr (Kind == GlKind::Buffer) glGenBuffers(1, &id_);
    if constexpr (Kind == GlKind::VertexArray) glGenVertexArrays(1, &id_);
    if constexpr (Kind == GlKind::Texture) glGenTextures(1, &id_);
  }
  void Reset() {
    if (id_ == 0) return;
    if constexpr (Kind == GlKind::Buffer) glDeleteBuffers(1, &id_);
    if constexpr (Kind == GlKind::VertexArray) glDeleteVertexArrays(1, &id_);
    if constexpr (Kind == GlKind::Texture) glDeleteTextures(1, &id_);
    id_ = 0;
  }

  [[nodiscard]] GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  GLuint id_ = 0;
};

using GlBuffer = GlObject<GlKind::Buffer>;
using GlVertexArray = GlObject<GlKind::VertexArray>;
using GlTexture = GlObject<GlKind::Texture>;

}  // namespace cubiklo::desktop
