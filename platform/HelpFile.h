// The help file: topics of text in code page 932, each found by its context number.
//
// The file starts with the line "TAVORIX4-HELP 1". Each topic starts with a line "@<context>
// <title>" (context in decimal); the lines after it, up to the next topic, are its text. A text
// line that itself starts with "@" is written with one more "@" in front. Lines end with LF or CR
// LF; blank lines at the end of a topic are not part of its text. Lines before the first topic are
// comments.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/UserDialogs.h"

namespace tavorix::platform {

constexpr std::string_view kHelpFileSignature = "TAVORIX4-HELP 1";

// The topic for `context` in the file's contents, its text lines joined by LF; nothing when the
// contents are not a help file or hold no such topic. The topic's `file` is left empty.
std::optional<HelpTopic> FindHelpTopic(std::string_view contents, std::uint32_t context);

}  // namespace tavorix::platform
