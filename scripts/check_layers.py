#!/usr/bin/env python3
"""Checks that no folder of the tree includes a header of a folder it must not reach.

The tree is in layers like the engine (whose own layers engine/testing/check_layers.py checks):
the engine at the bottom, the platform-neutral libraries on it, the window framework as the
Windows side's lowest layer, the skin engine on the framework, and the program on top. Each
folder below names the folders whose headers it may include; a header of any other folder of
the tree is a fault. Quoted includes are found the way the build finds them: beside the file
first, then by their path's tail anywhere in the tree (the Windows side's folders put their own
folders on the include path and name headers by file name alone; header names are unique).
Tests, fuzzers, benchmarks and harnesses belong to the folder they sit in; the headers of a
folder's tests count as that folder's. Two headers of one file name are a fault too.

  check_layers.py ROOT
"""
import os
import re
import sys

# A folder (longest match wins) and the folders whose headers it may include besides its own.
MAY_USE = {
    "engine": [],
    "conjugation": ["engine"],
    "capture": ["engine"],
    "image": ["engine"],
    "richtext": ["image", "engine"],
    "framework": [],
    "skin/core/interface": ["skin/core", "framework", "image", "engine"],
    "skin/core": ["skin/core/interface", "framework", "image", "engine"],
    "skin/controls": ["skin/core/interface", "skin/core", "framework", "richtext", "image", "engine"],
    "app/popup/rules": ["engine"],
    "app/updater/core": ["engine"],
    # The program reaches the skin engine's core only through its flat interface; its tests and
    # timed tools look inside.
    "app": ["app/popup/rules", "app/updater/core", "skin/controls", "skin/core/interface", "framework",
            "capture", "richtext", "image", "conjugation", "engine"],
    "app/tests": ["app", "app/popup/rules", "app/updater/core", "skin/controls", "skin/core/interface",
                  "skin/core", "framework", "capture", "richtext", "image", "conjugation", "engine"],
    "app/bench": ["app", "skin/controls", "skin/core/interface", "skin/core", "framework", "capture",
                  "richtext", "image", "conjugation", "engine"],
    "tools": ["conjugation", "engine"],
}
SKIPPED = {".git", ".deps", "build", "node_modules"}
SOURCES = (".h", ".hpp", ".inc", ".c", ".cpp", ".rc")
HEADERS = (".h", ".hpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path, rules):
    """The rule's folder a tree-relative path belongs to, or None for a path no rule covers."""
    best = None
    for folder in rules:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def tree_files(root):
    for here, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED)
        for f in sorted(files):
            if f.endswith(SOURCES):
                yield os.path.relpath(os.path.join(here, f), root).replace(os.sep, "/")


def resolve(root, including, name, headers):
    """The tree's headers a quoted include can mean (none for a system or generated header)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name)).replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, beside)):
        return [beside]
    tail = "/" + name.lstrip("./")
    return [h for h in headers.get(os.path.basename(name), []) if ("/" + h).endswith(tail)]


def check(root, rules=MAY_USE):
    files = list(tree_files(root))
    headers = {}
    for f in files:
        if f.endswith(HEADERS):
            headers.setdefault(os.path.basename(f), []).append(f)
    faults = []
    for f in files:
        own = folder_of(f, rules)
        if own is None:
            continue
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as src:
            for number, line in enumerate(src, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                for header in resolve(root, f, m.group(1), headers):
                    target = folder_of(header, rules) or header.split("/", 1)[0]
                    if target != own and target not in rules[own]:
                        faults.append("%s:%d: %s reaches %s (%s)" % (f, number, own, target, header))
    return faults


def same_names(root, rules=MAY_USE):
    """Headers of the ruled folders that share a file name: an include by file name alone would
    find whichever comes first on the include path."""
    seen = {}
    for f in tree_files(root):
        if f.endswith(HEADERS) and folder_of(f, rules):
            seen.setdefault(os.path.basename(f), []).append(f)
    return ["%s: one file name for %s" % (name, ", ".join(paths))
            for name, paths in sorted(seen.items()) if len(paths) > 1]


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip())
        return 2
    root = sys.argv[1]
    missing = [f for f in MAY_USE if not os.path.isdir(os.path.join(root, f))]
    if missing:
        print("no folder: " + ", ".join(missing))
        return 1
    faults = check(root) + same_names(root)
    for f in faults:
        print(f)
    print("%d fault(s): includes reaching a folder they must not, or headers of one name" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
