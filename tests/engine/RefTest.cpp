/*
 * Checks that Ref handles follow a live target, read empty once it is torn down or destroyed, and
 * give their flags back. The flags live in a table shared by the whole process, so tests note
 * LifeTable::InUse() at the start and compare with that count instead of zero. Handover cases run
 * each way of copying or moving a handle through the same sequence of teardown and destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
namespace {

struct Piece : Object {
  void TearDown() { MarkTornDown(); }
};
struct Part : Piece {};

// Ways of getting a second handle from a first, and whether the first still names the
// target afterwards.
struct Handover {
  const char* name;
  Ref<Piece> (*make)(Ref<Piece>& from, Piece& other);
  bool fromStays;
};

const Handover kHandovers[] = {
    {"copy", [](Ref<Piece>& from, Piece&) { return Ref<Piece>(from); }, true},
    {"copy over a live handle",
     [](Ref<Piece>& from, Piece& other) {
       // This handle already names `other`, so the assignment must let go of that flag; if it did
       // not, the InUse() check at the end of the test would be off.
       Ref<Piece> to(other);
       to = from;
       return to;
     },
     true},
    {"move", [](Ref<Piece>& from, Piece&) { return Ref<Piece>(std::move(from)); }, false},
    {"move over a live handle",
     [](Ref<Piece>& from, Piece& other) {
       Ref<Piece> to(other);
       to = std::move(from);
       return to;
     },
     false},
    {"self copy",
     [](Ref<Piece>& from, Piece&) {
       const Ref<Piece>& same = from;
       from = same;
       return Ref<Piece>(from);
     },
     true},
};

class RefHandoverTest : public ::testing::TestWithParam<Handover> {};

TEST_P(RefHandoverTest, BothHandlesFollowTheTargetAndLetGoOfItsFlag) {
  const std::size_t flagsBefore = detail::LifeTable::InUse();
  {
    auto piece = std::make_unique<Piece>();
    Piece other;
    Ref<Piece> from(*piece);
    Ref<Piece> to = GetParam().make(from, other);
    EXPECT_EQ(to.Get(), piece.get());
    EXPECT_EQ(from.Get(), GetParam().fromStays ? piece.get() : nullptr);
    // The object still exists here, so the handles turn empty because of the mark alone, before
    // any memory is freed.
    piece->TearDown();
    EXPECT_FALSE(to);
    EXPECT_FALSE(from);
    piece.reset();
    EXPECT_FALSE(to) << "the flag outlives its object while handles hold it";
  }
  EXPECT_EQ(detail::LifeTable::InUse(), flagsBefore) << "a flag was kept after its object and handles went";
}

INSTANTIATE_TEST_SUITE_P(Ways, RefHandoverTest, ::testing::ValuesIn(kHandovers), [](const auto& info) {
  std::string name = info.param.name;
  // googletest accepts only letters, digits and underscores in parameter names, so "self copy"
  // becomes "self_copy".
  for (char& c : name) c = (c == ' ') ? '_' : c;
  return name;
});

TEST(RefTest, FlagsOfGoneTargetsAreReusedWithoutWakingOldHandles) {
  const std::size_t flagsBefore = detail::LifeTable::InUse();
  auto first = std::make_unique<Piece>();
  Ref<Piece> kept(*first);
  first.reset();
  // Enough pieces to grow the table several times while the kept handle holds its flag.
  std::vector<std::unique_ptr<Piece>> pieces;
  std::vector<Ref<Piece>> handles;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 5000; ++i) {
      pieces.push_back(std::make_unique<Part>());
      handles.emplace_back(pieces.back().get());
    }
    // With `kept` still holding the first piece's flag, 5000 new targets must each resolve to
    // their own object; a flag handed out twice would show here or wake `kept`.
    for (std::size_t i = 0; i < pieces.size(); ++i) ASSERT_EQ(handles[i].Get(), pieces[i].get());
    EXPECT_FALSE(kept);
    handles.clear();
    pieces.clear();
  }
  EXPECT_FALSE(kept);
  // The one extra flag is held by `kept` alone, as its target is long gone; Reset() then returns
  // it.
  EXPECT_EQ(detail::LifeTable::InUse(), flagsBefore + 1);
  kept.Reset();
  EXPECT_EQ(detail::LifeTable::InUse(), flagsBefore);
}

TEST(RefTest, AHandleToATornDownObjectReadsEmpty) {
  Piece piece;
  // The piece stays alive on the stack, so a handle made afterwards is empty because of the mark,
  // not because of destruction.
  piece.TearDown();
  const Ref<Piece> late(piece);
  EXPECT_FALSE(late);
  EXPECT_EQ(late.Get(), nullptr);
}

TEST(RefTest, AHandleOfTheBaseKindFollowsTheDerivedTarget) {
  auto part = std::make_unique<Part>();
  const Ref<Part> exact(*part);
  const Ref<Piece> base = exact;
  EXPECT_EQ(base.Get(), part.get());
  EXPECT_TRUE(base == exact.Get());
  part.reset();
  EXPECT_FALSE(base);
  EXPECT_TRUE(base == Ref<Piece>{}) << "empty handles are equal";
}

}  // namespace
}  // namespace engine
