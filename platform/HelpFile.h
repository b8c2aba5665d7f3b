// The help file: topics of text in code page 932, each found by its context number.
//
// The file starts with the line "TAVORIX4-HELP 1". Each topic starts with a line "@<context>
// <title>" (context in decimal); the lines after it, up to the next topic, are its text. A text
// line that itself starts with "@" is written with one more "@" in front. Lines end with LF or CR
// LF; blank lines at the end of a topic are not part of its text. Lines before the first topic are
// comments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/UserDialogs.h"

namespace tavorix::platform {

constexpr std::string_view kHelpFileSignature = "TAVORIX4-HELP 1";
// The viewer reads the whole file for every request. A help file holds a screenful of text for
// each error the system knows (the one built with the program is under 4 KB); 1 MiB leaves room
// for some hundred times that, is read in about a millisecond, and a larger file is not one of
// ours.
constexpr std::size_t kHelpFileLimit = std::size_t{1} << 20;

// Whether the contents start as a help file does.
bool IsHelpFile(std::string_view contents);

// The topic for `context` in the file's contents, its text lines joined by LF; nothing when the
// contents are not a help file or hold no such topic. The topic's `file` is left empty.
std::optional<HelpTopic> FindHelpTopic(std::string_view contents, std::uint32_t context);

}  // namespace tavorix::platform
