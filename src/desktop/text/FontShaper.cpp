/*
 * Measures characters and character pairs of one font face through HarfBuzz, in fractions of a
 * pixel. The constructor loads the face and fixes its scale, on which the later results depend.
 * Kerning answers from a table of pairs and calls ShapePair only for a pair it has not met.
 */
#include "desktop/text/FontShaper.h"

#include <hb.h>

#include <stdexcept>
#include <string>

namespace cubiklo::desktop {
namespace {

// HarfBuzz positions in 1/64 pixel, like FreeType.
constexpr int kSubpixels = 64;

struct BufferFree {
  void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

}  // namespace

void FontShaper::FontFree::operator()(hb_font_t* font) const { hb_font_destroy(font); }

FontShaper::FontShaper(const FontFace& face, int pixelSize) {
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(face.path.c_str());
  if (blob == nullptr) throw std::runtime_error("text shaping: cannot read font " + face.path);
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(face.faceIndex));
  // The face holds its own reference to the blob, and the font below one to the face, so the local
  // references can be dropped and font_ alone keeps all three alive.
  hb_blob_destroy(blob);
  const unsigned glyphs = hb_face_get_glyph_count(hbFace);
  font_.reset(hb_font_create(hbFace));
  hb_face_destroy(hbFace);
  // HarfBuzz does not return null for a face index the file lacks; it gives an empty face, which
  // shows only as a glyph count of zero.
  if (glyphs == 0) {
    throw std::runtime_error("text shaping: no face " + std::to_string(face.faceIndex) + " in " + face.path);
  }
  // At 16 px the scale is 1024 units per em, so an advance of half an em comes back as 512 and
  // Advance returns 8.0.
  hb_font_set_scale(font_.get(), pixelSize * kSubpixels, pixelSize * kSubpixels);
}

FontShaper::~FontShaper() = default;

bool FontShaper::Has(char32_t c) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(font_.get(), c, &glyph) != 0;
}

float FontShaper::Advance(char32_t c) const {
  hb_codepoint_t glyph = 0;
  if (hb_font_get_nominal_glyph(font_.get(), c, &glyph) == 0) return 0.0f;
  return static_cast<float>(hb_font_get_glyph_h_advance(font_.get(), glyph)) / kSubpixels;
}

float FontShaper::Kerning(char32_t left, char32_t right) {
  // The left character fills the upper 32 bits, so "AV" and "VA" are separate entries.
  const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
  if (const auto found = pairs_.find(key); found != pairs_.end()) return found->second;
  // Zero results are stored too, so pairs without kerning are not shaped again.
  return pairs_.emplace(key, ShapePair(left, right)).first->second;
}

float FontShaper::ShapePair(char32_t left, char32_t right) const {
  hb_codepoint_t leftGlyph = 0;
  hb_codepoint_t rightGlyph = 0;
  if (hb_font_get_nominal_glyph(font_.get(), left, &leftGlyph) == 0 ||
      hb_font_get_nominal_glyph(font_.get(), right, &rightGlyph) == 0) {
    return 0.0f;
  }
  const std::unique_ptr<hb_buffer_t, BufferFree> buffer(hb_buffer_create());
  const std::uint32_t text[2] = {left, right};
  hb_buffer_add_utf32(buffer.get(), text, 2, 0, 2);
  hb_buffer_guess_segment_properties(buffer.get());
  hb_shape(font_.get(), buffer.get(), nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
  // A ligature or a substituted form is not a pair of the glyphs the atlas draws.
  if (count != 2 || infos[0].codepoint != leftGlyph || infos[1].codepoint != rightGlyph) return 0.0f;
  const hb_position_t nominal = hb_font_get_glyph_h_advance(font_.get(), leftGlyph);
  // The pair's kerning shows up as a change to the first glyph's advance: 590 shaped against 640
  // nominal gives -50 / 64, about -0.78 pixels.
  return static_cast<float>(positions[0].x_advance - nominal) / kSubpixels;
}

}  // namespace cubiklo::desktop
