/*
 * Hands out glyph atlases and the grown strokes made from them, building each on first request and
 * stamping it with the current frame. Atlas gives empty handles until Init has succeeded. EndFrame
 * moves the frame counter on and drops what has gone unused, so the raw pointers in a handle last
 * only as long as its entry. Atlases and strokes take their ids from one counter, which lets Has
 * search both maps for one id.
 */
#include "desktop/render/FontBank.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "engine/Log.h"

namespace cubiklo::desktop {

namespace {

// Steps above the exact sizes, about 15% apart: a step is at most that much too big.
constexpr std::array<int, 10> kSteps{56, 64, 74, 85, 98, 112, 128, 144, 160, 160};

int PageSizeFor(int pixelSize) {
  if (pixelSize <= 24) return 512;
  if (pixelSize <= 56) return 1024;
  return 2048;
}

}  // namespace

bool FontBank::Init(std::string& error) {
  try {
    fontFiles_ = std::make_shared<FontCache>();
    chains_[static_cast<size_t>(Language::English)] = FindFontChain(Language::English);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  // Comes after the English search because a failed one copies that chain.
  for (const Language lang : {Language::SimplifiedChinese, Language::TraditionalChinese}) {
    auto& chain = chains_[static_cast<size_t>(lang)];
    try {
      chain = FindFontChain(lang);
    } catch (const std::exception& e) {
      engine::LogWarning(std::string("text: ") + e.what() + "; drawing with the English fonts");
      chain = chains_[static_cast<size_t>(Language::English)];
    }
  }
  ready_ = true;
  return true;
}

int FontBank::AtlasSize(float pixelSize, bool exact) {
  const int size = std::max(6, static_cast<int>(std::lround(pixelSize)));
  if (exact && size <= kLargestExactSize) return size;
  if (!exact && size <= kLargestExactSize) {
    // World text: even sizes from 8 up, enough steps to stay sharp while zooming.
    return std::max(8, (size + 3) / 4 * 4);
  }
  // The first step that is large enough wins, so 49 gets 56 and 100 gets 112; 200 passes them all
  // and gets the largest size.
  for (const int step : kSteps) {
    if (size <= step) return step;
  }
  return kLargestSize;
}

AtlasHandle FontBank::Atlas(Language lang, float pixelSize, bool exact) {
  if (!ready_) return {};
  const int langIndex = std::clamp(static_cast<int>(lang), 0, 2);
  const int size = AtlasSize(pixelSize, exact);
  auto [it, added] = atlases_.try_emplace({langIndex, size});
  Slot& slot = it->second;
  if (added) {
    try {
      slot.atlas =
          std::make_unique<GlyphAtlas>(chains_[static_cast<size_t>(langIndex)], size, PageSizeFor(size), fontFiles_);
      slot.id = nextId_++;
    } catch (const std::exception& e) {
      engine::LogError(std::string("text: ") + e.what());
      // The empty slot was inserted before the build; left behind, it would be returned as a null
      // atlas by the next request instead of a new attempt.
      atlases_.erase(it);
      return {};
    }
  }
  slot.lastUsed = frame_;
  return {slot.atlas.get(), slot.id, slot.atlas.get()};
}

// Expects a handle from Atlas. One from Grown carries a stroke set's id, which EndFrame finds
// among no atlases, so the new set would go at the next EndFrame.
AtlasHandle FontBank::Grown(const AtlasHandle& atlas, float boldTexels, float outerTexels, float spacing, int margin) {
  if (!atlas) return {};
  // Floats are keyed by their exact bits, so radii that differ in the last bit get separate sets.
  const auto key =
      std::make_tuple(atlas.id, std::bit_cast<std::uint32_t>(boldTexels), std::bit_cast<std::uint32_t>(outerTexels),
                      std::bit_cast<std::uint32_t>(spacing), margin);
  auto [it, added] = grown_.try_emplace(key);
  GrownSlot& slot = it->second;
  if (added) {
    slot.glyphs = std::make_unique<GrownGlyphs>(boldTexels, outerTexels, spacing, margin);
    slot.id = nextId_++;
  }
  slot.lastUsed = frame_;
  return {atlas.atlas, slot.id, slot.glyphs.get()};
}

bool FontBank::Has(std::uint64_t id) const {
  return std::any_of(atlases_.begin(), atlases_.end(), [&](const auto& entry) { return entry.second.id == id; }) ||
         std::any_of(grown_.begin(), grown_.end(), [&](const auto& entry) { return entry.second.id == id; });
}

void FontBank::EndFrame(int keepFrames) {
  // Counted up first, so an entry used in the frame just ended has age 1 and a `keepFrames` of 0
  // drops everything.
  ++frame_;
  std::erase_if(atlases_, [&](const auto& entry) {
    return frame_ - entry.second.lastUsed > static_cast<std::uint64_t>(keepFrames);
  });
  // Grown strokes are cheap to make again and a zoom leaves a trail of them.
  const auto keepGrown = static_cast<std::uint64_t>(std::min(keepFrames, kKeepGrownFrames));
  // Runs after the atlases are thinned out, so strokes go in the same call as their atlas.
  std::erase_if(grown_, [&](const auto& entry) {
    const std::uint64_t atlas = std::get<0>(entry.first);
    const bool atlasGone =
        std::none_of(atlases_.begin(), atlases_.end(), [&](const auto& a) { return a.second.id == atlas; });
    return atlasGone || frame_ - entry.second.lastUsed > keepGrown;
  });
}

}  // namespace cubiklo::desktop
