/*
 * Compares the recorded inputs of each listed canvas and world text with those kept from before,
 * and rebuilds only the segments that differ. A frame runs as Begin, then AddCanvas or AddText in
 * drawing order, then End. The Add calls decide what is dirty; End alone clears and refills the
 * shared UiGeometry.
 */
#include "desktop/render/RetainedUi.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"

namespace cubiklo::desktop {

namespace {

// Segments not listed for this many frames are let go (a canvas switched off, an employee gone).
constexpr std::uint64_t kKeepFrames = 120;

}  // namespace

void RetainedUi::Begin(std::uint64_t worldId) {
  // Entries are keyed by address and lastOrder_ points into them, so both are emptied together
  // when the world changes.
  if (worldId != worldId_) {
    entries_.clear();
    lastOrder_.clear();
    worldId_ = worldId;
  }
  ++frame_;
  listed_.clear();
  anyDirty_ = false;
}

std::size_t RetainedUi::AddCanvas(const engine::SceneObject& root, float pxPerUnit, bool screenSpace) {
  Entry& entry = entries_[&root];
  // Tree revisions are never given twice, so a new object at an old address has another.
  if (entry.elements.empty() || entry.treeRevision != root.treeRevision()) {
    UiGeometry::ListElements(root, entry.elements);
    entry.treeRevision = root.treeRevision();
    entry.valid = false;
  }
  UiGeometry::ElementRects(entry.elements, entry.rects);
  ui_->SetScale(pxPerUnit, screenSpace);
  ui_->RecordInputs(entry.elements, entry.rects, scratch_);
  return Add(entry, nullptr, pxPerUnit, screenSpace);
}

std::size_t RetainedUi::AddText(const engine::TextMesh& text, float pxPerUnit) {
  Entry& entry = entries_[&text];
  entry.elements.clear();
  ui_->SetScale(pxPerUnit, false);
  ui_->RecordInputs(text, scratch_);
  return Add(entry, &text, pxPerUnit, false);
}

std::size_t RetainedUi::Add(Entry& entry, const engine::TextMesh* text, float pxPerUnit, bool screenSpace) {
  // Listed twice in a frame (never by the renderer): the second is built on its own.
  const bool twice = entry.lastFrame == frame_;
  entry.lastFrame = frame_;
  bool dirty = twice || !entry.valid || entry.inputs != scratch_;
  if (dirty) {
    // The swap stores the new inputs and hands the old buffer back to scratch_ for the next
    // recording.
    entry.inputs.swap(scratch_);
  } else if (!ui_->Reacquire(entry.built)) {
    dirty = true;
  }
  // A dirty entry stays invalid until End has built it.
  entry.valid = !dirty;
  anyDirty_ = anyDirty_ || dirty;
  listed_.push_back({&entry, text, pxPerUnit, screenSpace, dirty});
  return listed_.size() - 1;
}

bool RetainedUi::End() {
  built_ = 0;
  // Unchanged segments in another order, or with one fewer, still have to be put together again.
  const bool sameOrder =
      listed_.size() == lastOrder_.size() && std::equal(listed_.begin(), listed_.end(), lastOrder_.begin(),
                                                        [](const Listed& l, const Entry* e) { return l.entry == e; });
  if (!anyDirty_ && sameOrder) {
    Forget();
    return false;
  }
  ui_->Clear();
  lastOrder_.clear();
  for (const Listed& l : listed_) {
    lastOrder_.push_back(l.entry);
    Entry& entry = *l.entry;
    if (!l.dirty) {
      ui_->AppendSegment(entry.built);
      continue;
    }
    ui_->SetScale(l.pxPerUnit, l.screenSpace);
    const std::size_t segment = ui_->BeginSegment();
    if (l.text != nullptr) {
      ui_->AddTextMesh(*l.text);
    } else {
      ui_->AddElements(entry.elements, entry.rects);
    }
    ui_->CopySegment(segment, entry.built);
    entry.valid = true;
    ++built_;
  }
  Forget();
  return true;
}

void RetainedUi::Forget() {
  // Looks only every 64th frame: an entry last listed in frame 8 survives frame 128, being 120
  // frames old, and goes in frame 192. lastOrder_ holds just this frame's entries by now, so it
  // keeps no pointer to an erased one.
  if (frame_ % 64 != 0) return;
  std::erase_if(entries_, [&](const auto& e) { return frame_ - e.second.lastFrame > kKeepFrames; });
}

}  // namespace cubiklo::desktop
