#!/usr/bin/env python3
"""Checks that the source folders include each other only down the layers.

Every `#include "folder/..."` in a source folder must name the folder itself or a folder that
LAYERS lets it use, directly or through the folders below; LAYERS itself must have no circle; and
outside platform/ the only `#include <...>` are headers of the C++ standard library, so that no
toolkit, terminal or operating-system header is used above the platform layer; the Windows API's
headers are used only in platform/win32/.

Usage: check-layers.py [source root]     (default: the folder above this script)
       check-layers.py --self-test       (shows that each kind of fault is caught)
"""

import os
import re
import sys
import tempfile

# Each folder and the folders right below it that it may use; what those use may be used too.
LAYERS = {
    "platform": [],
    "platform/headless": ["platform"],
    "platform/terminal": ["platform"],
    "platform/win32": ["platform"],
    "platform/gtk": ["platform"],
    "platform/choice": ["platform/headless", "platform/terminal", "platform/win32", "platform/gtk"],
    "base": ["platform"],
    "text": ["base"],
    "screen": ["text"],
    "input": ["screen"],
    "runtime": ["input"],
    "app": ["runtime", "platform/choice"],
    "errtext": ["runtime"],
}

# Folders whose code may include what the platform is built on.
PLATFORM_FOLDERS = ("platform",)

# The Windows API (MinGW-w64's headers), and the one folder that may use it.
WINDOWS_FOLDER = "platform/win32"
WINDOWS_HEADERS = {"windows.h", "windowsx.h", "winuser.h", "wingdi.h", "winbase.h", "winreg.h",
                   "imm.h", "commctrl.h", "shellapi.h", "shlobj.h", "objbase.h", "winnls.h"}

STANDARD_HEADERS = set("""
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine
csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque
exception execution expected filesystem format forward_list fstream functional future
initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex
scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
stop_token streambuf string string_view syncstream system_error thread tuple type_traits
typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
""".split())

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def circle(layers):
    """A circle of folders in the graph as a list, or None."""
    done = set()

    def visit(path):
        for below in layers.get(path[-1], []):
            if below in path:
                return path[path.index(below):] + [below]
            if below not in done:
                found = visit(path + [below])
                if found:
                    return found
        done.add(path[-1])
        return None

    for folder in layers:
        found = None if folder in done else visit([folder])
        if found:
            return found
    return None


def usable(layers):
    """For each folder, itself and every folder it reaches through the graph."""
    reach = {}
    for folder in layers:
        seen, todo = {folder}, [folder]
        while todo:
            for below in layers.get(todo.pop(), []):
                if below not in seen:
                    seen.add(below)
                    todo.append(below)
        reach[folder] = seen
    return reach


def folder_of(path, layers):
    """The deepest folder of the graph that holds `path`, or None."""
    parts = path.split("/")
    for length in range(len(parts) - 1, 0, -1):
        candidate = "/".join(parts[:length])
        if candidate in layers:
            return candidate
    return None


def check(root, layers):
    """The faults found under `root`, one line each."""
    faults = []
    found = circle(layers)
    if found:
        faults.append("the allowed graph has a circle: " + " -> ".join(found))
        return faults
    reach = usable(layers)
    for top in sorted({folder.split("/")[0] for folder in layers}):
        for directory, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")
                owner = folder_of(path, layers)
                if owner is None:
                    faults.append(f"{path}: in no folder of the allowed graph")
                    continue
                faults.extend(check_file(root, path, owner, layers, reach))
    return faults


def check_file(root, path, owner, layers, reach):
    faults = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, target = match.groups()
            where = f"{path}:{number}"
            if kind == "<":
                if target.lower() in WINDOWS_HEADERS and owner != WINDOWS_FOLDER:
                    faults.append(f"{where}: <{target}> is the Windows API; only "
                                  f"{WINDOWS_FOLDER}/ may include it")
                elif not owner.startswith(PLATFORM_FOLDERS) and target not in STANDARD_HEADERS:
                    faults.append(f"{where}: <{target}> is not a standard header; only "
                                  "platform/ may include the system's or a toolkit's headers")
                continue
            if "/" not in target:
                continue  # beside the file, or made by the build
            used = folder_of(target, layers)
            if used is None:
                faults.append(f'{where}: "{target}" is in no folder of the allowed graph')
            elif used not in reach[owner]:
                faults.append(f'{where}: {owner}/ may not include "{target}" ({used}/ is not '
                              f"below {owner}/)")
    return faults


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as out:
        out.write(text)


def self_test():
    """Each kind of fault is reported, and a clean tree passes."""
    failures = []
    with tempfile.TemporaryDirectory() as root:
        write(root, "base/Fault.h", '#include <cstdint>\n#include "platform/Platform.h"\n')
        write(root, "platform/Platform.h", "#include <unistd.h>\n")
        if check(root, LAYERS):
            failures.append("a clean tree was refused")
        write(root, "screen/Write.cpp", '#include "input/Caret.h"\n')
        write(root, "text/Text.cpp", "#include <termios.h>\n")
        write(root, "runtime/Test.cpp", '#include "tests/support/Helper.h"\n')
        write(root, "platform/win32/Window.cpp", "#include <windows.h>\n")
        write(root, "platform/terminal/Clip.cpp", "#include <windows.h>\n")
        faults = check(root, LAYERS)
        for expected in ('screen/Write.cpp:1: screen/ may not include "input/Caret.h"',
                         "text/Text.cpp:1: <termios.h> is not a standard header",
                         "platform/terminal/Clip.cpp:1: <windows.h> is the Windows API",
                         'runtime/Test.cpp:1: "tests/support/Helper.h" is in no folder'):
            if not any(fault.startswith(expected) for fault in faults):
                failures.append("not reported: " + expected)
    looped = dict(LAYERS, platform=["runtime"])
    if not check(".", looped) or "circle" not in check(".", looped)[0]:
        failures.append("a circle in the graph was not reported")
    for failure in failures:
        print("self-test:", failure)
    return 1 if failures else 0


def main(arguments):
    if arguments == ["--self-test"]:
        return self_test()
    root = arguments[0] if arguments else os.path.join(os.path.dirname(__file__), "..")
    faults = check(root, LAYERS)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layers")
        return 1
    print("The includes follow the layers.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
