#!/usr/bin/env python3
"""Prepares a manual page written in Japanese for groff, which breaks lines only at blanks.

Usage: cjk-breaks.py <page> <output>

Between two characters of which one is Japanese (kana, kanji, full-width forms and punctuation),
a zero-width break point (\\:) lets a line end there, except before a closing mark or after an
opening one; a text line that ends in Japanese and whose next line starts in Japanese is joined
to it without the blank that a line end would make (\\c); and lines are set flush left, since a
line without blanks cannot be justified.
"""

import sys


# Marks that a line must not start with, and ones it must not end with.
NO_LINE_START = "、。，．）」』！？ー・：；"
NO_LINE_END = "（「『"


def japanese(c):
    return "\u3000" <= c <= "\u9fff" or "\uff00" <= c <= "\uffef"


def breakable(line):
    out = []
    for i, c in enumerate(line):
        out.append(c)
        if i + 1 >= len(line):
            continue
        after = line[i + 1]
        if not (japanese(c) or japanese(after)) or after in NO_LINE_START or c in NO_LINE_END:
            continue
        # Never inside an escape of groff's own.
        if after != "\\" and c != "\\" and not (i > 0 and line[i - 1] == "\\"):
            out.append("\\:")
    return "".join(out)


def prepare(lines):
    out = []
    for i, line in enumerate(lines):
        is_text = not line.startswith((".", "'"))
        if is_text:
            text = breakable(line)
            following = lines[i + 1] if i + 1 < len(lines) else ""
            if (line and japanese(line[-1]) and following
                    and not following.startswith((".", "'")) and japanese(following[0])):
                text += "\\c"
            out.append(text)
        else:
            out.append(line)
        if line.startswith(".TH "):
            out.append(".ad l")
    return out


def main():
    with open(sys.argv[1], encoding="utf-8") as page:
        lines = page.read().split("\n")
    with open(sys.argv[2], "w", encoding="utf-8") as output:
        output.write("\n".join(prepare(lines)))


if __name__ == "__main__":
    main()
