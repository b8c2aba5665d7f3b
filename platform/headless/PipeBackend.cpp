/*
 * Feeds the headless display from an input descriptor and writes message boxes to an error stream.
 * The base class owns the event source; the pointer kept here only borrows it, to pass on the end
 * of input and the waiting callback.
 */
#include "platform/headless/PipeBackend.h"

#include <string>

#include "platform/LocaleText.h"
#include "platform/headless/StdinEvents.h"

namespace tavorix::platform {

namespace {

// The box's text as lines of its own: carriage returns dropped, no empty lines before it.
std::string BoxText(const std::string& text) {
  std::string lines;
  for (const char byte : text) {
    if (byte != '\r') lines.push_back(byte);
  }
  // Text of line feeds alone finds npos, so all of it is erased; "\r\n\nHi" becomes "Hi".
  lines.erase(0, lines.find_first_not_of('\n'));
  return lines;
}

}  // namespace

PipeBackend::PipeBackend(int input, std::FILE* errors)
    : PipeBackend(std::make_unique<StdinEvents>(input, [this] { Beep(); }), errors) {}

PipeBackend::PipeBackend(std::unique_ptr<StdinEvents> events, std::FILE* errors)
    : HeadlessBackend(std::move(events)),
      events_(static_cast<StdinEvents*>(&Source())),
      errors_(errors) {}

void PipeBackend::EndInput() {
  events_->EndInput();
}

void PipeBackend::SetBeforeWaiting(std::function<void()> beforeWaiting) {
  events_->SetBeforeWaiting(std::move(beforeWaiting));
}

MessageBoxResult PipeBackend::MessageBox(const MessageBoxRequest& request) {
  // The base's answer is dropped: the caller gets OK whatever it returns.
  HeadlessBackend::MessageBox(request);
  const std::string text =
      Cp932ToLocale(request.title) + ": " + Cp932ToLocale(BoxText(request.text));
  std::fprintf(errors_, "%s\n", text.c_str());
  std::fflush(errors_);
  return MessageBoxResult::Ok;
}

}  // namespace tavorix::platform
