#!/usr/bin/env python3
"""The source tree's shape: every #include runs to the including folder's own layer or one
below it (layers.txt), and every path a comment names from a top folder is still there.
With --list [ROOT], prints what breaks either rule instead of testing (LAYERS=FILE: another
table), as for a tree before a move."""
import glob
import os
import re
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SKIPPED_DIRS = {".git", "__pycache__", "node_modules"}
CPP_SUFFIXES = (".cpp", ".h", ".cpp.in", ".h.in")
# Where a file's comments start, by its ending.
SLASH_COMMENTS = (".cpp", ".h", ".in", ".material", ".program", ".glsl", ".vert", ".frag", ".js",
                  ".overlay", ".fontdef")
HASH_COMMENTS = (".py", ".sh", ".cmake", ".cfg", ".cfg.in", ".supp", "CMakeLists.txt", "layers.txt")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.M)
# A path with at least one folder in it, not part of a URL or a variable.
PATH = re.compile(r"(?<![\w/.:$-])((?:[A-Za-z0-9_.-]+/)+[A-Za-z0-9_.*-]*)")


def source_files(root):
    """Every file below root, relative, leaving out build folders and tools' caches."""
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("build"))
        for name in sorted(files):
            yield os.path.relpath(os.path.join(folder, name), root)


def read_layers(path):
    """{folder: its line} from a layer table, the lowest line 0."""
    layers = {}
    with open(path, encoding="utf-8") as table:
        rows = [line.split() for line in table if line.strip() and not line.lstrip().startswith("#")]
    for level, row in enumerate(rows):
        for folder in row:
            layers[folder] = level
    return layers


def top_folder(relative):
    parts = relative.split(os.sep)
    return parts[0] if len(parts) > 1 else ""


def include_target(root, including, include, files_by_suffix, layers):
    """The top folder an include reaches, or None where no one folder of ours holds it."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), include))
    if os.path.exists(os.path.join(root, beside)):
        return top_folder(beside)
    first = include.split("/")[0]
    if "/" in include and first in layers:
        return first
    # Found through a target's own include folder (media's generators, the picture support).
    folders = {top_folder(f) for f in files_by_suffix.get(include, ())}
    return folders.pop() if len(folders) == 1 else None


def upward_includes(root, layers):
    """(file, line, include, reason) for every include that is not into its own layer or below."""
    files = [f for f in source_files(root) if f.endswith(CPP_SUFFIXES)]
    files_by_suffix = {}
    for f in files:
        parts = f.split(os.sep)
        for start in range(1, len(parts)):
            files_by_suffix.setdefault("/".join(parts[start:]), []).append(f)
    problems = []
    for f in files:
        own = top_folder(f)
        if own not in layers:
            problems.append((f, 0, "", f"{own or 'the top folder'}/ is in no layer"))
            continue
        with open(os.path.join(root, f), encoding="utf-8") as source:
            text = source.read()
        for match in INCLUDE.finditer(text):
            include = match.group(1)
            target = include_target(root, f, include, files_by_suffix, layers)
            if target == own:
                continue
            line = text.count("\n", 0, match.start()) + 1
            if target is None:
                problems.append((f, line, include, "no one folder of ours holds it"))
            elif target not in layers:
                problems.append((f, line, include, f"{target}/ is in no layer"))
            elif layers[target] > layers[own]:
                problems.append((f, line, include, f"{target}/ stands above {own}/"))
            elif layers[target] == layers[own]:
                problems.append((f, line, include, f"{target}/ stands beside {own}/"))
    return problems


def comment_of(line, marker):
    at = line.find(marker)
    return line[at + len(marker):] if at >= 0 else ""


def comments(text, name):
    """(line number, comment text) of a file's comments, by its kind."""
    if name.endswith(HASH_COMMENTS):
        marker = "#"
    elif name.endswith(SLASH_COMMENTS):
        marker = "//"
    else:
        return
    in_block = False
    for number, line in enumerate(text.splitlines(), 1):
        if marker == "//" and (in_block or "/*" in line):
            start = 0 if in_block else line.index("/*") + 2
            end = line.find("*/", start)
            in_block = end < 0
            yield number, line[start:] if in_block else line[start:end]
            continue
        comment = comment_of(line, marker)
        if comment:
            yield number, comment


def names_something(root, path):
    """A path names something when it, its generated file's source (.in) or a file it is the
    stem of is in the tree; a * stands for any name."""
    full = os.path.join(root, path.rstrip("/"))
    return bool(glob.glob(full) or glob.glob(full + ".in") or glob.glob(full + ".*"))


def stale_comment_paths(root):
    """(file, line, path) for every path from a top folder, named in a comment, that is not there."""
    tops = {d for d in os.listdir(root)
            if os.path.isdir(os.path.join(root, d)) and d not in SKIPPED_DIRS and not d.startswith(("build", "."))}
    stale = []
    for f in source_files(root):
        try:
            with open(os.path.join(root, f), encoding="utf-8") as source:
                text = source.read()
        except UnicodeDecodeError:
            continue
        for number, comment in comments(text, os.path.basename(f)):
            for match in PATH.finditer(comment):
                path = match.group(1).rstrip(".")
                if path.split("/")[0] in tops and not names_something(root, path):
                    stale.append((f, number, path))
    return stale


def write_tree(root, files):
    for name, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
        with open(os.path.join(root, name), "w", encoding="utf-8") as out:
            out.write(text)


class LayerTest(unittest.TestCase):
    def test_no_include_runs_above_its_layer(self):
        layers = read_layers(os.path.join(ROOT, "layers.txt"))
        self.assertEqual([], [f for f in layers if not os.path.isdir(os.path.join(ROOT, f))])
        problems = upward_includes(ROOT, layers)
        self.assertEqual([], [f"{f}:{line}: {inc} ({why})" for f, line, inc, why in problems])

    def test_includes_above_beside_and_outside_the_layers_are_found(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {
                "layers.txt": "low\nmid side\nhigh\n",
                "low/Low.h": '#include "mid/Mid.h"\n',
                "mid/Mid.h": '#include "low/Low.h"\n#include "Own.h"\n#include "side/Side.h"\n',
                "mid/Own.h": "",
                "side/Side.h": '#include "Nowhere.h"\n#include "lib/Twice.h"\n',
                "low/lib/Twice.h": "", "high/lib/Twice.h": "",
                "high/High.cpp": '#include "low/Low.h"\n#include "Found.h"\n#include <vector>\n',
                "high/lib/Found.h": "",
                "stray/Stray.h": "",
            })
            problems = upward_includes(root, read_layers(os.path.join(root, "layers.txt")))
        self.assertEqual([("low/Low.h", 1, "mid/Mid.h", "mid/ stands above low/"),
                          ("mid/Mid.h", 3, "side/Side.h", "side/ stands beside mid/"),
                          ("side/Side.h", 1, "Nowhere.h", "no one folder of ours holds it"),
                          ("side/Side.h", 2, "lib/Twice.h", "no one folder of ours holds it"),
                          ("stray/Stray.h", 0, "", "stray/ is in no layer")], problems)


class CommentPathTest(unittest.TestCase):
    def test_every_path_a_comment_names_is_there(self):
        self.assertEqual([], [f"{f}:{line}: {path}" for f, line, path in stale_comment_paths(ROOT)])

    def test_a_moved_file_named_in_a_comment_is_found(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {
                "lib/Table.cpp": "", "lib/Grid.h.in": "", "lib/parts/One.cpp": "",
                "tool/Tool.cpp": "// lib/Table.cpp, lib/Grid.h, lib/parts/*.cpp, lib/Table: there\n"
                                 "// old/Table.cpp is not a folder of ours; https://example.org/lib/x neither\n"
                                 'int x; // lib/Gone.cpp\n/* lib/parts/\n   lib/Moved.h */\n',
                "tool/run.sh": "# lib/ and lib/parts/One.cpp; tool/gone.sh\n",
            })
            stale = stale_comment_paths(root)
        self.assertEqual([("tool/Tool.cpp", 3, "lib/Gone.cpp"), ("tool/Tool.cpp", 5, "lib/Moved.h"),
                          ("tool/run.sh", 1, "tool/gone.sh")], stale)


if __name__ == "__main__":
    if "--list" in sys.argv:
        root = sys.argv[sys.argv.index("--list") + 1] if len(sys.argv) > sys.argv.index("--list") + 1 else ROOT
        table = os.environ.get("LAYERS", os.path.join(root, "layers.txt"))
        for f, line, include, why in upward_includes(root, read_layers(table)):
            print(f"include {f}:{line}: {include} ({why})")
        for f, line, path in stale_comment_paths(root):
            print(f"comment {f}:{line}: {path}")
    else:
        unittest.main()
