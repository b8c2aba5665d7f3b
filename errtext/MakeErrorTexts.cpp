// Build tool: turns the UTF-8 source of the error explanations into code page 932, as the message
// table of the error-text library and as the help file.
//
// Usage: tavorix_make_error_texts <ErrorTopics.txt> <messages.inc> <help file>
//
// The source: lines starting with "#" are comments. "@<code> <title>" starts an error; the next
// line is its explanation, the library's text; the lines after it, up to the next error, are the
// rest of its help topic, whose text starts with the explanation.

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HelpFile.h"
#include "platform/Utf8ToCp932.h"
#include "runtime/HelpContext.h"

namespace {

// The report that shows an explanation in a message box has 256 bytes for it, the zero included.
constexpr std::size_t kMaxMessageBytes = 255;

struct ErrorTopic {
  std::uint16_t code = 0;
  std::string title;
  std::string message;
  std::vector<std::string> helpLines;
};

struct SourceError {
  int line;
  std::string what;
};

std::string Converted(std::string_view utf8, int lineNumber) {
  std::optional<std::string> bytes = tavorix::platform::Utf8ToCp932(utf8);
  if (!bytes) {
    throw SourceError{lineNumber, "text outside code page 932"};
  }
  return *bytes;
}

std::vector<ErrorTopic> ReadTopics(std::istream& source) {
  std::vector<ErrorTopic> topics;
  std::set<std::uint16_t> codes;
  bool wantMessage = false;
  std::string line;
  for (int number = 1; std::getline(source, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with('#')) continue;
    if (line.starts_with('@')) {
      ErrorTopic topic;
      const char* first = line.data() + 1;
      const char* last = line.data() + line.size();
      const auto [end, error] = std::from_chars(first, last, topic.code);
      if (error != std::errc{} || end == first || end == last || *end != ' ' || topic.code == 0) {
        throw SourceError{number, "expected \"@<code> <title>\""};
      }
      if (!codes.insert(topic.code).second) {
        throw SourceError{number, "code given twice"};
      }
      topic.title = Converted(std::string_view(end + 1, last), number);
      topics.push_back(std::move(topic));
      wantMessage = true;
    } else if (topics.empty()) {
      if (!line.empty()) throw SourceError{number, "text before the first error"};
    } else if (wantMessage) {
      topics.back().message = Converted(line, number);
      if (topics.back().message.empty() || topics.back().message.size() > kMaxMessageBytes) {
        throw SourceError{number, "the explanation must have 1 to 255 bytes"};
      }
      wantMessage = false;
    } else {
      topics.back().helpLines.push_back(Converted(line, number));
    }
  }
  if (wantMessage) throw SourceError{0, "the last error has no explanation"};
  return topics;
}

// Every byte as an escape, so no byte of the text can end the literal or join the next escape.
std::string CLiteral(std::string_view bytes) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string literal = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    literal.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
  }
  return literal + "\"";
}

std::string MessageTable(const std::vector<ErrorTopic>& topics) {
  std::string table = "// Made by tavorix_make_error_texts from ErrorTopics.txt.\n";
  for (const ErrorTopic& topic : topics) {
    table.append("{").append(std::to_string(topic.code)).append(", ");
    table.append(CLiteral(topic.message)).append("},\n");
  }
  return table;
}

std::string HelpFile(const std::vector<ErrorTopic>& topics) {
  std::string file = std::string(tavorix::platform::kHelpFileSignature) + "\n";
  for (const ErrorTopic& topic : topics) {
    file.append("@").append(std::to_string(tavorix::HelpContext(topic.code)));
    file.append(" ").append(topic.title).append("\n");
    file += topic.message + "\n";
    // A source line starting with "@" starts an error, so no help line needs the escape.
    for (const std::string& line : topic.helpLines) file += line + "\n";
  }
  return file;
}

bool WriteFile(const char* path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << contents;
  file.close();
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: " << argv[0] << " <ErrorTopics.txt> <messages.inc> <help file>\n";
    return 2;
  }
  std::ifstream source(argv[1], std::ios::binary);
  if (!source) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  try {
    const std::vector<ErrorTopic> topics = ReadTopics(source);
    if (!WriteFile(argv[2], MessageTable(topics)) || !WriteFile(argv[3], HelpFile(topics))) {
      std::cerr << "the outputs cannot be written\n";
      std::remove(argv[2]);
      std::remove(argv[3]);
      return 1;
    }
  } catch (const SourceError& error) {
    std::cerr << argv[1] << ":" << error.line << ": " << error.what << "\n";
    return 1;
  }
  return 0;
}
