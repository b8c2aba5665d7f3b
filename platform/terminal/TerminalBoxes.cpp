/*
 * Lays out message dialogs and menus as canvases of cells and answers which part of them a screen
 * cell hits. A dialog's text is wrapped once by MakeDialog; DrawDialog and DialogButtonAt then
 * each compute the layout anew through LayOutDialog, so both need the same dialog and screen size
 * to agree. For menus the drawn overlay is the link: MenuItemAt takes its origin and width from
 * what DrawMenu returned. Widths are byte counts, because a code page 932 character takes as many
 * columns as it has bytes. No state is kept between calls.
 */
#include "platform/terminal/TerminalBoxes.h"

#include <algorithm>
#include <optional>

#include "platform/terminal/FramePieces.h"
#include "platform/terminal/TerminalTexts.h"

namespace tavorix::platform::terminal {
namespace {

constexpr Rgb kBoxFill{192, 192, 192};
constexpr Rgb kBoxText{0, 0, 0};
constexpr Rgb kTitleText{0, 0, 128};
constexpr Rgb kChosenFill{0, 0, 128};
constexpr Rgb kChosenText{255, 255, 255};
constexpr Rgb kGrayedText{128, 128, 128};

// Rows of a dialog besides its text: the frame, a blank row above and below the text, the buttons.
constexpr int kDialogFrameRows = 5;
// Columns of a dialog besides its text: the frame and a blank column inside it on each side.
constexpr int kDialogFrameColumns = 6;
constexpr int kDialogMinimumWidth = 20;

struct IconMark {
  std::string_view text;
  Rgb color;
};

IconMark MarkOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop: return {texts::kBoxStopMark, {255, 0, 0}};
    case MessageIcon::Exclamation: return {texts::kBoxExclamationMark, {128, 128, 0}};
    case MessageIcon::Information: return {texts::kBoxInformationMark, {0, 0, 255}};
    case MessageIcon::None: return {"", kBoxText};
  }
  return {"", kBoxText};
}

// Every text line is indented by this much, not only the one with the mark, so the lines stay
// aligned.
int IconWidth(MessageIcon icon) {
  return icon == MessageIcon::None ? 0 : 3;
}

// Rounds up, 7 to 8. Box widths must be even so that frame pieces two columns wide meet the right
// edge exactly.
std::int32_t Even(std::int32_t n) {
  return n + (n & 1);
}

// The longest start of `text` that fits `width` columns without cutting a character.
std::string_view Fit(std::string_view text, std::size_t width) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t size = IsLeadByte(static_cast<std::uint8_t>(text[end])) ? 2 : 1;
    if (end + size > width) break;
    end += size;
  }
  // A lone lead byte at the end was counted as two, which can put `end` one past the text.
  return text.substr(0, std::min(end, text.size()));
}

void Put(CellCanvas& canvas, std::int32_t x, std::int32_t y, std::string_view bytes, Rgb glyph,
         Rgb fill = kBoxFill) {
  canvas.DrawText({x, y}, bytes, glyph, fill, true);
}

// A piece of the frame at column x: a cell of its own, or its double-byte character over two.
void PutPiece(CellCanvas& canvas, int columns, std::int32_t x, std::int32_t y, FramePiece piece) {
  if (columns == 2) {
    Put(canvas, x, y, kFramePieceForms[static_cast<std::size_t>(piece)].cp932, kBoxText);
  } else if (canvas.Contains(x, y)) {
    canvas.At(x, y) = Cell{FramePieceCode(piece), CellPart::Single, kBoxText, kBoxFill};
  }
}

// A frame row: `left`, the horizontal line, `right`, over the whole width without a gap.
void FrameRow(CellCanvas& canvas, int columns, std::int32_t y, FramePiece left, FramePiece right) {
  PutPiece(canvas, columns, 0, y, left);
  // With width 10 and pieces of 2, the line covers columns 2, 4 and 6, and the right piece goes at
  // 8.
  for (std::int32_t x = columns; x + columns < canvas.Width(); x += columns) {
    PutPiece(canvas, columns, x, y, FramePiece::Horizontal);
  }
  PutPiece(canvas, columns, canvas.Width() - columns, y, right);
}

void SideRow(CellCanvas& canvas, int columns, std::int32_t y) {
  PutPiece(canvas, columns, 0, y, FramePiece::Vertical);
  PutPiece(canvas, columns, canvas.Width() - columns, y, FramePiece::Vertical);
}

std::string ButtonText(const std::string& label) {
  return texts::kBoxButtonOpen + label + texts::kBoxButtonClose;
}

std::int32_t ButtonsWidth(const std::vector<std::string>& buttons) {
  std::int32_t width = 0;
  for (const std::string& button : buttons)
    width += static_cast<std::int32_t>(ButtonText(button).size()) + 2;
  // Two blank columns separate the buttons; the gap counted after the last one is taken off again,
  // and no buttons give 0.
  return std::max(width - 2, 0);
}

// Whether a double-byte character is one of the marks a line never starts with.
bool StartsNoLine(std::string_view character) {
  const std::string_view marks = texts::kBoxLineStartMarks;
  // Steps by whole characters, so a match cannot straddle two marks.
  for (std::size_t at = 0; at + 1 < marks.size(); at += 2) {
    if (marks.substr(at, 2) == character) return true;
  }
  return false;
}

// Where the last character of a line of whole characters begins.
std::size_t LastCharacter(std::string_view line) {
  // Walks from the start because a trail byte can have the value of a lead byte or a letter, so
  // reading backwards would be ambiguous.
  std::size_t last = 0;
  for (std::size_t at = 0; at < line.size();) {
    last = at;
    at += IsLeadByte(static_cast<std::uint8_t>(line[at])) && at + 1 < line.size() ? 2 : 1;
  }
  return last;
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, std::int32_t width) {
  // A double-byte character needs two columns, and a negative width would become huge in the
  // unsigned comparison below.
  width = std::max(width, 2);
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char byte = text[i];
    if (byte == '\r') continue;
    if (byte == '\n') {
      lines.emplace_back();
      continue;
    }
    const bool pair = IsLeadByte(static_cast<std::uint8_t>(byte)) && i + 1 < text.size();
    const std::size_t size = pair ? 2 : 1;
    if (lines.back().size() + size > static_cast<std::size_t>(width)) {
      // A closing mark does not start the new line: the character before it goes down with it.
      std::string carried;
      if (pair && StartsNoLine(text.substr(i, 2))) {
        const std::size_t last = LastCharacter(lines.back());
        // At width 4, a line of two double-byte characters followed by a closing mark gives up its
        // second character, which then precedes the mark on the new line. A line of one character
        // keeps it, or it would be left empty.
        if (last > 0) {
          carried = lines.back().substr(last);
          lines.back().erase(last);
        }
      }
      lines.push_back(std::move(carried));
    }
    // A tab becomes one space so that bytes still equal columns.
    lines.back() += byte == '\t' ? ' ' : byte;
    if (pair) lines.back() += text[++i];
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Only lines without any byte are dropped; a line of spaces stays. Text of nothing but line ends
  // gives an empty vector.
  const auto firstText = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& line) { return !line.empty(); });
  lines.erase(lines.begin(), firstText);
  return lines;
}

Dialog MakeDialog(std::string_view title, std::string_view text, MessageIcon icon,
                  std::vector<std::string> buttons, Size screen) {
  Dialog dialog;
  dialog.title = title;
  dialog.icon = icon;
  dialog.buttons = std::move(buttons);
  // Rounded down to even, matching the cap in LayOutDialog: 81 columns leave 74, text beside an
  // icon wraps at 71, and 71 + 3 fills the 74 again.
  const std::int32_t room = (screen.width - kDialogFrameColumns) & ~1;
  dialog.lines = WrapText(text, room - IconWidth(icon));
  return dialog;
}

int VisibleLines(const Dialog& dialog, Size screen) {
  // At least one row is kept even for a dialog without lines. On 24 rows, 30 lines show 19 at a
  // time, while 3 lines show 3.
  return std::clamp(screen.height - kDialogFrameRows, 1,
                    std::max<int>(1, static_cast<int>(dialog.lines.size())));
}

namespace {

// Where a dialog and its parts go on a screen.
struct DialogLayout {
  Size size;
  Point origin;
  std::int32_t inner = 0;  // the columns of its text
  int shown = 0;           // the lines of its text shown
  // First column of each button, counted from the box's left edge; DialogButtonAt adds the origin
  // to compare with screen cells.
  std::vector<std::int32_t> buttonColumns;
};

DialogLayout LayOutDialog(const Dialog& dialog, Size screen) {
  DialogLayout layout;
  const int iconWidth = IconWidth(dialog.icon);
  std::int32_t widest = 0;
  for (const std::string& line : dialog.lines)
    widest = std::max(widest, static_cast<std::int32_t>(line.size()));
  std::int32_t inner =
      std::max({widest + iconWidth, ButtonsWidth(dialog.buttons),
                static_cast<std::int32_t>(dialog.title.size()) + 6, kDialogMinimumWidth});
  // On 80 columns, a longest line of 30 with an icon needs 33, which becomes 34 and makes a box 40
  // wide at column 20, if title and buttons need no more.
  layout.inner = std::min(Even(inner), std::max((screen.width - kDialogFrameColumns) & ~1, 2));
  layout.shown = VisibleLines(dialog, screen);
  layout.size = {layout.inner + kDialogFrameColumns, layout.shown + kDialogFrameRows};
  layout.origin = {std::max((screen.width - layout.size.width) / 2, 0),
                   std::max((screen.height - layout.size.height) / 2, 0)};
  // Text starts at column 3, and the row of buttons is centred within the inner width: 34 columns
  // and buttons of 10 start at 15.
  std::int32_t x = 3 + (layout.inner - ButtonsWidth(dialog.buttons)) / 2;
  for (const std::string& button : dialog.buttons) {
    layout.buttonColumns.push_back(x);
    x += static_cast<std::int32_t>(ButtonText(button).size()) + 2;
  }
  return layout;
}

}  // namespace

Overlay DrawDialog(const Dialog& dialog, Size screen, int frameColumns) {
  const DialogLayout layout = LayOutDialog(dialog, screen);
  const int iconWidth = IconWidth(dialog.icon);
  const std::int32_t inner = layout.inner;
  const int shown = layout.shown;
  const Size size = layout.size;
  CellCanvas canvas(size, kBoxFill);

  FrameRow(canvas, frameColumns, 0, FramePiece::TopLeft, FramePiece::TopRight);
  for (std::int32_t y = 1; y + 1 < size.height; ++y) SideRow(canvas, frameColumns, y);
  FrameRow(canvas, frameColumns, size.height - 1, FramePiece::BottomLeft, FramePiece::BottomRight);
  // The caption overwrites part of the top frame row, so it has to be drawn after it.
  const std::string_view title = Fit(dialog.title, static_cast<std::size_t>(inner - 4));
  if (!title.empty()) {
    std::string caption(" ");
    caption.append(title).append(" ");
    Put(canvas, 4, 0, caption, kTitleText);
  }

  const IconMark mark = MarkOf(dialog.icon);
  for (int i = 0; i < shown; ++i) {
    const std::size_t line = static_cast<std::size_t>(dialog.firstLine + i);
    // A dialog without lines still has one row shown, and this leaves it blank.
    if (line >= dialog.lines.size()) break;
    // The mark belongs to the first line of the text and scrolls out of sight with it.
    if (line == 0 && iconWidth > 0) Put(canvas, 3, 2 + i, mark.text, mark.color);
    Put(canvas, 3 + iconWidth, 2 + i,
        Fit(dialog.lines[line], static_cast<std::size_t>(inner - iconWidth)), kBoxText);
  }
  // The scroll marks use the blank rows around the text. With 3 lines shown the height is 8: text
  // on rows 2 to 4, blank rows 1 and 5, buttons on row 6.
  if (dialog.firstLine > 0) Put(canvas, size.width - 4, 1, texts::kBoxMoreAbove, kTitleText);
  if (dialog.firstLine + shown < static_cast<int>(dialog.lines.size())) {
    Put(canvas, size.width - 4, size.height - 3, texts::kBoxMoreBelow, kTitleText);
  }

  for (std::size_t i = 0; i < dialog.buttons.size(); ++i) {
    const bool chosen = static_cast<int>(i) == dialog.selected;
    Put(canvas, layout.buttonColumns[i], size.height - 2, ButtonText(dialog.buttons[i]),
        chosen ? kChosenText : kBoxText, chosen ? kChosenFill : kBoxFill);
  }
  return {std::move(canvas), layout.origin};
}

std::optional<int> DialogButtonAt(const Dialog& dialog, Size screen, Point cell) {
  const DialogLayout layout = LayOutDialog(dialog, screen);
  // Same row as in DrawDialog; the two must change together. The gaps between buttons hit nothing.
  if (cell.y != layout.origin.y + layout.size.height - 2) return std::nullopt;
  for (std::size_t i = 0; i < dialog.buttons.size(); ++i) {
    const std::int32_t left = layout.origin.x + layout.buttonColumns[i];
    const auto width = static_cast<std::int32_t>(ButtonText(dialog.buttons[i]).size());
    if (cell.x >= left && cell.x < left + width) return static_cast<int>(i);
  }
  return std::nullopt;
}

// "&Save && exit" becomes "Save & exit"; a single mark at the very end is dropped.
std::string MenuLabel(std::string_view text) {
  std::string label;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsLeadByte(static_cast<std::uint8_t>(text[i])) && i + 1 < text.size()) {
      label += text.substr(i, 2);
      ++i;
    } else if (text[i] != '&') {
      label += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '&') {
      label += '&';  // "&&" shows one
      ++i;
    }
  }
  return label;
}

// Takes the first mark that is not doubled: "R&&D &Copy" gives 'c'. The loop stops before the last
// byte, so a mark there has no key to name.
char MenuMnemonic(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (IsLeadByte(static_cast<std::uint8_t>(text[i]))) {
      ++i;
    } else if (text[i] == '&') {
      if (text[i + 1] != '&') {
        const char key = text[i + 1];
        return key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : key;
      }
      // Skips the second half of "&&", which would otherwise be read as a mark of its own.
      ++i;
    }
  }
  return 0;
}

Overlay DrawMenu(const std::vector<MenuItem>& items, const std::vector<bool>& grayed, int selected,
                 Point at, Size screen, int frameColumns) {
  std::int32_t widest = 0;
  bool submenus = false;
  for (const MenuItem& item : items) {
    widest = std::max(widest, static_cast<std::int32_t>(MenuLabel(item.text).size()));
    submenus = submenus || !item.submenu.empty();
  }
  // Adds a blank column on each side of the label and two columns for the submenu mark when some
  // item has one. A longest label of 9 then needs 13, rounded to 14, and the menu is 18 wide.
  const std::int32_t inner = Even(std::max(widest + 2 + (submenus ? 2 : 0), 8));
  const Size size{inner + 4, static_cast<std::int32_t>(items.size()) + 2};
  CellCanvas canvas(size, kBoxFill);
  FrameRow(canvas, frameColumns, 0, FramePiece::TopLeft, FramePiece::TopRight);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::int32_t y = static_cast<std::int32_t>(i) + 1;
    const MenuItem& item = items[i];
    // An item without text is drawn as a separator too; MenuItemAt repeats this test and has to
    // stay in step.
    if (item.separator || item.text.empty()) {
      FrameRow(canvas, frameColumns, y, FramePiece::LeftTee, FramePiece::RightTee);
      continue;
    }
    SideRow(canvas, frameColumns, y);
    const bool chosen = static_cast<int>(i) == selected;
    const Rgb fill = chosen ? kChosenFill : kBoxFill;
    // Items beyond the end of `grayed` count as available. A grayed item keeps its gray text when
    // selected, but still gets the selection's fill.
    const Rgb text = i < grayed.size() && grayed[i] ? kGrayedText : chosen ? kChosenText : kBoxText;
    // Filled before the label is drawn, so that the selection spans the row and not just the
    // letters.
    canvas.Fill({2, y, size.width - 2, y + 1}, fill);
    Put(canvas, 3, y, MenuLabel(item.text), text, fill);
    if (!item.submenu.empty()) Put(canvas, size.width - 4, y, texts::kMenuSubmenuMark, text, fill);
  }
  FrameRow(canvas, frameColumns, size.height - 1, FramePiece::BottomLeft, FramePiece::BottomRight);
  // A menu 18 wide asked for at column 75 of 80 moves to 62; one larger than the screen starts at
  // 0.
  const Point origin{std::clamp(at.x, 0, std::max(screen.width - size.width, 0)),
                     std::clamp(at.y, 0, std::max(screen.height - size.height, 0))};
  return {std::move(canvas), origin};
}

std::optional<int> MenuItemAt(const std::vector<MenuItem>& items, const Overlay& menu, Point cell) {
  const Point at{cell.x - menu.origin.x, cell.y - menu.origin.y};
  if (!menu.cells.Contains(at.x, at.y)) return std::nullopt;
  // Row 0 is the top frame and gives -1 here, while the bottom frame gives the number of items;
  // the range check below catches both.
  const std::int32_t index = at.y - 1;
  const bool inside = at.x >= 1 && at.x < menu.cells.Width() - 1;
  if (!inside || index < 0 || index >= static_cast<std::int32_t>(items.size())) return -1;
  const MenuItem& item = items[static_cast<std::size_t>(index)];
  return item.separator || item.text.empty() ? -1 : index;
}

}  // namespace tavorix::platform::terminal
