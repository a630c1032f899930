#!/usr/bin/env python3
"""Fails when a source of one library includes a header of a library it does not link.

Usage: check_includes.py LAYERS_FILE SRC_DIR
LAYERS_FILE holds one line per library folder: "folder: linked folders...".
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/([a-z_/]*)')

# Folders inside a library that sit below the rest of it: their sources include,
# of their own library, only the folder itself (the text and number helpers are
# used by the rules and use none of them).
BELOW_THE_REST = {("evaluation", "text")}


def main() -> int:
    layers_file, src = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    allowed = {}
    for line in layers_file.read_text().splitlines():
        folder, _, linked = line.partition(":")
        allowed[folder.strip()] = {folder.strip(), *linked.split()}
    if not allowed:
        print("no libraries listed", file=sys.stderr)
        return 1
    faults = []
    checked = 0
    for folder, may in sorted(allowed.items()):
        for path in sorted((src / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            checked += 1
            for number, text in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(text)
                if not match:
                    continue
                if match.group(1) not in may:
                    faults.append(f"{path.relative_to(src)}:{number}: includes {match.group(1)}/ "
                                  f"but {folder} links only {' '.join(sorted(may))}")
                sub = path.relative_to(src / folder).parts[:-1]
                if sub and (folder, sub[0]) in BELOW_THE_REST and match.group(1) == folder \
                        and not match.group(2).startswith(sub[0] + "/"):
                    faults.append(f"{path.relative_to(src)}:{number}: includes {match.group(1)}/{match.group(2)} "
                                  f"but {folder}/{sub[0]} sits below the rest of {folder}")
    for fault in faults:
        print(fault)
    print(f"{checked} sources of {len(allowed)} libraries checked, {len(faults)} includes outside their links")
    return 1 if faults or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
