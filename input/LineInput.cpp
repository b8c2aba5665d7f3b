/*
 * Runs the input statement: it checks the window, shows the prompt, reads a line and spreads the
 * fields over the targets. The prompt is first copied into the process-wide request, and each
 * retry writes it again from there. A line with a malformed field, or with too few or too many
 * fields, brings a message and a new prompt. Targets filled before the mismatch was found keep
 * those values until a later try assigns them again.
 */
#include "input/LineInput.h"

#include <algorithm>
#include <string_view>

#include "base/Fault.h"
#include "base/MainWindow.h"
#include "input/ExtractField.h"
#include "input/InputTexts.h"
#include "input/LineEditor.h"
#include "screen/ScreenModel.h"
#include "screen/TextScreen.h"
#include "text/CharacterRule.h"
#include "text/TextOperations.h"

namespace tavorix {

using platform::ThePlatform;
using platform::WindowHandle;

namespace {

// The window that shows the input, after the checks that come before anything is shown; 0 when an
// ignored error left none.
WindowHandle ChooseTarget(std::int16_t device) {
  const WindowHandle window = LiveMainWindow();
  if (window == 0) {
    RaiseError(kNoMainWindow);
    return 0;
  }
  // A device other than 0 takes the same path as a window without screen state, so both raise one
  // error.
  const ScreenState* screen = device == 0 ? FindScreenState(window) : nullptr;
  if (screen == nullptr) {
    RaiseError(1002);
    return 0;
  }
  if (screen->scaleMode != 0) {
    RaiseError(1006);
    return 0;
  }
  return window;
}

std::uint8_t PromptMode(std::int16_t form) {
  switch (form) {
    case kPromptNone: return LineInputRequest::kWriteQuestion;
    case kPromptText: return LineInputRequest::kWritePrompt;
    default: return LineInputRequest::kWritePrompt | LineInputRequest::kWriteQuestion;
  }
}

// The prompt's first 255 bytes, one byte fewer when the last of them would split a double-byte
// character, so that no lead byte waits on the screen for the first typed byte.
std::size_t PromptLength(std::string_view prompt) {
  std::size_t length = 0;
  while (length < prompt.size()) {
    const std::size_t size = CharacterSize(prompt, length);
    // After 254 single bytes, a double-byte character would make 256, above the limit of 255, so
    // the length stays 254.
    if (length + size > LineInputRequest::kPromptLimit) break;
    length += size;
  }
  return length;
}

void FillRequest(LineInputRequest& request, WindowHandle target, const TextString& prompt,
                 std::int16_t form) {
  request.target = target;
  request.promptMode = PromptMode(form);
  const std::string_view text = form == kPromptNone ? std::string_view() : prompt.View();
  const std::size_t length = PromptLength(text);
  std::copy_n(text.begin(), length, request.prompt.begin());
  // WritePrompt passes only a pointer, so this zero ends the text and hides what a longer earlier
  // prompt left behind it.
  request.prompt[length] = '\0';
}

void WritePrompt(const LineInputRequest& request) {
  if (request.promptMode & LineInputRequest::kWritePrompt) {
    ScreenWrite(request.target, request.prompt.data());
  }
  if (request.promptMode & LineInputRequest::kWriteQuestion) {
    ScreenWrite(request.target, texts::kLineInputQuestion);
  }
}

// Stores one field in each target; false when the line has to be typed again.
bool StoreFields(std::string_view line, std::initializer_list<TextString*> targets) {
  FieldScan scan;
  bool first = true;
  for (TextString* target : targets) {
    const std::optional<TextString> field = first ? ExtractField(scan, line) : ExtractField(scan);
    first = false;
    if (!field) return false;
    AssignText(*target, *field);
  }
  // A leftover here means more fields than targets: "1,2," is refused for two targets, because its
  // last comma starts a third, empty field.
  return !scan.leftover;
}

}  // namespace

LineInputRequest& TheLineInputRequest() {
  static LineInputRequest request;
  return request;
}

void LineInput(std::int16_t device, const TextString& prompt, std::int16_t promptForm,
               std::initializer_list<TextString*> targets) {
  const WindowHandle window = ChooseTarget(device);
  if (window == 0) return;
  // ChooseTarget returns a window only after finding its screen state, so the pointer is used
  // without a check.
  if (FindScreenState(window)->scrolled) {
    ThePlatform().Painting().Invalidate(window, nullptr, false);
    ThePlatform().Painting().Update(window);
  }
  LineInputRequest& request = TheLineInputRequest();
  FillRequest(request, window, prompt, promptForm);
  LineBuffer line;
  while (true) {
    WritePrompt(request);
    const ReadLineResult result = ReadLine(window, line);
    if (!result.finished) {
      // Error 0 means that the window is gone or the quit message came, so there is nothing to
      // report and the program ends.
      if (result.error == 0) CommonEnd();
      RaiseError(result.error);
      return;
    }
    // The view reads the local buffer, which the next ReadLine overwrites, so the fields must be
    // stored before the loop goes round.
    const std::string_view text(reinterpret_cast<const char*>(line.data()),
                                static_cast<std::size_t>(result.length));
    if (StoreFields(text, targets)) return;
    ScreenWrite(window, texts::kLineInputAgain);
  }
}

}  // namespace tavorix
