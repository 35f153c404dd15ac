#!/usr/bin/python3
"""Tests of the floors check: it passes on clean trees and fails, naming file:line, on planted breaks."""

import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.dirname(os.path.dirname(HERE))
SCRIPT = os.path.join(PROJECT, "scripts", "floors", "check_floors.py")
TABLE = os.path.join(PROJECT, "scripts", "floors", "floors.txt")

FIXTURE_TABLE = """
floor base
base/**
floor middle
app/model/
app/model/detail/
app/plain.h          # a plain header of the top folder, placed low
floor top
app/
app/tools/
app/other/
forbid app/tools/** -> app/other/**  # tools sit below other
allow app/top.cpp -> app/late/**     # kept for the test of allow
"""

CLEAN_TREE = {
    "base/util.h": "#pragma once\n#include <vector>\n",
    "app/model/record.h": '#pragma once\n#include "base/util.h"\n#include "app/plain.h"\n',
    "app/model/detail/part.h": '#pragma once\n#include "app/model/record.h"\n',
    "app/plain.h": "#pragma once\n",
    "app/top.cpp": '#include "app/model/record.h"\n#include "app/tools/tool.h"\n',
    "app/tools/tool.h": '#pragma once\n#include "app/top.h"\n',
    "app/top.h": "#pragma once\n",
    "app/other/other.cpp": '#include "app/tools/tool.h"\n',
}


class FloorsCheckTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="floors_")
        self.addCleanup(shutil.rmtree, self.root)

    def write(self, files, table=FIXTURE_TABLE):
        for name, text in files.items():
            path = os.path.join(self.root, "src", name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
        table_path = os.path.join(self.root, "floors.txt")
        with open(table_path, "w", encoding="utf-8") as out:
            out.write(textwrap.dedent(table))
        return table_path

    def run_check(self, table, *roots):
        roots = roots or (os.path.join(self.root, "src"),)
        return subprocess.run([sys.executable, SCRIPT, table, *roots], capture_output=True, text=True)

    def test_clean_tree_passes(self):
        result = self.run_check(self.write(CLEAN_TREE))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout, "")

    def test_breaks_fail_naming_file_and_line(self):
        cases = [
            # (file, planted text, what the report names)
            ("app/model/record.h", '#include "app/top.h"\n', 'record.h:4: includes "app/top.h" from floor top'),
            ("app/model/detail/part.h", '#  include "app/tools/tool.h"\n', "part.h:3: includes"),
            ("base/util.h", '#include "app/model/record.h"\n', "util.h:3: includes \"app/model/record.h\" from floor middle"),
            ("app/tools/tool.h", '#include "app/other/other.cpp"\n', "forbidden by"),
            ("app/plain.h", '#include "app/top.h"\n', "plain.h:2:"),
        ]
        for name, planted, expected in cases:
            with self.subTest(name=name):
                files = dict(CLEAN_TREE)
                files[name] = files[name] + planted
                result = self.run_check(self.write(files))
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(expected, result.stdout)
                self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)

    def test_allowed_exception_passes(self):
        files = dict(CLEAN_TREE)
        files["app/late/late.h"] = "#pragma once\n"
        table = FIXTURE_TABLE.replace("app/other/\n", "app/other/\nfloor later\napp/late/\n")
        files["app/top.cpp"] += '#include "app/late/late.h"\n'
        self.assertEqual(self.run_check(self.write(files, table)).returncode, 0)
        files["app/top.h"] += '#include "app/late/late.h"\n'
        result = self.run_check(self.write(files, table))
        self.assertEqual(result.returncode, 1)
        self.assertIn("top.h:2:", result.stdout)

    def test_folder_without_floor_fails(self):
        files = dict(CLEAN_TREE)
        files["app/new_folder/thing.cpp"] = '#include "base/util.h"\n'
        result = self.run_check(self.write(files))
        self.assertEqual(result.returncode, 1)
        self.assertIn("new_folder: no floor", result.stdout)

    def test_table_lines_without_reason_are_refused(self):
        for line in ["allow app/top.cpp -> app/late/**\n", "forbid app/ -> base/**\n", "floor\n", "a b c\n"]:
            with self.subTest(line=line):
                result = self.run_check(self.write(CLEAN_TREE, FIXTURE_TABLE + line))
                self.assertEqual(result.returncode, 2)
                self.assertIn("floors.txt:", result.stderr)

    def test_project_table_catches_a_planted_upward_include(self):
        # A copy of the project's sources, with the model's records reaching up to the Scene.
        src = os.path.join(self.root, "src")
        lib = os.path.join(self.root, "lib")
        shutil.copytree(os.path.join(PROJECT, "src"), src)
        shutil.copytree(os.path.join(PROJECT, "lib"), lib)
        self.assertEqual(self.run_check(TABLE, src, lib).returncode, 0)
        topology = os.path.join(src, "domain", "scene", "model", "topology.cpp")
        with open(topology, encoding="utf-8") as text:
            lines = text.readlines()
        lines.insert(1, '#include "domain/scene/scene.h"\n')
        with open(topology, "w", encoding="utf-8") as out:
            out.writelines(lines)
        result = self.run_check(TABLE, src, lib)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.splitlines(),
                         [f'{topology}:2: includes "domain/scene/scene.h" from floor scene above its own floor records'])


if __name__ == "__main__":
    unittest.main()
