/*
 * Runs modal boxes on the terminal: each call puts its picture on the output's list of overlays,
 * loops over modal input until there is an answer, then cuts the list back to its earlier length
 * and writes a frame. Message boxes and help topics share one dialog loop, while the system menu
 * has its own loop over a stack of open levels. Both loops redraw at the start of every pass, so
 * input handling only changes state and lets the next pass show it. The menu also needs the
 * platform attached first, for the menu's items and for delivering the chosen command.
 */
#include "platform/terminal/TerminalOverlays.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "platform/Platform.h"
#include "platform/terminal/TerminalBoxes.h"
#include "platform/terminal/TerminalInput.h"
#include "platform/terminal/TerminalOutput.h"
#include "platform/terminal/TerminalTexts.h"

namespace tavorix::platform::terminal {
namespace {

bool Selectable(const MenuItem& item) {
  return !item.separator && !item.text.empty();
}

// The next selectable item from `from` in direction `step`, wrapping around; `from` when none.
int NextSelectable(const std::vector<MenuItem>& items, int from, int step) {
  // With no items the loop does not run, so the modulo below cannot divide by zero.
  const int count = static_cast<int>(items.size());
  for (int i = 1; i <= count; ++i) {
    // The second modulo keeps steps below zero in range: with 4 items, from 0 by -1 gives -1, then
    // 3. Starting at -1 by 1 tries item 0 first. The last round comes back to `from` itself, so a
    // lone selectable item finds itself.
    const int candidate = ((from + step * i) % count + count) % count;
    if (Selectable(items[static_cast<std::size_t>(candidate)])) return candidate;
  }
  return from;
}

}  // namespace

void TerminalOverlays::Beep() {
  output_.Bell();
}

MessageBoxResult TerminalOverlays::MessageBox(const MessageBoxRequest& request) {
  return RunDialog(request.title, request.text, request.icon,
                   request.buttons == MessageButtons::OkHelp);
}

bool TerminalOverlays::ShowHelpTopic(WindowHandle /*owner*/, const HelpTopic& topic) {
  // With one button every answer is Ok, so the result is dropped.
  RunDialog(topic.title, topic.text, MessageIcon::None, false);
  return true;
}

MessageBoxResult TerminalOverlays::RunDialog(std::string_view title, std::string_view text,
                                             MessageIcon icon, bool withHelp) {
  std::vector<std::string> buttons{texts::kBoxOkButton};
  if (withHelp) buttons.emplace_back(texts::kBoxHelpButton);
  const int lastButton = static_cast<int>(buttons.size()) - 1;
  std::vector<Overlay>& overlays = output_.Overlays();
  Dialog dialog = MakeDialog(title, text, icon, buttons, output_.ScreenSize());
  // The box is addressed by index, not by reference, because the list is shared and may move when
  // it grows. Boxes already in the list stay below this one.
  const std::size_t slot = overlays.size();
  overlays.emplace_back();
  input_.BeginModal();
  std::optional<MessageBoxResult> answer;
  while (!answer) {
    overlays[slot] = DrawDialog(dialog, output_.ScreenSize(), output_.FrameColumns());
    output_.MarkChanged();
    const ModalInput input = input_.NextModalInput();
    // Leaves `answer` empty, which the return turns into Ok.
    if (input.kind == ModalInput::Kind::Closed) break;
    if (input.kind == ModalInput::Kind::Resized) {
      // The layout depends on the screen size and is made anew; only the selected button is
      // carried over, not the scroll position.
      const int selected = dialog.selected;
      dialog = MakeDialog(title, text, icon, buttons, output_.ScreenSize());
      dialog.selected = selected;
      continue;
    }
    const InputEvent& event = input.event;
    const int lines = static_cast<int>(dialog.lines.size());
    const int shown = VisibleLines(dialog, output_.ScreenSize());
    const auto scrollTo = [&](int first) {
      // With 30 lines and 10 shown, the first line stays within 0 to 20, so End, which asks for
      // 30, lands on 20. The inner max keeps the upper bound from going negative when the whole
      // text fits, as clamp requires.
      dialog.firstLine = std::clamp(first, 0, std::max(lines - shown, 0));
    };
    if (event.kind == InputKind::Character) {
      if (event.code == '\r' || event.code == ' ') {
        answer = dialog.selected == 1 ? MessageBoxResult::Help : MessageBoxResult::Ok;
      } else if (event.code == '\t') {
        // Tab wraps from the last button to the first, whereas the arrow keys stop at either end.
        dialog.selected = dialog.selected == lastButton ? 0 : dialog.selected + 1;
      }
    } else if (event.kind == InputKind::Key) {
      switch (event.code) {
        case kKeyEscape: answer = MessageBoxResult::Ok; break;
        case kKeyF1:
          if (withHelp) answer = MessageBoxResult::Help;
          break;
        case kKeyLeft: dialog.selected = std::max(dialog.selected - 1, 0); break;
        case kKeyRight: dialog.selected = std::min(dialog.selected + 1, lastButton); break;
        case kKeyUp: scrollTo(dialog.firstLine - 1); break;
        case kKeyDown: scrollTo(dialog.firstLine + 1); break;
        case kKeyPrior: scrollTo(dialog.firstLine - shown); break;
        case kKeyNext: scrollTo(dialog.firstLine + shown); break;
        case kKeyHome: scrollTo(0); break;
        case kKeyEnd: scrollTo(lines); break;
        default: break;
      }
    } else if (event.kind == InputKind::Wheel && event.bar == ScrollBar::Vertical) {
      scrollTo(dialog.firstLine +
               (event.code == static_cast<std::uint16_t>(ScrollRequest::LineUp) ? -1 : 1));
    } else if (event.kind == InputKind::ButtonDown) {
      // A click on a button answers with it; the box stays until it is answered.
      if (const auto button = DialogButtonAt(dialog, output_.ScreenSize(), event.Cell())) {
        answer = *button == 1 ? MessageBoxResult::Help : MessageBoxResult::Ok;
      }
    }
  }
  overlays.resize(slot);
  output_.MarkChanged();
  output_.WriteFrame();
  return answer.value_or(MessageBoxResult::Ok);
}

void TerminalOverlays::RunSystemMenu(WindowHandle window, std::optional<Point> at) {
  if (window == 0) return;
  struct Level {
    // Points into the menu itself, so the items must stay unchanged while the loop runs.
    const std::vector<MenuItem>* items;
    int selected;
  };
  const Menu& menu = platform_->Frame().SystemMenu(window);
  if (menu.items.empty()) return;
  std::vector<Level> levels{{&menu.items, NextSelectable(menu.items, -1, 1)}};
  std::vector<Overlay>& overlays = output_.Overlays();
  const std::size_t base = overlays.size();
  // Optional, so that a command numbered 0 still counts as chosen.
  std::optional<std::uint32_t> command;
  while (!levels.empty() && !command) {
    // Rebuilding from `base` keeps overlay `base + i` the picture of level `i`, which the click
    // test below relies on.
    overlays.resize(base);
    Point corner = at.value_or(Point{0, 0});
    for (const Level& level : levels) {
      std::vector<bool> grayed;
      for (const MenuItem& item : *level.items) grayed.push_back(Grayed(window, item));
      overlays.push_back(DrawMenu(*level.items, grayed, level.selected, corner,
                                  output_.ScreenSize(), output_.FrameColumns()));
      // Used before the next push_back, which may move the overlays. A menu at column 5, row 2, 20
      // cells wide with item 3 selected puts its submenu at column 25, row 5.
      const Overlay& drawn = overlays.back();
      // A submenu opens beside the menu, its first item level with the item that opened it.
      corner = {drawn.origin.x + drawn.cells.Width(), drawn.origin.y + level.selected};
    }
    output_.MarkChanged();
    const ModalInput input = input_.NextModalInput();
    if (input.kind == ModalInput::Kind::Closed) break;
    if (input.kind == ModalInput::Kind::Resized) continue;

    // Chooses an item of the last level: a submenu opens, a command ends the menu.
    const auto choose = [&](int index) {
      Level& chosen = levels.back();
      const MenuItem& item = (*chosen.items)[static_cast<std::size_t>(index)];
      // Set before the grayed check, so a grayed item is highlighted even though it only beeps.
      chosen.selected = index;
      if (Grayed(window, item)) {
        Beep();
      } else if (!item.submenu.empty()) {
        // This may move the levels, so `chosen` and the caller's `level` must not be used
        // afterwards.
        levels.push_back({&item.submenu, NextSelectable(item.submenu, -1, 1)});
      } else {
        command = item.command;
      }
    };
    Level& level = levels.back();
    const std::vector<MenuItem>& items = *level.items;
    const InputEvent& event = input.event;
    if (event.kind == InputKind::SystemMenu) {
      levels.clear();
    } else if (event.kind == InputKind::ButtonDown) {
      // A click on an item chooses it (a submenu's items stay open above the item that is
      // chosen); a click outside every level closes the menu.
      std::optional<int> hit;
      std::size_t depth = levels.size();
      while (depth > 0 && !hit) {
        --depth;
        // Searched from the deepest level down, so where menus overlap the one drawn on top gets
        // the click.
        hit = MenuItemAt(*levels[depth].items, overlays[base + depth], event.Cell());
      }
      if (!hit) {
        levels.clear();
      } else if (*hit >= 0) {
        // Closes the submenus beyond the clicked level, since `choose` acts on the last one. A
        // negative hit skips this and leaves the menu as it is.
        levels.resize(depth + 1);
        choose(*hit);
      }
    } else if (event.kind == InputKind::Key) {
      switch (event.code) {
        case kKeyUp: level.selected = NextSelectable(items, level.selected, -1); break;
        case kKeyDown: level.selected = NextSelectable(items, level.selected, 1); break;
        case kKeyRight:
          // Right only opens submenus; without this test it would also carry out plain commands.
          if (!items[static_cast<std::size_t>(level.selected)].submenu.empty())
            choose(level.selected);
          break;
        case kKeyLeft:
          // Left keeps the first level open, while Escape removes that one too and so ends the
          // loop.
          if (levels.size() > 1) levels.pop_back();
          break;
        case kKeyEscape: levels.pop_back(); break;
        case kKeyF10: levels.clear(); break;  // the key that opened it closes it
        default: break;
      }
    } else if (event.kind == InputKind::Character) {
      if (event.code == '\r' || event.code == ' ') {
        choose(level.selected);
      } else if (event.code < 0x80) {
        // Letter case does not matter, and when items share a mnemonic the first one wins.
        const char key = static_cast<char>(std::tolower(event.code));
        for (std::size_t i = 0; i < items.size(); ++i) {
          if (Selectable(items[i]) && MenuMnemonic(items[i].text) == key) {
            choose(static_cast<int>(i));
            break;
          }
        }
      }
    }
  }
  // The menu's pictures go before the command is handed over, and the frame is written last.
  overlays.resize(base);
  output_.MarkChanged();
  if (command) platform_->Native().SysCommand(window, *command);
  output_.WriteFrame();
}

bool TerminalOverlays::Grayed(WindowHandle window, const MenuItem& item) const {
  if (item.grayed) return true;
  switch (item.command) {
    // The terminal's window cannot be moved, sized, minimised or maximised from inside.
    case kSysCommandMove:
    case kSysCommandSize:
    case kSysCommandMinimize:
    case kSysCommandMaximize: return true;
    case kSysCommandRestore: {
      const std::optional<ShowState> show = output_.ShowStateOf(window);
      // Restore is offered only when the window's state is known and is neither normal nor
      // default.
      return !show || *show == ShowState::Normal || *show == ShowState::Default;
    }
    default: return false;
  }
}

}  // namespace tavorix::platform::terminal
