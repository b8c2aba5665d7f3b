// What the text screen reports while it changes, recorded from a screen of its own with no window:
// the damaged cells, the scrolled region and the update of the cursor, in the order the model
// makes the changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen/ScreenModel.h"
#include "screen/TextScreen.h"

namespace tavorix {
namespace {

// All ranges here are half-open, as in CellArea: rows [0,1) columns [0,2) are the first two cells
// of the top row.
std::string Area(std::int32_t firstRow, std::int32_t endRow, std::int32_t firstColumn,
                 std::int32_t endColumn) {
  return "cells of rows [" + std::to_string(firstRow) + "," + std::to_string(endRow) +
         ") columns [" + std::to_string(firstColumn) + "," + std::to_string(endColumn) + ")";
}
std::string Cells(std::int32_t row, std::int32_t first, std::int32_t end) {
  return Area(row, row + 1, first, end);
}
std::string Rows(std::int32_t first, std::int32_t end) {
  return Area(first, end, 0, kColumns);
}
// A start and a number of rows, unlike the areas: 2+5 stands for rows 2 to 6.
std::string Scroll(std::int32_t first, std::int32_t count) {
  return "scroll " + std::to_string(first) + "+" + std::to_string(count);
}
// Target first, then origin, each as column and row, in the order in which moveCursor passes them.
std::string Cursor(std::int32_t column, std::int32_t row, std::int32_t fromColumn,
                   std::int32_t fromRow) {
  return "cursor " + std::to_string(column) + "," + std::to_string(row) + " from " +
         std::to_string(fromColumn) + "," + std::to_string(fromRow);
}
const std::string kBegin = "begin";

// A text screen as window creation and program start make it, reporting to a list.
class RecordedScreen {
 public:
  // The callbacks capture this object's address and append to its notes, so it must stay where it
  // was built: a copy would report into the original's list.
  RecordedScreen() {
    // Without a buffer a printable byte cannot be stored and the write returns 27, as the last
    // case shows by taking it away again.
    screen.buffer = NewTextBuffer(screen.state);
    ScreenCallbacks& callbacks = screen.callbacks;
    callbacks.damage = [this](const TextScreen&, CellArea area) {
      notes.push_back(Area(area.firstRow, area.endRow, area.firstColumn, area.endColumn));
    };
    callbacks.scrollUp = [this](const TextScreen&, ScrollRegion region) {
      notes.push_back(Scroll(region.first, region.count));
    };
    // Noted so that the lists show where an update opens; the cursor report closes it, and in each
    // case a begin is followed by one.
    callbacks.beginUpdate = [this](const TextScreen&) { notes.push_back(kBegin); };
    callbacks.moveCursor = [this](const TextScreen&, CellPosition to, CellPosition from) {
      notes.push_back(Cursor(to.column, to.row, from.column, from.row));
    };
  }

  TextScreen screen;
  std::vector<std::string> notes;
};

// A change and the complete list of reports it must make. The before step may be null, for cases
// that start from the fresh screen with the cursor at 0,0.
struct ReportCase {
  const char* name;
  std::function<void(TextScreen&)> before;  // not recorded
  std::function<void(TextScreen&)> change;
  std::vector<std::string> reports;
};
void PrintTo(const ReportCase& c, std::ostream* os) {
  *os << c.name;
}

class ScreenReports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ScreenReports, FollowTheChange) {
  const ReportCase& c = GetParam();
  RecordedScreen recorded;
  // Calling an empty std::function would throw.
  if (c.before) c.before(recorded.screen);
  // Some preparations write through the model themselves and have reported by now.
  recorded.notes.clear();
  c.change(recorded.screen);
  // Whole lists are compared, so an extra, missing or misplaced report fails, not only a wrong
  // one.
  EXPECT_EQ(recorded.notes, c.reports);
}

// Sets the fields directly instead of calling PlaceCursor, which would clamp the position and
// report an update.
void At(TextScreen& screen, std::int32_t column, std::int32_t row) {
  screen.state.cursorColumn = column;
  screen.state.cursorRow = row;
}

const std::string kA = "\x82\xa0";  // あ

// From column 77 the letters take 77 and 78; the pair does not fit in the single column 79, so the
// row is reported up to 80 and the pair as cells 0 and 1 of row 1. A write ending in a lead byte
// shows a blank in its place and moves the cursor past it, to 2; the next write puts the pair into
// cells 1 and 2, reported as [1,3), and goes on with Z at 3. Without a text buffer the line feed
// still moves the cursor to row 1 before the letter fails, and that move is reported.
INSTANTIATE_TEST_SUITE_P(Changes, ScreenReports,
                         ::testing::
                             Values(
                                 ReportCase{"APlainRunIsOneSpan",
                                            nullptr,
                                            [](TextScreen& s) { ScreenWrite(s, "AB"); },
                                            {kBegin, Cells(0, 0, 2), Cursor(2, 0, 0, 0)}},
                                 ReportCase{"EachRowOfAWrappedRunWithTheCutCharacterOnTheNextRow",
                                            [](TextScreen& s) { At(s, 77, 0); },
                                            [](TextScreen& s) { ScreenWrite(s, "ab" + kA); },
                                            // the edge column is blanked and reported with the row
                                            {kBegin, Cells(0, 77, 80), Cells(1, 0, 2),
                                             Cursor(2, 1, 77, 0)}},
                                 ReportCase{"TypedTextIsReportedAsAWriteOfItWould",
                                            [](TextScreen& s) { At(s, 77, 0); },
                                            [](TextScreen& s) { ScreenWriteText(s, "ab" + kA); },
                                            {kBegin, Cells(0, 77, 80), Cells(1, 0, 2),
                                             Cursor(2, 1, 77, 0)}},
                                 ReportCase{"TypedTextAndThePlacedCursorAreOneUpdate",
                                            [](TextScreen& s) { At(s, 77, 0); },
                                            [](TextScreen& s) {
                                              // The cursor passes 2,1 on its way, where the text
                                              // ends, but only the final place is reported: 78,0,
                                              // measured from the 77,0 before the whole call.
                                              ScreenWriteTextThenPlaceCursor(s, "ab" + kA, {78, 0});
                                            },
                                            {kBegin, Cells(0, 77, 80), Cells(1, 0, 2),
                                             Cursor(78, 0, 77, 0)}},
                                 ReportCase{
                                     "LineControlsBetweenRunsMoveTheCursorOnly",
                                     nullptr,
                                     [](TextScreen& s) { ScreenWrite(s, "AB\r\nC"); },
                                     {kBegin, Cells(0, 0, 2), Cells(1, 0, 1), Cursor(1, 1, 0, 0)}},
                                 ReportCase{"AWriteEndingInALeadByteReportsItsBlankCell",
                                            nullptr,
                                            [](TextScreen& s) { ScreenWrite(s, "A\x82"); },
                                            {kBegin, Cells(0, 0, 2), Cursor(2, 0, 0, 0)}},
                                 ReportCase{
                                     "AHeldLeadByteIsCompletedInTheCellBeforeTheCursor",
                                     [](TextScreen& s) { ScreenWrite(s, "A\x82"); },
                                     [](TextScreen& s) { ScreenWrite(s, "\xa0Z"); },
                                     {kBegin, Cells(0, 1, 3), Cells(0, 3, 4), Cursor(4, 0, 2, 0)}},
                                 ReportCase{"ALineFeedOnTheLastRowScrollsTheRegion",
                                            [](TextScreen& s) { At(s, 5, 23); },
                                            [](TextScreen& s) { ScreenWrite(s, "\n"); },
                                            {kBegin, Scroll(0, 24), Cursor(0, 23, 5, 23)}},
                                 ReportCase{
                                     "APartOfTheGridScrollsAsTheRegionSays",
                                     [](TextScreen& s) {
                                       // Rows 2 to 6. The cursor stands on the last of them, so
                                       // the letter is stored and shown in row 6 before the line
                                       // feed moves it up; the cursor stays on row 6.
                                       s.state.scrollRegion = {2, 5};
                                       At(s, 0, 6);
                                     },
                                     [](TextScreen& s) { ScreenWrite(s, "x\n"); },
                                     {kBegin, Cells(6, 0, 1), Scroll(2, 5), Cursor(0, 6, 0, 6)}},
                                 ReportCase{"PassingTheGridBelowTheRegionClearsTheRowsUnderIt",
                                            [](TextScreen& s) {
                                              // Rows 0 to 9, with the cursor far below them. The
                                              // line feed runs off the grid, but instead of
                                              // scrolling, rows 10 to 23 are cleared and writing
                                              // goes on at row 10, the first one under the region.
                                              s.state.scrollRegion = {0, 10};
                                              At(s, 0, 23);
                                            },
                                            [](TextScreen& s) { ScreenWrite(s, "\n"); },
                                            {kBegin, Rows(10, 24), Cursor(0, 10, 0, 23)}},
                                 ReportCase{"ClearedRowsAreOneBlockWithinTheGrid",
                                            nullptr,
                                            [](TextScreen& s) {
                                              // Rows 2 to 4 lie inside the grid, 22 to 26 are cut
                                              // off at 24, and from 30 on nothing is left and no
                                              // report is made.
                                              ClearRows(s, 2, 3);
                                              ClearRows(s, 22, 5);
                                              ClearRows(s, 30, 2);
                                            },
                                            {Rows(2, 5), Rows(22, 24)}},
                                 ReportCase{"PlaceCursorIsAnUpdateWithoutCells",
                                            nullptr,
                                            [](TextScreen& s) {
                                              PlaceCursor(s, 10, 4);
                                              // A placement on the same cell still makes a full
                                              // update, with equal positions.
                                              PlaceCursor(s, 10, 4);
                                              // Out of range on both axes: clamped to the last
                                              // column, 79, and to row 0.
                                              PlaceCursor(s, 200, -3);
                                            },
                                            {kBegin, Cursor(10, 4, 0, 0), kBegin,
                                             Cursor(10, 4, 10, 4), kBegin, Cursor(79, 0, 10, 4)}},
                                 ReportCase{"PutScreenByteShowsItsCellThenScrollsPastTheLastRow",
                                            [](TextScreen& s) { At(s, 79, 23); },
                                            [](TextScreen& s) { PutScreenByte(s, 'x'); },
                                            {kBegin, Cells(23, 79, 80), Scroll(0, 24),
                                             Cursor(0, 23, 79, 23)}},
                                 ReportCase{"BlankCellsReportsEachRowAndNoCursor",
                                            [](TextScreen& s) { At(s, 78, 0); },
                                            [](TextScreen& s) { BlankCells(s, 4); },
                                            {Cells(0, 78, 80), Cells(1, 0, 2)}},
                                 ReportCase{"AnEmptyWriteReportsNothing",
                                            nullptr,
                                            [](TextScreen& s) {
                                              // Zero bytes and zero blanks return before an update
                                              // is opened, so not even a begin is noted.
                                              ScreenWrite(s, "");
                                              BlankCells(s, 0);
                                            },
                                            {}},
                                 ReportCase{
                                     "AWriteThatFailsWithoutATextBufferStillEndsItsUpdate",
                                     [](TextScreen& s) { s.buffer.reset(); },
                                     [](TextScreen& s) { EXPECT_EQ(ScreenWrite(s, "\nA"), 27); },
                                     {kBegin, Cursor(0, 1, 0, 0)}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavorix
