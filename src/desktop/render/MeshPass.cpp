/*
 * Draws all model parts as instanced triangles lit per vertex, from one shared vertex and index
 * buffer that Init fills. Each frame Track finds the batches that have stopped changing, then
 * Upload culls copies against the view, sorts them by the side they show and writes them to the
 * instance buffer as spans. DrawOpaque and DrawBlended walk those spans. Track has to come before
 * Upload, which copies its settled flags, and the frame's batches must stay alive until drawing is
 * done because spans point to them.
 */
#include "desktop/render/MeshPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

namespace cubiklo::desktop {

using engine::Vec3;

namespace {

// These match the layout locations in the vertex shader. The three rows and the tint must stay
// consecutive, because Init and Draw set them up in one loop.
constexpr GLuint kPosition = 0, kNormal = 1, kColor = 2, kRow0 = 3, kTint = 6;

// Ambient light blends by the normal's height: straight up gives n.y * 0.5 + 0.5 = 1 and pure
// uSky, straight down gives 0 and pure uGround, and a wall gets half of each.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRow0;
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
layout(location = 6) in vec4 aTint;

uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;

out vec4 vColor;

void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
  vec3 c0 = vec3(aRow0.x, aRow1.x, aRow2.x);
  vec3 c1 = vec3(aRow0.y, aRow1.y, aRow2.y);
  vec3 c2 = vec3(aRow0.z, aRow1.z, aRow2.z);
  // The cofactor matrix turns normals right even under uneven or mirrored scale.
  float handed = sign(dot(c0, cross(c1, c2)));
  vec3 n = normalize(handed * (cross(c1, c2) * aNormal.x + cross(c2, c0) * aNormal.y + cross(c0, c1) * aNormal.z));
  float diffuse = max(dot(n, uToLight), 0.0);
  vec3 light = mix(uGround, uSky, n.y * 0.5 + 0.5) + uLightColor * diffuse;
  vColor = vec4(aColor.rgb * aTint.rgb * light, aColor.a * aTint.a);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Word-wise, fast enough to run over every instance each frame.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  // The running hash feeds into each step, so the order of the values matters as well as the
  // values themselves.
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdULL;
}

// Takes two 32-bit words per step, so an odd last word would not count; a Mat4 is 16 floats and
// takes eight steps. The data must be aligned for 32-bit reads.
std::uint64_t HashWords(const void* data, std::size_t bytes, std::uint64_t h) {
  const auto* words = static_cast<const std::uint32_t*>(data);
  for (std::size_t i = 0; i + 1 < bytes / 4; i += 2) {
    h = Mix(h, (static_cast<std::uint64_t>(words[i]) << 32) | words[i + 1]);
  }
  return h;
}

// The view direction as a copy sees it in its own space, through the transposed cofactor
// of its matrix (the one normals go through), so scaled copies judge their faces right.
Vec3 ViewInCopy(const InstanceData& copy, Vec3 forward) {
  // The result is not unit length and only its signs are used. A copy stretched to twice its size
  // along x, seen along (0.6, -0.8, 0), gives (0.6, -1.6, 0).
  const auto& m = copy.rows;
  const Vec3 c0{m[0], m[4], m[8]};
  const Vec3 c1{m[1], m[5], m[9]};
  const Vec3 c2{m[2], m[6], m[10]};
  return {Vec3::Dot(Vec3::Cross(c1, c2), forward), Vec3::Dot(Vec3::Cross(c2, c0), forward),
          Vec3::Dot(Vec3::Cross(c0, c1), forward)};
}

// One see-through corner is enough to send the whole triangle to the blended pass; the margin
// below 1 absorbs rounding in the alpha.
bool IsGlass(const Vertex* triangle) {
  return triangle[0].a < 0.999f || triangle[1].a < 0.999f || triangle[2].a < 0.999f;
}

}  // namespace

// Must succeed before Upload or any drawing, since it fills parts_. A shader failure returns
// before any buffer is created.
bool MeshPass::Init(const SceneCollector& models, std::string& error) {
  if (!program_.Build("mesh", kVertexShader, kFragmentShader, error)) return false;

  std::vector<Vertex> allVertices;
  std::vector<std::uint32_t> allIndices;
  auto add = [&](const std::vector<Vertex>& tris, Range& range) {
    const LodMesh mesh = MeshLod::Build(tris);
    // Each mesh numbers its vertices from zero, so its indices are shifted by what is already
    // stored: after 100 vertices, index 3 becomes 103.
    const auto base = static_cast<std::uint32_t>(allVertices.size());
    range.firstIndex = static_cast<GLuint>(allIndices.size());
    range.detail = mesh.detail;
    range.groups = mesh.groups;
    allVertices.insert(allVertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    for (const std::uint32_t i : mesh.indices) allIndices.push_back(base + i);
  };
  parts_.assign(models.ModelCount(), {});
  for (std::size_t m = 0; m < models.ModelCount(); ++m) {
    for (const ModelPart& part : models.ModelAt(static_cast<int>(m)).parts) {
      std::vector<Vertex> opaque;
      std::vector<Vertex> glass;
      for (std::size_t i = 0; i + 2 < part.vertices.size(); i += 3) {
        auto& into = IsGlass(&part.vertices[i]) ? glass : opaque;
        into.insert(into.end(), &part.vertices[i], &part.vertices[i] + 3);
      }
      PartGpu gpu;
      add(opaque, gpu.opaque);
      add(glass, gpu.glass);
      // Taken over opaque and glass triangles together, so one visibility test per copy covers
      // both.
      const Sphere bounds = MeshLod::Bounds(part.vertices);
      gpu.centre = bounds.centre;
      gpu.radius = bounds.radius;
      parts_[m].push_back(std::move(gpu));
    }
  }

  vao_.Create();
  vertices_.Create();
  indices_.Create();
  instances_.Create();
  // The vertex array records the index buffer binding and the attribute setup that follow, so it
  // has to be bound first; Begin then only needs to bind it again.
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(allVertices.size() * sizeof(Vertex)), allVertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(allIndices.size() * sizeof(std::uint32_t)),
               allIndices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(24));
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  // A divisor of 1 advances these once per copy instead of once per vertex. Their pointers are
  // left to Draw, because each span starts at its own offset.
  for (GLuint a = kRow0; a <= kTint; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);

  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

void MeshPass::Track(const FrameScene& frame, const CameraView& view) {
  ++frame_;
  // Indexed like frame.batches, so Upload must be given the same frame in the same order.
  settled_.assign(frame.batches.size(), 0);
  std::uint64_t settled = 0;
  for (std::size_t b = 0; b < frame.batches.size(); ++b) {
    const InstanceBatch& batch = *frame.batches[b];
    // What animates or fades never settles.
    if (batch.animated || batch.fading) continue;
    // Settling is judged on every copy, seen or not, so panning does not unsettle anything.
    const int key = BatchKey(batch);
    // A batch seen for the first time starts its settling count at this frame.
    auto [it, added] = history_.try_emplace(key, History{0, frame_});
    if (added || batch.changed) {
      const std::uint64_t hash =
          HashWords(batch.instances.data(), batch.instances.size() * sizeof(InstanceData), batch.instances.size());
      // Hashing happens only for new batches or those marked changed, so that mark must be set
      // whenever instances differ. If the hash turns out equal, the old changedFrame stays and
      // settling goes on undisturbed.
      if (added || it->second.hash != hash) it->second = {hash, frame_};
    }
    if (frame_ - it->second.changedFrame < kSettleFrames) continue;
    settled_[b] = 1;
    settled = Mix(Mix(settled, static_cast<std::uint64_t>(key)), it->second.hash);
  }
  // Covers the settled batches, their contents and the camera matrix, so a change in any of them
  // gives a new key; it is 0 when nothing has settled.
  settledKey_ = settled == 0 ? 0 : HashWords(view.ViewProjection().data(), sizeof(Mat4), settled);
}

void MeshPass::Upload(const FrameScene& frame, const CameraView& view) {
  spans_.clear();
  staging_.clear();
  const engine::Vec2 half = view.HalfExtent();
  const Mat4& toView = view.View();
  const Vec3 forward = view.forward();
  for (std::size_t b = 0; b < frame.batches.size(); ++b) {
    const InstanceBatch* batch = frame.batches[b];
    const PartGpu& part = parts_[static_cast<size_t>(batch->model)][static_cast<size_t>(batch->part)];
    for (auto& side : bySide_) side.clear();
    for (const InstanceData& d : batch->instances) {
      // Bounding sphere of the copy against the view's sides (depth is left to the clipper).
      const auto& m = d.rows;
      const Vec3 c = part.centre;
      const Vec3 world{m[0] * c.x + m[1] * c.y + m[2] * c.z + m[3], m[4] * c.x + m[5] * c.y + m[6] * c.z + m[7],
                       m[8] * c.x + m[9] * c.y + m[10] * c.z + m[11]};
      // The longest column is the largest scale, so the sphere still encloses an unevenly scaled
      // copy: radius 0.5 under scale (1, 3, 1) becomes 1.5.
      const float scale = std::max(
          {Vec3{m[0], m[4], m[8]}.Length(), Vec3{m[1], m[5], m[9]}.Length(), Vec3{m[2], m[6], m[10]}.Length()});
      const float r = part.radius * scale;
      const Vec3 v = toView.TransformPoint(world);
      // View space is centred on the camera's axis, so the limits are symmetric. With half.x = 10
      // and r = 1.5 a copy is dropped only once it is more than 11.5 from the middle.
      if (std::fabs(v.x) > half.x + r || std::fabs(v.y) > half.y + r) continue;
      const Vec3 local = ViewInCopy(d, forward);
      // One bit per positive axis puts copies that show the same faces into one draw. A local view
      // of (0.3, -0.8, 0.1) gives 1 | 4 = 5, which becomes the sideView (1, -1, 1) and selects the
      // -x, +y and -z groups. Zero counts as negative, which is harmless because faces on that
      // axis are then edge-on.
      const int side = (local.x > 0.0f ? 1 : 0) | (local.y > 0.0f ? 2 : 0) | (local.z > 0.0f ? 4 : 0);
      bySide_[static_cast<size_t>(side)].push_back(d);
    }
    // Batches that Track has not covered count as unsettled.
    const bool settled = b < settled_.size() && settled_[b] != 0;
    for (int side = 0; side < 8; ++side) {
      const auto& copies = bySide_[static_cast<size_t>(side)];
      if (copies.empty()) continue;
      const Vec3 sideView{side & 1 ? 1.0f : -1.0f, side & 2 ? 1.0f : -1.0f, side & 4 ? 1.0f : -1.0f};
      // The byte offset is read before the copies are appended, so it marks where this span
      // begins.
      spans_.push_back({batch, static_cast<GLintptr>(staging_.size() * sizeof(InstanceData)),
                        static_cast<GLsizei>(copies.size()), settled, sideView});
      staging_.insert(staging_.end(), copies.begin(), copies.end());
    }
  }
  // Capacity grows to one and a half times the need, at least 64 KiB, and does not shrink, so
  // small increases from frame to frame keep the same size.
  const std::size_t bytes = staging_.size() * sizeof(InstanceData);
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  // A fresh store each time lets the driver keep drawing from the old one meanwhile.
  if (bytes > instanceCapacity_) instanceCapacity_ = std::max<std::size_t>(bytes * 3 / 2, 64 * 1024);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), staging_.data());
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void MeshPass::Begin(const CameraView& view) {
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, view.ViewProjection().data());
  // Sun from above, from the left of the screen and a little from the viewer's side: tops
  // brightest, the left-hand faces lit, the right-hand faces in soft shade.
  Vec3 towardViewer = -view.forward();
  // Flattening the direction makes the sun's height independent of how steeply the camera looks
  // down.
  towardViewer.y = 0.0f;
  const Vec3 toLight = (Vec3{0, 1, 0} - view.right() * 0.45f + towardViewer.Normalized() * 0.35f).Normalized();
  glUniform3f(program_.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
  // With a level right() square to the view, a top face has diffuse 1 / 1.151 = 0.87, so its red
  // light is 0.60 + 0.47 * 0.87 = 1.01, close to the model's own colour.
  glUniform3f(program_.Uniform("uLightColor"), 0.47f, 0.45f, 0.41f);
  glUniform3f(program_.Uniform("uSky"), 0.60f, 0.61f, 0.66f);
  glUniform3f(program_.Uniform("uGround"), 0.44f, 0.42f, 0.46f);
  glBindVertexArray(vao_.id());
  // glVertexAttribPointer in Draw captures whichever array buffer is bound, so this binding must
  // still hold when Draw runs.
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
}

// Needs the state Begin sets. Pointing the instance attributes at the span's offset makes instance
// 0 its first copy; a part without triangles of this kind returns at once.
void MeshPass::Draw(const Span& span, const Range& range, float minDetail) {
  if (span.count == 0 || range.detail.empty()) return;
  constexpr GLsizei kStride = sizeof(InstanceData);
  for (GLuint i = 0; i < 4; ++i) {
    glVertexAttribPointer(kRow0 + i, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<void*>(span.offset + static_cast<GLintptr>(i * 4 * sizeof(float))));
  }
  const std::array<bool, kFacingGroups> facing = MeshLod::GroupsFacing(span.view);
  for (int g = 0; g < kFacingGroups; ++g) {
    const TriangleRange& group = range.groups[static_cast<size_t>(g)];
    if (!facing[static_cast<size_t>(g)] || group.count == 0) continue;
    const std::span<const float> detail(range.detail.data() + group.first, group.count);
    // Detail is sorted within each group, not across them, so the cut is found group by group.
    const std::size_t triangles = MeshLod::TrianglesToDraw(detail, minDetail);
    if (triangles == 0) continue;
    // Group positions count triangles and firstIndex counts indices: 300 + 20 * 3 = 360, which is
    // byte 1440 in the buffer.
    const std::uintptr_t firstIndex = range.firstIndex + group.first * 3;
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(triangles * 3), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t)), span.count);
    ++drawCalls_;
  }
}

void MeshPass::DrawOpaque(const CameraView& view, MeshSet set) {
  Begin(view);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(CameraView::kFrontFacesClockwise ? GL_CW : GL_CCW);
  const float minDetail = MeshLod::MinDetail(view.PixelsPerUnit());
  for (const Span& span : spans_) {
    // Fading batches wait for DrawBlended, which draws their opaque triangles too.
    if (span.batch->fading) continue;
    if (set == MeshSet::Settled && !span.settled) continue;
    if (set == MeshSet::Unsettled && span.settled) continue;
    Draw(span, PartOf(*span.batch).opaque, minDetail);
  }
  glBindVertexArray(0);
}

// Run this after DrawOpaque: the cull side, front-face winding and depth function are not set here
// and carry over from it.
void MeshPass::DrawBlended(const CameraView& view) {
  Begin(view);
  glEnable(GL_DEPTH_TEST);
  // Blended triangles are still hidden by solid ones, but without depth writes they do not hide
  // each other.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha is accumulated as coverage: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where
  // weighting it like the colours would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
  const float minDetail = MeshLod::MinDetail(view.PixelsPerUnit());
  for (const Span& span : spans_) {
    const PartGpu& part = PartOf(*span.batch);
    if (span.batch->fading) Draw(span, part.opaque, minDetail);
    Draw(span, part.glass, minDetail);
  }
  // Depth clears obey this mask too, so leaving it off would keep a later clear from working.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// The sphere is in the part's own space, before any copy's transform. Bad indices throw here,
// while PartOf does no checking.
Sphere MeshPass::PartBounds(int model, int part) const {
  const PartGpu& gpu = parts_.at(static_cast<size_t>(model)).at(static_cast<size_t>(part));
  return {gpu.centre, gpu.radius};
}

const MeshPass::PartGpu& MeshPass::PartOf(const InstanceBatch& batch) const {
  return parts_[static_cast<size_t>(batch.model)][static_cast<size_t>(batch.part)];
}

}  // namespace cubiklo::desktop
