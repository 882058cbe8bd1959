"""A script of scripts/ run once per test class on the real program under Xvfb, into a
scratch directory of its own, and the CSV files it writes."""

import csv
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
# The tests run from the build's run directory.
BUILD_DIR = Path.cwd().parent


def read_csv(path):
    """(columns, rows as dicts)."""
    with open(path, newline="") as source:
        reader = csv.DictReader(source)
        return reader.fieldnames, list(reader)


def read_rows(path):
    return read_csv(path)[1]


class ScriptRun(unittest.TestCase):
    script = ""

    @classmethod
    def arguments(cls, output):
        raise NotImplementedError

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="vantorel_" + Path(cls.script).stem + "_")
        cls.output = Path(cls.scratch.name)
        cls.result = subprocess.run(["bash", str(ROOT / "scripts" / cls.script), *map(str, cls.arguments(cls.output))],
                                    env=dict(os.environ, BUILD_DIR=str(BUILD_DIR)), capture_output=True, text=True,
                                    timeout=280)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()
