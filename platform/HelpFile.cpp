/*
 * Finds one topic in a help file held in memory, in a single pass over its lines. NextLine
 * consumes the contents line by line, TopicContext tells topic lines from text, and FindHelpTopic
 * gathers what lies between the wanted topic line and the next. Checking the signature also
 * consumes it, so the loop starts at the second line.
 */
#include "platform/HelpFile.h"

#include <charconv>
#include <string>

namespace tavorix::platform {
namespace {

// Splits off the next line, without its LF and a CR before it.
std::string_view NextLine(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The context of a topic line "@<digits>" followed by a blank or the line's end.
std::optional<std::uint32_t> TopicContext(std::string_view line, std::string_view& title) {
  if (line.size() < 2 || line[0] != '@') return std::nullopt;
  std::uint32_t context = 0;
  const char* first = line.data() + 1;
  const char* last = line.data() + line.size();
  const auto [end, error] = std::from_chars(first, last, context);
  // A number over 32 bits fails here, so "@4294967296" counts as text, as "@12x" does by the next
  // check.
  if (error != std::errc{} || end == first) return std::nullopt;
  if (end != last && *end != ' ') return std::nullopt;
  title = end == last ? std::string_view{} : std::string_view(end + 1, last);
  return context;
}

}  // namespace

bool IsHelpFile(std::string_view contents) {
  return NextLine(contents) == kHelpFileSignature;
}

std::optional<HelpTopic> FindHelpTopic(std::string_view contents, std::uint32_t context) {
  if (NextLine(contents) != kHelpFileSignature) return std::nullopt;
  std::optional<HelpTopic> topic;
  while (!contents.empty()) {
    const std::string_view line = NextLine(contents);
    std::string_view title;
    if (const auto lineContext = TopicContext(line, title)) {
      // Tested before the number, so a repeated context also ends the text: the first topic wins.
      if (topic) break;
      if (*lineContext == context) topic = HelpTopic{{}, context, std::string(title), {}};
    } else if (topic) {
      const std::string_view text = line.starts_with("@@") ? line.substr(1) : line;
      // Blank lines ahead of the first text are dropped; later ones stay, as paragraph breaks.
      if (!topic->text.empty() || !text.empty()) topic->text.append(text).append("\n");
    }
  }
  if (topic) {
    while (topic->text.ends_with('\n')) topic->text.pop_back();
  }
  return topic;
}

}  // namespace tavorix::platform
