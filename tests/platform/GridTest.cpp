// The grid under every canvas: fills, copies and moves clipped to the grids they touch, and
// copies within one grid that overlap their source.
#include "platform/Grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavorix::platform {
namespace {

using Rows = std::vector<std::string>;

// A grid of letters, one string per row.
Grid<char> Letters(const Rows& rows) {
  Grid<char> grid(
      {static_cast<std::int32_t>(rows.at(0).size()), static_cast<std::int32_t>(rows.size())});
  for (std::int32_t y = 0; y < grid.Height(); ++y) {
    for (std::int32_t x = 0; x < grid.Width(); ++x) grid.At(x, y) = rows[y][x];
  }
  return grid;
}

Rows RowsOf(const Grid<char>& grid) {
  Rows rows;
  for (std::int32_t y = 0; y < grid.Height(); ++y) {
    std::string row;
    for (std::int32_t x = 0; x < grid.Width(); ++x) row += grid.At(x, y);
    rows.push_back(row);
  }
  return rows;
}

const Rows kTarget = {"abcd", "efgh", "ijkl"};
const Rows kSource = {"12", "34"};

struct CopyCase {
  const char* name;
  Rect area;
  Point sourceOrigin;
  Rows expected;
};

TEST(Grid, CopiesFromAnotherGridOnlyWhatBothHold) {
  const CopyCase cases[] = {
      {"Inside", {1, 1, 3, 3}, {0, 0}, {"abcd", "e12h", "i34l"}},
      {"CutByTheTargetsLeftAndTop", {-1, -1, 1, 1}, {0, 0}, {"4bcd", "efgh", "ijkl"}},
      {"CutByTheTargetsRightAndBottom", {3, 2, 5, 4}, {0, 0}, {"abcd", "efgh", "ijk1"}},
      {"AreaLargerThanTheSource", {0, 0, 4, 3}, {0, 0}, {"12cd", "34gh", "ijkl"}},
      {"SourceOriginBeforeTheSource", {0, 0, 2, 2}, {-1, -1}, {"abcd", "e1gh", "ijkl"}},
      {"SourceOriginPastTheSource", {0, 0, 2, 2}, {2, 0}, kTarget},
      {"EmptyArea", {2, 2, 2, 3}, {0, 0}, kTarget},
      {"AreaOutsideTheTarget", {4, 0, 6, 2}, {0, 0}, kTarget},
  };
  const Grid<char> source = Letters(kSource);
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Grid<char> target = Letters(kTarget);
    target.CopyFrom(c.area, source, c.sourceOrigin);
    EXPECT_EQ(RowsOf(target), c.expected);
  }
}

TEST(Grid, CopiesWithinItselfReadEachCellBeforeOverwritingIt) {
  const CopyCase cases[] = {
      {"RightByOne", {1, 0, 4, 1}, {0, 0}, {"aabc", "efgh", "ijkl"}},
      {"LeftByOne", {0, 0, 3, 1}, {1, 0}, {"bcdd", "efgh", "ijkl"}},
      {"DownByOne", {0, 1, 4, 3}, {0, 0}, {"abcd", "abcd", "efgh"}},
      {"UpByOne", {0, 0, 4, 2}, {0, 1}, {"efgh", "ijkl", "ijkl"}},
      {"DownAndRight", {1, 1, 4, 3}, {0, 0}, {"abcd", "eabc", "iefg"}},
      {"UpAndLeft", {0, 0, 3, 2}, {1, 1}, {"fghd", "jklh", "ijkl"}},
      {"OntoItself", {0, 0, 4, 3}, {0, 0}, kTarget},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Grid<char> grid = Letters(kTarget);
    grid.CopyFrom(c.area, grid, c.sourceOrigin);
    EXPECT_EQ(RowsOf(grid), c.expected);
  }
}

TEST(Grid, MovesWithinTheAreaAndLeavesUncoveredCellsAlone) {
  struct Case {
    const char* name;
    Rect area;
    std::int32_t dx, dy;
    Rows expected;
  };
  const Case cases[] = {
      {"WholeGridUp", {0, 0, 4, 3}, 0, -1, {"efgh", "ijkl", "ijkl"}},
      {"WholeGridDown", {0, 0, 4, 3}, 0, 1, {"abcd", "abcd", "efgh"}},
      {"OneRowRight", {0, 1, 4, 2}, 1, 0, {"abcd", "eefg", "ijkl"}},
      {"InnerBlockLeft", {1, 0, 3, 3}, -1, 0, {"accd", "eggh", "ikkl"}},
      {"AreaReachingOutsideIsClipped", {-2, 1, 9, 9}, 0, -1, {"abcd", "ijkl", "ijkl"}},
      {"FurtherThanTheArea", {0, 0, 4, 2}, 0, 2, kTarget},
      {"Nowhere", {0, 0, 4, 3}, 0, 0, kTarget},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid<char> grid = Letters(kTarget);
    grid.Move(c.area, c.dx, c.dy);
    EXPECT_EQ(RowsOf(grid), c.expected);
  }
}

// Moves of whole rows reorder the rows: after any number of them, in both directions and by
// several rows, moves of part of a row, copies and fills still land on the rows they name. A plain
// copy of each cell is the reference.
TEST(Grid, KeepsEveryRowInPlaceThroughMovesOfWholeRows) {
  Rows model = {"abcde", "fghij", "klmno", "pqrst", "uvwxy", "z0123"};
  Grid<char> grid = Letters(model);
  const auto move = [&](Rect area, std::int32_t dx, std::int32_t dy) {
    Rows moved = model;
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
      for (std::int32_t x = area.left; x < area.right; ++x) {
        const std::int32_t fromX = x - dx;
        const std::int32_t fromY = y - dy;
        if (fromX >= area.left && fromX < area.right && fromY >= area.top && fromY < area.bottom) {
          moved[y][x] = model[fromY][fromX];
        }
      }
    }
    model = moved;
    grid.Move(area, dx, dy);
    EXPECT_EQ(RowsOf(grid), model);
  };
  move({0, 0, 5, 6}, 0, -1);
  move({0, 1, 5, 6}, 0, -2);
  move({0, 0, 5, 6}, 0, 1);
  move({0, 2, 5, 5}, 0, 1);   // three rows by one
  move({0, 1, 5, 4}, 0, -2);  // three rows by two: cells, not rows
  move({1, 0, 4, 6}, 0, -1);  // not the whole width
  move({0, 0, 5, 6}, 0, -3);
  grid.Fill({1, 2, 3, 4}, '*');
  grid.CopyFrom({3, 4, 5, 6}, Letters(kSource), {0, 0});
  for (const std::int32_t y : {2, 3}) model[y].replace(1, 2, "**");
  model[4].replace(3, 2, "12");
  model[5].replace(3, 2, "34");
  EXPECT_EQ(RowsOf(grid), model);
}

TEST(Grid, FillsAndResizesClippedToTheGrid) {
  Grid<char> grid = Letters(kTarget);
  grid.Fill({-5, 1, 2, 99}, '.');
  EXPECT_EQ(RowsOf(grid), (Rows{"abcd", "..gh", "..kl"}));
  EXPECT_EQ(grid.Clip({-5, 1, 2, 99}), (Rect{0, 1, 2, 3}));
  EXPECT_TRUE(grid.Clip({4, 0, 6, 3}).IsEmpty());

  grid.Resize({5, 2}, '+');
  EXPECT_EQ(RowsOf(grid), (Rows{"abcd+", "..gh+"}));

  // Fills of any width, each cell once, and nothing beside them.
  Grid<char> wide = Letters({"abcdefg", "hijklmn", "opqrstu"});
  wide.Fill({2, 0, 3, 1}, '1');
  wide.Fill({1, 1, 6, 3}, '5');
  wide.Fill({0, 2, 7, 3}, '7');
  EXPECT_EQ(RowsOf(wide), (Rows{"ab1defg", "h55555n", "7777777"}));
  EXPECT_EQ(Grid<char>({-1, 3}).GetSize(), (Size{0, 3}));
}

}  // namespace
}  // namespace tavorix::platform
