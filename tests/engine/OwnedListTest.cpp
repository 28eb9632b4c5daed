#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/OwnedList.h"

namespace engine {
namespace {

// A piece that counts how many of its kind are alive.
struct Piece {
  Piece(int v, int& alive) : value(v), alive(&alive) { ++*this->alive; }
  Piece(const Piece&) = delete;
  Piece& operator=(const Piece&) = delete;
  ~Piece() { --*alive; }
  int value;
  int* alive;
};

std::vector<int> Values(const OwnedList<Piece>& list) {
  std::vector<int> out;
  for (const auto& p : list) out.push_back(p->value);
  return out;
}

// Pieces added, then one taken out at `takeAt` (or none when negative), then those of odd
// value dropped: the list's order and the pieces alive must follow a plain vector's.
struct Steps {
  int added;
  int takeAt;
  bool dropOdd;
};

class OwnedListTest : public ::testing::TestWithParam<Steps> {};

TEST_P(OwnedListTest, KeepsOrderAndOwnsWhatItHolds) {
  const Steps steps = GetParam();
  int alive = 0;
  {
    OwnedList<Piece> list;
    std::vector<int> model;
    for (int i = 0; i < steps.added; ++i) {
      list.push_back(std::make_unique<Piece>(i, alive));
      model.push_back(i);
    }
    EXPECT_EQ(Values(list), model);
    if (steps.takeAt >= 0) {
      std::unique_ptr<Piece> taken = list.erase(list.begin() + steps.takeAt);
      ASSERT_NE(taken, nullptr);
      EXPECT_EQ(taken->value, model[static_cast<std::size_t>(steps.takeAt)]);
      model.erase(model.begin() + steps.takeAt);
      EXPECT_EQ(alive, steps.added) << "a piece taken out lives on with its taker";
    }
    EXPECT_EQ(Values(list), model);
    if (steps.dropOdd) {
      list.EraseIf([](const std::unique_ptr<Piece>& p) { return p->value % 2 != 0; });
      std::erase_if(model, [](int v) { return v % 2 != 0; });
      EXPECT_EQ(alive, static_cast<int>(model.size()));
    }
    EXPECT_EQ(Values(list), model);
    EXPECT_EQ(list.size(), model.size());
    for (std::size_t i = 0; i < model.size(); ++i) EXPECT_EQ(list[i]->value, model[i]);
    // Adding after taking out still works, in place or on the heap.
    list.push_back(std::make_unique<Piece>(100, alive));
    EXPECT_EQ(list[list.size() - 1]->value, 100);
  }
  EXPECT_EQ(alive, 0) << "the list destroys what it still holds";
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnedListTest,
                         ::testing::Values(Steps{0, -1, false}, Steps{1, -1, false}, Steps{1, 0, false},
                                           Steps{2, 0, false}, Steps{2, 1, true}, Steps{3, 1, true}, Steps{5, 4, true},
                                           Steps{9, 0, true}, Steps{1, -1, true}, Steps{17, 8, false}));

TEST(OwnedListGrowthTest, PiecesKeepTheirPlaceWhenTheListMovesToTheHeap) {
  int alive = 0;
  OwnedList<Piece> list;
  list.push_back(std::make_unique<Piece>(7, alive));
  Piece* first = list[0].get();
  for (int i = 0; i < 40; ++i) list.push_back(std::make_unique<Piece>(i, alive));
  EXPECT_EQ(list[0].get(), first) << "the handle moves, the piece does not";
  list.clear();
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace engine
