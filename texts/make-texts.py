#!/usr/bin/env python3
"""Turns the system's texts (SystemTexts.txt, UTF-8) into code page 932 headers, and checks the
sources against them.

Usage:
  make-texts.py generate <table> <folder>=<header>...
      Writes each folder's texts as constants of code page 932 bytes into its header. Fails on a
      malformed line, a text with no code page 932 form, a name given twice, a section without a
      header or a header without a section.
  make-texts.py check <table> <source root> <stamp> <folder>...
      Fails when a name of the table is not used in the sources of its folder, or when a source
      file in one of the folders writes code page 932 bytes as escapes ("\\x82\\xa0") instead of
      taking the text from the table; touches <stamp> when all is well.
  make-texts.py --self-test
      Shows that each kind of fault is caught.

The conversion is Python's own cp932 codec, so the build needs no tool built for the machine it
runs on: a cross build converts the same way as a native one.
"""

import os
import re
import sys
import tempfile

ENTRY = re.compile(r'^([A-Z][A-Za-z0-9]*)\s+"((?:[^"\\]|\\.)*)"\s*$')
SECTION = re.compile(r"^\[([a-z]+(?:/[a-z]+)*)\]\s*$")
ESCAPES = {"r": "\r", "n": "\n", '"': '"', "\\": "\\"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")
# An escape in C++ source: a backslash that is not itself escaped, then a hex or octal value.
SOURCE_ESCAPE = re.compile(r"(?<!\\)(?:\\\\)*\\(x[0-9a-fA-F]+|[0-7]{1,3})")


class TableError(Exception):
    pass


class Text:
    def __init__(self, section, name, written, line):
        self.section = section
        self.name = name
        self.written = written  # as the table writes it, for the header's comment
        self.line = line
        self.bytes = b""


def unescape(written, where):
    text, i = [], 0
    while i < len(written):
        c = written[i]
        if c == "\\":
            escaped = written[i + 1]
            if escaped not in ESCAPES:
                raise TableError(f"{where}: unknown escape \\{escaped} (only \\r \\n \\\" \\\\)")
            text.append(ESCAPES[escaped])
            i += 2
        else:
            text.append(c)
            i += 1
    return "".join(text)


def to_cp932(text, where):
    for c in text:
        if ord(c) < 0x20 and c not in "\r\n" or c == "\x7f":
            raise TableError(f"{where}: control character U+{ord(c):04X}; write \\r or \\n")
    try:
        return text.encode("cp932")
    except UnicodeEncodeError as error:
        bad = text[error.start]
        raise TableError(f"{where}: {bad!r} (U+{ord(bad):04X}) has no code page 932 form")


def read_table(path):
    """The texts of the table in their order."""
    texts, names, section = [], {}, None
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\r\n")
            where = f"{path}:{number}"
            if not line.strip() or line.startswith("#"):
                continue
            match = SECTION.match(line)
            if match:
                section = match.group(1)
                continue
            match = ENTRY.match(line)
            if not match:
                raise TableError(f'{where}: expected [folder] or Name "text"')
            if section is None:
                raise TableError(f"{where}: a text before the first [folder]")
            name, written = match.groups()
            if name in names:
                raise TableError(f"{where}: {name} is given twice (first on line {names[name]})")
            names[name] = number
            text = Text(section, name, written, number)
            text.bytes = to_cp932(unescape(written, where), where)
            texts.append(text)
    return texts


def c_literal(data):
    # Every byte as an escape, so no byte of a text can end the literal or join the next escape.
    return '"' + "".join(f"\\x{byte:02x}" for byte in data) + '"'


def header(folder, texts):
    lines = [
        f"// Made by texts/make-texts.py from texts/SystemTexts.txt: the texts of {folder}/ in",
        "// code page 932. Edit the table, not this file.",
        "#pragma once",
        "",
        "namespace tavorix::texts {",
        "",
    ]
    for text in texts:
        lines.append(f'// "{text.written}"')
        lines.append(f"inline constexpr char k{text.name}[] = {c_literal(text.bytes)};")
    lines += ["", "}  // namespace tavorix::texts", ""]
    return "\n".join(lines)


def generate(table, targets):
    texts = read_table(table)
    headers = {}
    for target in targets:
        folder, _, path = target.partition("=")
        if not path:
            raise TableError(f"expected <folder>=<header>, not {target!r}")
        headers[folder] = path
    sections = {text.section for text in texts}
    for section in sorted(sections - headers.keys()):
        raise TableError(f"{table}: section [{section}] has no header to go to")
    for folder in sorted(headers.keys() - sections):
        raise TableError(f"{table}: no section [{folder}] for {headers[folder]}")
    for folder, path in headers.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as out:
            out.write(header(folder, [text for text in texts if text.section == folder]))


def sources(root, folder):
    for directory, _, files in os.walk(os.path.join(root, folder)):
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.join(directory, name)
                yield os.path.relpath(path, root).replace(os.sep, "/"), path


def read(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        return source.read()


def escaped_texts(path, shown):
    """Lines of a source file that write bytes of code page 932 as escapes."""
    faults = []
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            for match in SOURCE_ESCAPE.finditer(line):
                value = match.group(1)
                byte = int(value[1:], 16) if value.startswith("x") else int(value, 8)
                if byte >= 0x80:
                    faults.append(f"{shown}:{number}: a text written as code page 932 escapes; "
                                  "give it a name in texts/SystemTexts.txt")
                    break
    return faults


def check(table, root, folders):
    """The faults of the sources against the table, one line each."""
    faults = []
    texts = read_table(table)
    for section in sorted({text.section for text in texts}):
        code = "".join(read(path) for _, path in sources(root, section))
        for text in texts:
            if text.section == section and not re.search(rf"\bk{text.name}\b", code):
                faults.append(f"{table}:{text.line}: {text.name} is not used in {section}/")
    for folder in folders:
        for shown, path in sources(root, folder):
            faults.extend(escaped_texts(path, shown))
    return faults


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as out:
        out.write(text)


def self_test():
    """Each kind of fault is caught, and a clean table and tree pass."""
    failures = []
    with tempfile.TemporaryDirectory() as root:
        table = os.path.join(root, "SystemTexts.txt")
        out = os.path.join(root, "out", "screen", "ScreenTexts.h")

        def refused(table_text, expected):
            write(root, "SystemTexts.txt", table_text)
            try:
                generate(table, [f"screen={out}"])
            except TableError as error:
                if expected not in str(error):
                    failures.append(f"{expected!r} not in {error}")
                return
            failures.append(f"not refused: {table_text!r}")

        write(root, "SystemTexts.txt", '[screen]\nCopyTitle "コピー(&Y)\\r\\n"\n')
        generate(table, [f"screen={out}"])
        with open(out, encoding="utf-8") as made:
            if '"\\x83\\x52\\x83\\x73\\x81\\x5b\\x28\\x26\\x59\\x29\\x0d\\x0a"' not in made.read():
                failures.append("the code page 932 bytes of a text were not written")
        refused('[screen]\nHangul "한"\n', "no code page 932 form")
        refused('[screen]\nA "x"\nA "y"\n', "given twice")
        refused('[screen]\nA "\\t"\n', "unknown escape")
        refused('[screen]\nA "\x07"\n', "control character")
        refused('A "x"\n', "before the first")
        refused('[screen]\nA x\n', "expected")
        refused('[input]\nA "x"\n', "has no header")

        write(root, "SystemTexts.txt", '[screen]\nUsed "a"\nUnused "b"\n')
        write(root, "screen/Menu.cpp", 'auto a = texts::kUsed;\nauto e = "\\\\x82";\n')
        write(root, "input/Line.cpp", 'auto b = "\\x82\\xa0";\nauto c = "\\x1b[";\n')
        faults = check(table, root, ["screen", "input"])
        expected = ["Unused is not used in screen/", "input/Line.cpp:1: a text written"]
        for wanted in expected:
            if not any(wanted in fault for fault in faults):
                failures.append("not reported: " + wanted)
        if len(faults) != len(expected):
            failures.append("reported too much: " + "; ".join(faults))
    for failure in failures:
        print("self-test:", failure)
    return 1 if failures else 0


def main(arguments):
    if arguments == ["--self-test"]:
        return self_test()
    try:
        if len(arguments) >= 2 and arguments[0] == "generate":
            generate(arguments[1], arguments[2:])
            return 0
        if len(arguments) >= 4 and arguments[0] == "check":
            table, root, stamp, folders = arguments[1], arguments[2], arguments[3], arguments[4:]
            faults = check(table, root, folders)
            for fault in faults:
                print(fault, file=sys.stderr)
            if faults:
                return 1
            with open(stamp, "w", encoding="utf-8"):
                pass
            return 0
    except TableError as error:
        print(error, file=sys.stderr)
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
