/*
 * Draws the triangles that UiGeometry builds, using one GL program per kind of quad and a twin of
 * each whose vertices carry their own transform. Init compiles the programs and creates the
 * buffers and the icon layer texture, so it has to succeed before anything else is called. After
 * the geometry of a frame is built, Upload brings the glyph pages up to date and streams vertices
 * and indices; DrawSegment and DrawPlaced then read those buffers, so they must be given the same
 * geometry as that Upload. Glyph textures are kept between frames in pages_, keyed by atlas id and
 * page number. The shaders output premultiplied alpha, which the blend state in SetState relies
 * on.
 */
#include "desktop/render/UiPass.h"

#include <algorithm>
#include <cstdint>

namespace cubiklo::desktop {

namespace {

// Colours, shape parameters and fill mode are flat, so a fragment gets them from one vertex of its
// triangle without interpolation; all vertices of a quad therefore need the same values. The
// locations 0 to 6 must agree with the Attribute calls in Init, and 7 to 10 with kPlacement.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aColor2;
layout(location = 4) in vec4 aP0;
layout(location = 5) in vec4 aP1;
layout(location = 6) in vec4 aFill;

#ifdef UI_PLACED
// World UI: every vertex carries its segment's transform, so segments share draws.
layout(location = 7) in vec4 aPlace0;
layout(location = 8) in vec4 aPlace1;
layout(location = 9) in vec4 aPlace2;
layout(location = 10) in vec4 aPlace3;
#else
uniform mat4 uTransform;
#endif

out vec2 vLocal;
out vec2 vFillPos;
flat out vec4 vColor;
flat out vec4 vColor2;
flat out vec4 vP0;
flat out vec4 vP1;
flat out vec2 vFillMode;

void main() {
  vLocal = aLocal;
  vFillPos = aFill.zw;
  vFillMode = aFill.xy;
  vColor = aColor;
  vColor2 = aColor2;
  vP0 = aP0;
  vP1 = aP1;
#ifdef UI_PLACED
  gl_Position = mat4(aPlace0, aPlace1, aPlace2, aPlace3) * vec4(aPosition, 0.0, 1.0);
#else
  gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
#endif
}
)";

// The distance functions are twins of SpritePainter.cpp; keep them in step.
constexpr const char* kFragmentShader = R"(
in vec2 vLocal;
in vec2 vFillPos;
flat in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vP0;
flat in vec4 vP1;
flat in vec2 vFillMode;

uniform sampler2D uGlyphs;
uniform vec2 uGlyphScale;  // glyph uvs are in whole-page units; the texture holds the rows used so far
uniform sampler2D uLayers;

layout(location = 0) out vec4 fragColor;

const float kPi = 3.14159265;
const vec3 kShadow = vec3(0.16, 0.13, 0.22);

float cover(float d, float aa) { return clamp(0.5 - d / aa, 0.0, 1.0); }
vec4 over(vec4 top, vec4 below) { return top + below * (1.0 - top.a); }
vec4 premul(vec3 rgb, float a) { return vec4(rgb * a, a); }

float sdRoundBox(vec2 p, vec2 b, float r) {
  r = clamp(r, 0.0, min(b.x, b.y));
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
vec2 rotate(vec2 p, float degrees) {
  float a = radians(degrees);
  float c = cos(a);
  float s = sin(a);
  return vec2(c * p.x - s * p.y, s * p.x + c * p.y);
}
float sdSegment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a;
  vec2 ba = b - a;
  float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-12), 0.0, 1.0);
  return length(pa - ba * h);
}
float sdTriangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  float d = min(min(dot(pq0, pq0), dot(pq1, pq1)), dot(pq2, pq2));
  float side = min(min(s * (v0.x * e0.y - v0.y * e0.x), s * (v1.x * e1.y - v1.y * e1.x)),
                   s * (v2.x * e2.y - v2.y * e2.x));
  return -sqrt(d) * sign(side);
}
float sdHeart(vec2 p) {
  p.x = abs(p.x);
  if (p.y + p.x > 1.0) return length(p - vec2(0.25, 0.75)) - sqrt(2.0) / 4.0;
  float m = 0.5 * max(p.x + p.y, 0.0);
  vec2 a = p - vec2(0.0, 1.0);
  vec2 b = p - vec2(m, m);
  return sqrt(min(dot(a, a), dot(b, b))) * sign(p.x - p.y);
}
float sdStar(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float sdArc(vec2 p, float radius, float middle, float halfOpening) {
  p = rotate(p, 90.0 - middle);
  p.x = abs(p.x);
  float h = radians(halfOpening);
  vec2 sc = vec2(sin(h), cos(h));
  return (sc.y * p.x > sc.x * p.y) ? length(p - sc * radius) : abs(length(p) - radius);
}

#if UI_PROGRAM == 5
float layerDistance(int shape, vec2 p, vec3 a, vec3 b) {
  if (shape == 0) return sdRoundBox(rotate(p - a.xy, -b.y), vec2(a.z, b.x), 0.0);
  if (shape == 1) return length(p - a.xy) - a.z;
  if (shape == 2) return sdSegment(p, a.xy, vec2(a.z, b.x));
  if (shape == 3) return sdTriangle(p, a.xy, vec2(a.z, b.x), b.yz);
  if (shape == 4) return sdHeart((p - a.xy) / a.z) * a.z;
  if (shape == 5) return sdStar(p - a.xy, a.z, b.x);
  return sdArc(p - a.xy, a.z, b.x, b.y);
}
#endif

#if UI_PROGRAM == 5
vec4 shadeIcon(vec2 p, float aa) {
  int first = int(vP0.y + 0.5);
  int count = int(vP0.z + 0.5);
  vec4 acc = vec4(0.0);
  for (int i = 0; i < count; ++i) {
    int row = first + i;
    vec4 t0 = texelFetch(uLayers, ivec2(0, row), 0);
    vec4 t1 = texelFetch(uLayers, ivec2(1, row), 0);
    vec4 t2 = texelFetch(uLayers, ivec2(2, row), 0);
    vec4 t3 = texelFetch(uLayers, ivec2(3, row), 0);
    bool erase = t0.x >= 15.5;
    int shape = int(t0.x + 0.5) - (erase ? 16 : 0);
    float d = layerDistance(shape, p, t0.yzw, t1.xyz) - t1.w;
    if (t2.x > 0.0) d = abs(d + t2.x * 0.5) - t2.x * 0.5;
    float c = cover(d, aa);
    if (erase) {
      acc *= 1.0 - c;
    } else {
      vec3 rgb = mix(t3.rgb * vColor.rgb, t3.rgb, t2.y);
      acc = over(premul(rgb, t3.a * c), acc);
    }
  }
  return acc * vColor.a;
}
#endif

#if UI_PROGRAM <= 4
// Horizontal and vertical fills cut the frame to the filled part of the same shape, so a
// progress bar keeps its round end.
float fillClip(vec2 p, vec2 halfSize, float r) {
  float method = vFillMode.x;
  float amount = vFillMode.y;
  if (method > 0.5 && method < 1.5) {
    vec2 h = vec2(halfSize.x * amount, halfSize.y);
    return sdRoundBox(p - vec2(h.x - halfSize.x, 0.0), h, r);
  }
  if (method > 1.5 && method < 2.5) {
    vec2 h = vec2(halfSize.x, halfSize.y * amount);
    return sdRoundBox(p - vec2(0.0, h.y - halfSize.y), h, r);
  }
  return -1e6;
}
#endif

#if UI_PROGRAM <= 4
vec4 shadeFrame(vec2 p, float aa) {
  vec2 halfSize = vP0.yz;
  float r = vP0.w;
  vec3 tint = vColor.rgb;
  float clip = fillClip(p, halfSize, r);
#if UI_PROGRAM == 1
  // Panel: a soft card lifted off the page.
  float d = max(sdRoundBox(p, halfSize, r), clip);
  float ds = sdRoundBox(p - vec2(0.0, -6.0), halfSize, r);
  float shadow = 0.22 * (1.0 - smoothstep(-14.0, 16.0, ds));
  float t = clamp(p.y / max(halfSize.y, 1.0) * 0.5 + 0.5, 0.0, 1.0);
  vec3 body = tint * mix(0.975, 1.02, t);
  body = mix(body, tint * 0.9, 0.7 * smoothstep(-3.5, -1.0, d));
  return over(premul(min(body, vec3(1.0)), cover(d, aa)), premul(kShadow, shadow)) * vColor.a;
#elif UI_PROGRAM == 2
  // Button: a pill face on a darker lip; pressing pushes the face down onto the lip.
  float lip = vP1.y;
  float down = vP1.z * lip * 0.7;
  vec2 faceHalf = vec2(halfSize.x, halfSize.y - lip * 0.5);
  float rf = min(r, min(faceHalf.x, faceHalf.y));
  vec2 faceCentre = vec2(0.0, lip * 0.5 - down);
  float dFace = max(sdRoundBox(p - faceCentre, faceHalf, rf), clip);
  float dBase = max(sdRoundBox(p - vec2(0.0, -lip * 0.5), faceHalf, rf), clip);
  float ds = sdRoundBox(p - vec2(0.0, -lip * 0.5 - 2.5), faceHalf, rf);
  float shadow = 0.2 * (1.0 - smoothstep(-5.0, 7.0, ds));
  float t = clamp((p.y - faceCentre.y + faceHalf.y) / (2.0 * faceHalf.y), 0.0, 1.0);
  vec3 face = mix(tint, mix(tint, vec3(1.0), 0.18), t * t);
  vec4 c = premul(kShadow, shadow * (1.0 - vP1.z * 0.5));
  c = over(premul(tint * 0.72, cover(dBase, aa)), c);
  c = over(premul(face, cover(dFace, aa)), c);
  return c * vColor.a;
#elif UI_PROGRAM == 3
  // Bar: flat with a faint light along its top.
  float d = max(sdRoundBox(p, halfSize, r), clip);
  float t = clamp(p.y / max(halfSize.y, 1.0) * 0.5 + 0.5, 0.0, 1.0);
  vec3 body = mix(tint * 0.95, mix(tint, vec3(1.0), 0.12), t);
  return premul(body, cover(d, aa)) * vColor.a;
#elif UI_PROGRAM == 4
  // Slider knob: a round cap with a ring in the second colour.
  float d = length(p) - r;
  float ds = length(p - vec2(0.0, -2.0)) - r;
  float shadow = 0.25 * (1.0 - smoothstep(-3.0, 5.0, ds));
  float ring = smoothstep(-r * 0.3 - aa, -r * 0.3, d);
  vec3 body = mix(tint, vColor2.rgb, ring * vColor2.a);
  return over(premul(body, cover(d, aa)), premul(kShadow, shadow)) * vColor.a;
#else
  float d = max(sdRoundBox(p, halfSize, r), clip);
  return premul(tint, cover(d, aa)) * vColor.a;
#endif
}
#endif

float glyphAt(vec2 uv) { return texture(uGlyphs, clamp(uv, vP1.xy, vP1.zw) * uGlyphScale).r; }

float fillMask(vec2 fw, bool frame) {
  float method = vFillMode.x;
  float amount = vFillMode.y;
  if (method < 0.5 || amount >= 1.0) return 1.0;
  if (method > 2.5) {
    // Radial: clockwise from twelve o'clock.
    vec2 d = vFillPos - vec2(0.5);
    float a = atan(d.x, d.y);
    if (a < 0.0) a += 2.0 * kPi;
    return clamp((amount * 2.0 * kPi - a) * length(d) / max(length(fw), 1e-6) + 0.5, 0.0, 1.0);
  }
  if (frame) return 1.0;
  if (method < 1.5) return clamp((amount - vFillPos.x) / max(fw.x, 1e-6) + 0.5, 0.0, 1.0);
  return clamp((amount - vFillPos.y) / max(fw.y, 1e-6) + 0.5, 0.0, 1.0);
}

void main() {
  // One screen pixel in shape units; derivatives taken before any branching.
  float aa = max(max(length(vec2(dFdx(vLocal.x), dFdy(vLocal.x))), length(vec2(dFdx(vLocal.y), dFdy(vLocal.y)))), 1e-6);
  vec2 fw = fwidth(vFillPos);
#if UI_PROGRAM <= 4
  fragColor = shadeFrame(vLocal, aa) * fillMask(fw, true);
#elif UI_PROGRAM == 5
  fragColor = shadeIcon(vLocal, aa) * fillMask(fw, false);
#elif UI_PROGRAM == 6
  fragColor = premul(vColor.rgb, vColor.a * glyphAt(vLocal));
#else
  // Bold stroke and outline, grown beforehand (GrownGlyphs): red and green.
  vec2 grown = texture(uGlyphs, vLocal * uGlyphScale).rg;
  vec4 text = premul(vColor.rgb, vColor.a * grown.r);
  fragColor = over(text, premul(vColor2.rgb, vColor2.a * grown.g));
#endif
}
)";

// The stride is 96 bytes, 24 floats of 4 bytes each.
constexpr GLsizei kStride = sizeof(UiVertex);
// Follows straight on from location 6, the last one a UiVertex uses; aPlace0 in the vertex shader
// has the same number.
constexpr GLuint kPlacement = 7;  // four columns from here
// Transforms are copied to the GPU as raw bytes and read back as four vec4 columns, so padding or
// extra fields in Mat4 would shift the columns.
static_assert(sizeof(Mat4) == 16 * sizeof(float));

// Refills a stream buffer, growing it by half again when it is too small.
void Stream(GLenum target, std::size_t bytes, const void* data, std::size_t& capacity, std::size_t least) {
  // A stream of 100000 bytes into a smaller buffer makes room for 150000, while a first stream of
  // 1000 bytes gets the `least` size. The capacity does not shrink again, so a steady UI soon
  // stops growing its buffers.
  if (bytes > capacity) capacity = std::max(bytes * 3 / 2, least);
  // Giving the buffer fresh storage each time lets the driver keep the old contents for draws
  // still in flight instead of waiting for them. For the element target this acts on the index
  // buffer of the bound vertex array, so the caller binds that array first.
  glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Two-channel pages are the grown ones, with the bold stroke in red and the outline in green; the
// others hold plain glyph coverage in red. The format has to match the bytes per texel of
// page.texels.
GLenum FormatOf(const AtlasPage& page) { return page.channels == 2 ? GL_RG : GL_RED; }

// The attribute is recorded in the bound vertex array and reads from whatever buffer is bound to
// GL_ARRAY_BUFFER at this moment, so both must be bound beforehand. The offset counts floats: 4
// becomes byte 16.
void Attribute(GLuint index, GLint size, std::size_t offsetFloats) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<void*>(offsetFloats * sizeof(float)));
}

}  // namespace

// Needs a current GL context. It stops at the first program that fails to build and returns false,
// before any buffer, vertex array or texture of the pass is created.
bool UiPass::Init(const SpritePainter& sprites, std::string& error) {
  // The define must stand ahead of the source, since the #ifdef blocks choose the attributes or
  // the uniform when the shader is compiled.
  const std::string placedVertex = std::string("#define UI_PLACED\n") + kVertexShader;
  for (int i = 0; i < kUiProgramCount; ++i) {
    // The number picks the shader's branches: 0 to 4 compile shadeFrame, 5 shadeIcon, 6 plain text
    // and 7 text with bold and outline. It is the value of UiProgram, so reordering that enum
    // means renumbering the #if lines of the fragment shader.
    const std::string fragment = "#define UI_PROGRAM " + std::to_string(i) + "\n" + kFragmentShader;
    for (const bool placed : {false, true}) {
      GlProgram& program = (placed ? placedPrograms_ : programs_)[static_cast<size_t>(i)];
      const std::string name = (placed ? "placed ui " : "ui ") + std::to_string(i);
      if (!program.Build(name, placed ? placedVertex.c_str() : kVertexShader, fragment, error)) return false;
      program.Use();
      // Samplers hold texture unit numbers, and a program remembers them, so setting them once is
      // enough. SetState binds the layer texture to unit 1 and leaves unit 0 active for glyph
      // pages.
      glUniform1i(program.Uniform("uGlyphs"), 0);
      glUniform1i(program.Uniform("uLayers"), 1);
      // A neutral scale to begin with; the draw methods replace it when a draw has a glyph page.
      glUniform2f(program.Uniform("uGlyphScale"), 1.0f, 1.0f);
    }
  }

  vao_.Create();
  placedVao_.Create();
  vertices_.Create();
  indices_.Create();
  placements_.Create();
  placedIndices_.Create();
  // Both arrays read the same vertex buffer. The index buffer is part of a vertex array's own
  // state, so each gets its own: one for the geometry's indices as they are, the other for the
  // list DrawPlaced gathers.
  for (const GLuint vao : {vao_.id(), placedVao_.id()}) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vao == vao_.id() ? indices_.id() : placedIndices_.id());
    // Offsets follow the field order of UiVertex: position 0, shape space 2, main colour 4, second
    // colour 8, p0 12, p1 16 and fill 20, which ends at 24 floats. A field added or moved there
    // has to be matched here.
    Attribute(0, 2, 0);
    Attribute(1, 2, 2);
    Attribute(2, 4, 4);
    Attribute(3, 4, 8);
    Attribute(4, 4, 12);
    Attribute(5, 4, 16);
    Attribute(6, 4, 20);
  }
  // The placed vertex array reads each vertex's transform, column by column, beside it.
  glBindBuffer(GL_ARRAY_BUFFER, placements_.id());
  // This relies on placedVao_ still being bound, as the last one of the loop above; with the loop
  // order swapped, the columns would end up in the other array. Column 2, for example, becomes
  // location 9 and starts at byte 32 of each matrix.
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(kPlacement + column);
    glVertexAttribPointer(kPlacement + column, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                          reinterpret_cast<void*>(static_cast<std::uintptr_t>(column * 4 * sizeof(float))));
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  const std::vector<float> packed = sprites.PackLayers();
  // At least one row, so that the texture has storage even when there are no layers. The shader
  // takes the row from the layer's number and the four texels of that row as its parameters.
  const auto rows = static_cast<GLsizei>(std::max<std::size_t>(1, sprites.AllLayers().size()));
  // Zero-filled to the full size that glTexImage2D reads, so an empty or shorter packed list still
  // gives defined texels.
  std::vector<float> texels(static_cast<std::size_t>(rows) * SpritePainter::kTexelsPerLayer * 4, 0.0f);
  std::copy(packed.begin(), packed.end(), texels.begin());
  layers_.Create();
  glBindTexture(GL_TEXTURE_2D, layers_.id());
  // The texture has no mipmaps, and GL's default minifying filter would want them and treat the
  // texture as incomplete. The values are parameters fetched by texel, so blending neighbours
  // would make no sense either.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, SpritePainter::kTexelsPerLayer, rows, 0, GL_RGBA, GL_FLOAT, texels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

// Sends a page whole when its texture is new or its size has changed, and otherwise just the
// rectangle touched since the last call. Taking that rectangle clears it in the atlas, so it must
// reach the texture in the same call.
void UiPass::UploadAtlas(const AtlasHandle& atlas) {
  // Page rows are packed without padding. With GL's usual alignment of 4, a one-channel row of 510
  // texels would be read as 512 bytes and the picture would slant.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (std::size_t i = 0; i < atlas.pages->PageCount(); ++i) {
    const AtlasPage& page = atlas.pages->Page(i);
    // A page with no rows yet gets no texture, which also keeps zero out of the size / rows
    // division in the draw methods.
    if (page.rows <= 0) continue;
    auto [it, added] = pages_.try_emplace({atlas.id, static_cast<int>(i)});
    PageTexture& texture = it->second;
    // The texture holds just the rows in use, so when a page grows from 256 to 512 rows its
    // storage is made anew and filled from the start; a partial update could not reach the new
    // rows.
    if (added || texture.rows != page.rows || texture.size != page.size) {
      if (added) texture.texture.Create();
      glBindTexture(GL_TEXTURE_2D, texture.texture.id());
      // Filters and wrapping stay with the texture object, so a page that merely grows keeps them.
      if (added) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      }
      glTexImage2D(GL_TEXTURE_2D, 0, page.channels == 2 ? GL_RG8 : GL_R8, page.size, page.rows, 0, FormatOf(page),
                   GL_UNSIGNED_BYTE, page.texels.data());
      // The next call compares against these, and the draw methods derive uGlyphScale from them,
      // so they must describe the storage just made.
      texture.size = page.size;
      texture.rows = page.rows;
      (void)atlas.pages->TakeDirtyRect(i);
      // The whole page has gone up, including the dirty rectangle taken and dropped above; left
      // pending, it would be sent a second time by the next call.
      continue;
    }
    const std::optional<AtlasRect> dirty = atlas.pages->TakeDirtyRect(i);
    if (!dirty) continue;
    glBindTexture(GL_TEXTURE_2D, texture.texture.id());
    // The source pointer is the start of the page, so GL is told the page's row length and where
    // the rectangle begins. For x 10, y 20 in a one-channel page 1024 wide, reading starts at byte
    // 20 * 1024 + 10 = 20490.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, page.size);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, dirty->x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, dirty->y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, dirty->x, dirty->y, dirty->w, dirty->h, FormatOf(page), GL_UNSIGNED_BYTE,
                    page.texels.data());
    // Unpack settings are global to the context; left as they are, they would shift the source of
    // the next texture upload, even the full one of the next page.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Call once the frame's geometry is complete and before its draws. It also starts the draw call
// count again from zero.
void UiPass::Upload(const UiGeometry& geometry, const FontBank& fonts) {
  drawCalls_ = 0;
  // Forgets the textures of atlases the font bank no longer holds; the first half of a key is the
  // atlas id.
  std::erase_if(pages_, [&](const auto& entry) { return !fonts.Has(entry.first.first); });
  // Skips just immediate repeats, which costs nothing to check. With draws using atlases A, A, B,
  // A, UploadAtlas runs three times, and the last run finds the pages of A already up to date.
  std::uint64_t lastAtlas = 0;
  for (const UiDraw& draw : geometry.draws()) {
    if (!draw.atlas || draw.atlas.pages == nullptr || draw.atlas.id == lastAtlas) continue;
    lastAtlas = draw.atlas.id;
    UploadAtlas(draw.atlas);
  }

  const std::size_t vertexBytes = geometry.vertices().size() * sizeof(UiVertex);
  const std::size_t indexBytes = geometry.indices().size() * sizeof(std::uint32_t);
  // Bound for the element stream below, which would otherwise go to the index buffer of another
  // vertex array, or to none.
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  Stream(GL_ARRAY_BUFFER, vertexBytes, geometry.vertices().data(), vertexCapacity_, 64 * 1024);
  Stream(GL_ELEMENT_ARRAY_BUFFER, indexBytes, geometry.indices().data(), indexCapacity_, 32 * 1024);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Sets the state that both draw methods share. It turns depth writes off, and each of them turns
// them on again when done.
void UiPass::SetState(bool depthTested) const {
  // Unit 1 is served first so that unit 0 is left active: the draw methods bind glyph pages
  // without choosing a unit.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, layers_.id());
  glActiveTexture(GL_TEXTURE0);
  // World canvases can be seen from behind and transforms may mirror them, so both faces are
  // drawn.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The shader has already multiplied colour by alpha, hence GL_ONE for the source. White at alpha
  // 0.5 arrives as 0.5 and is added to half of what lies below; GL_SRC_ALPHA would darken it to
  // 0.25.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Quads have soft, partly clear edges and lie in one plane, so layering comes from the draw
  // order. Depth written by clear pixels would also hide things drawn later behind them.
  glDepthMask(GL_FALSE);
  if (depthTested) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
}

// Null for draws without glyphs and for pages that were not uploaded. The pointer leads into
// pages_, which the draw methods leave unchanged, so it stays good while they run.
const UiPass::PageTexture* UiPass::PageOf(const UiDraw& draw) const {
  if (!draw.atlas) return nullptr;
  const auto it = pages_.find({draw.atlas.id, draw.page});
  return it != pages_.end() ? &it->second : nullptr;
}

// Gives every vertex the transform of its segment, so that neighbouring segments can share a draw
// call; depth testing is always on here. A segment should be listed once: its vertices hold a
// single transform, so with two placements of it the later one would apply to both.
void UiPass::DrawPlaced(const UiGeometry& geometry, std::span<const UiPlacement> placed) {
  // Runs of draws of one kind and one glyph page, in the order given, each one draw.
  runs_.clear();
  placedIndexList_.clear();
  // A first pass finds how far into the vertex buffer the placed segments reach, so that just that
  // many transforms are sent. Draws ending at vertices 40 and 100 give 100.
  std::size_t vertexEnd = 0;
  for (const UiPlacement& p : placed) {
    // Placements of unknown segments are passed over; the second pass repeats the same test so
    // that both see the same draws.
    if (p.segment >= geometry.segments().size()) continue;
    const UiSegment& segment = geometry.segments()[p.segment];
    for (std::size_t i = segment.firstDraw; i < segment.firstDraw + segment.drawCount; ++i) {
      const UiDraw& draw = geometry.draws()[i];
      vertexEnd = std::max<std::size_t>(vertexEnd, draw.firstVertex + draw.vertexCount);
    }
  }
  // Returns before any GL state is touched when the list is empty or its segments have no draws.
  if (vertexEnd == 0) return;
  // Grows but does not shrink. Entries of vertices outside the placed segments may keep old
  // transforms; the index list does not refer to them.
  if (transforms_.size() < vertexEnd) transforms_.resize(vertexEnd);
  for (const UiPlacement& p : placed) {
    if (p.segment >= geometry.segments().size()) continue;
    const UiSegment& segment = geometry.segments()[p.segment];
    for (std::size_t i = segment.firstDraw; i < segment.firstDraw + segment.drawCount; ++i) {
      const UiDraw& draw = geometry.draws()[i];
      // Transforms line up with vertices by position, because one index reads both buffers: a draw
      // with firstVertex 8 and 4 vertices fills entries 8 to 11.
      std::fill_n(transforms_.begin() + draw.firstVertex, draw.vertexCount, p.transform);
      const PageTexture* page = PageOf(draw);
      // Draws are merged with the run just before and are not sorted, as blending depends on their
      // order. Panel, Text, Text on the same page and then Icon make three runs; frames and icons
      // have a null page and so break on the program alone.
      if (runs_.empty() || runs_.back().program != draw.program || runs_.back().page != page) {
        runs_.push_back({draw.program, page, placedIndexList_.size(), 0});
      }
      // Indices are copied unchanged: they count from the start of the whole vertex buffer, which
      // the placed vertex array shares.
      const auto first = geometry.indices().begin() + draw.firstIndex;
      placedIndexList_.insert(placedIndexList_.end(), first, first + draw.indexCount);
      runs_.back().count += draw.indexCount;
    }
  }

  // The vertex array comes before the streams, since the element stream fills the index buffer
  // that belongs to it.
  glBindVertexArray(placedVao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, placements_.id());
  Stream(GL_ARRAY_BUFFER, vertexEnd * sizeof(Mat4), transforms_.data(), placementCapacity_, 64 * 1024);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  Stream(GL_ELEMENT_ARRAY_BUFFER, placedIndexList_.size() * sizeof(std::uint32_t), placedIndexList_.data(),
         placedIndexCapacity_, 32 * 1024);
  SetState(true);
  for (const PlacedRun& run : runs_) {
    GlProgram& program = placedPrograms_[static_cast<size_t>(run.program)];
    program.Use();
    if (run.page != nullptr) {
      // Glyph uvs refer to the full square page, while the texture ends at the last used row, so v
      // is stretched. For a page of 1024 with 256 rows the scale is 4: v 0.125 means row 128 and
      // becomes 0.5, which is row 128 of 256.
      const float scale = static_cast<float>(run.page->size) / static_cast<float>(run.page->rows);
      glUniform2f(program.Uniform("uGlyphScale"), 1.0f, scale);
    }
    glBindTexture(GL_TEXTURE_2D, run.page != nullptr ? run.page->texture.id() : 0);
    // With an index buffer bound, the pointer argument is a byte offset into it: a run starting at
    // index 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(run.first * sizeof(std::uint32_t)));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  // Depth writes go back on because later opaque drawing needs them, and glClear leaves the depth
  // buffer alone while they are off.
  glDepthMask(GL_TRUE);
}

// Draws one segment straight from the uploaded indices, with one GL call per UiDraw and the
// transform as a uniform. A segment index out of range or a segment without draws does nothing.
void UiPass::DrawSegment(const UiGeometry& geometry, std::size_t segmentIndex, const Mat4& transform,
                         bool depthTested) {
  if (segmentIndex >= geometry.segments().size()) return;
  const UiSegment& segment = geometry.segments()[segmentIndex];
  if (segment.drawCount == 0) return;
  glBindVertexArray(vao_.id());
  SetState(depthTested);
  GLuint bound = 0;
  // No program has the number -1, so the first draw is sure to select its program and set the
  // transform.
  int current = -1;
  for (std::size_t i = segment.firstDraw; i < segment.firstDraw + segment.drawCount; ++i) {
    const UiDraw& draw = geometry.draws()[i];
    const bool programChanged = static_cast<int>(draw.program) != current;
    if (programChanged) {
      current = static_cast<int>(draw.program);
      GlProgram& program = programs_[static_cast<size_t>(current)];
      program.Use();
      // Uniforms belong to a program, so the transform is set again after each switch although it
      // stays the same for the whole segment. GL_FALSE means the matrix is already stored column
      // by column.
      glUniformMatrix4fv(program.Uniform("uTransform"), 1, GL_FALSE, transform.data());
    }
    const PageTexture* page = PageOf(draw);
    const GLuint texture = page != nullptr ? page->texture.id() : 0;
    // The scale depends on the page but is stored in the program, so either change calls for it:
    // Text followed by TextEffects may keep the texture and still needs it set.
    if (page != nullptr && (texture != bound || programChanged)) {
      const float scale = static_cast<float>(page->size) / static_cast<float>(page->rows);
      glUniform2f(programs_[static_cast<size_t>(current)].Uniform("uGlyphScale"), 1.0f, scale);
    }
    // The first draw binds even when it has no page, because `bound` starts at 0 while unit 0 may
    // still hold a texture from earlier drawing.
    if (texture != bound || i == segment.firstDraw) {
      glBindTexture(GL_TEXTURE_2D, texture);
      bound = texture;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(draw.firstIndex) * sizeof(std::uint32_t)));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace cubiklo::desktop
