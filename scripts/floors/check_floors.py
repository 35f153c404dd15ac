#!/usr/bin/python3
"""Checks the floors of the libraries: no file includes one from a higher floor or from a folder
the table forbids, and every source folder has its floor.

Usage: check_floors.py TABLE ROOT [ROOT...]
Each ROOT is an include root (src/, lib/); `#include "x/y.h"` names ROOT/x/y.h.

The table (floors.txt), one statement a line, `#` starts a comment:
  floor NAME                 a new floor, above the previous one
  PATTERN                    a place on the current floor
  forbid PATTERN -> PATTERN  # reason
  allow PATTERN -> PATTERN   # reason   (a deliberate exception to the floors)
A PATTERN is `dir/` (the files directly in dir), `dir/**` (dir and everything under it) or a file
name, with * matching within one name. The most specific place names a file's floor: a file name
before `dir/`, `dir/` before `dir/**`, and a longer `dir/**` before a shorter one.
"""

import fnmatch
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inl")


class TableError(Exception):
    pass


def matches(pattern, path):
    """Specificity of pattern for path (higher is more specific), or None."""
    if pattern.endswith("/**"):
        base = pattern[:-3]
        if path.startswith(base + "/"):
            return (1, len(base))
        return None
    if pattern.endswith("/"):
        if os.path.dirname(path) == pattern[:-1]:
            return (2, len(pattern))
        return None
    if os.path.dirname(path) == os.path.dirname(pattern) and fnmatch.fnmatchcase(
            os.path.basename(path), os.path.basename(pattern)):
        return (3, len(pattern))
    return None


def most_specific(patterns, path):
    best, best_key = None, None
    for pattern, value in patterns:
        key = matches(pattern, path)
        if key is not None and (best_key is None or key > best_key):
            best, best_key = value, key
    return best


def read_table(path):
    floors = []  # names, bottom first
    places = []  # (pattern, floor index)
    rules = {"forbid": [], "allow": []}  # (from, to, reason, line)
    with open(path, encoding="utf-8") as table:
        for number, raw in enumerate(table, 1):
            text, _, comment = raw.partition("#")
            words = text.split()
            if not words:
                continue
            where = f"{path}:{number}"
            if words[0] == "floor":
                if len(words) != 2:
                    raise TableError(f"{where}: expected `floor NAME`")
                floors.append(words[1])
            elif words[0] in rules:
                if len(words) != 4 or words[2] != "->":
                    raise TableError(f"{where}: expected `{words[0]} PATTERN -> PATTERN  # reason`")
                if not comment.strip():
                    raise TableError(f"{where}: a `{words[0]}` line needs its reason as a comment")
                rules[words[0]].append((words[1], words[3], comment.strip(), where))
            elif len(words) == 1:
                if not floors:
                    raise TableError(f"{where}: a place before the first floor")
                places.append((words[0], len(floors) - 1))
            else:
                raise TableError(f"{where}: cannot read `{text.strip()}`")
    return floors, places, rules


def sources(roots):
    for root in roots:
        for folder, dirs, files in os.walk(root):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(folder, name)
                    yield root, os.path.relpath(full, root).replace(os.sep, "/"), full


def resolve(include, roots):
    for root in roots:
        if os.path.isfile(os.path.join(root, include)):
            return include
    return None


def rule_applies(rule, source, target):
    return matches(rule[0], source) is not None and matches(rule[1], target) is not None


def check(table_path, roots):
    floors, places, rules = read_table(table_path)
    problems = []
    unplaced = set()
    for root, name, full in sources(roots):
        floor = most_specific(places, name)
        if floor is None:
            unplaced.add(os.path.join(root, os.path.dirname(name)))
            continue
        with open(full, encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                found = INCLUDE.match(line)
                if not found:
                    continue
                target = resolve(found.group(1), roots)
                if target is None:
                    continue  # a relative or generated include: not a floor question
                target_floor = most_specific(places, target)
                if any(rule_applies(rule, name, target) for rule in rules["allow"]):
                    continue
                where = f"{full}:{number}"
                if target_floor is not None and target_floor > floor:
                    problems.append(f'{where}: includes "{found.group(1)}" from floor '
                                    f"{floors[target_floor]} above its own floor {floors[floor]}")
                for rule in rules["forbid"]:
                    if rule_applies(rule, name, target):
                        problems.append(f'{where}: includes "{found.group(1)}", forbidden by {rule[3]} '
                                        f"({rule[0]} -> {rule[1]}: {rule[2]})")
    for folder in sorted(unplaced):
        problems.append(f"{folder}: no floor in {table_path}; add the folder to the table")
    return problems


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    try:
        problems = check(argv[1], argv[2:])
    except (TableError, OSError) as error:
        print(f"error: {error}", file=sys.stderr)
        return 2
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} floor problem(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
