#!/usr/bin/env python3
"""The report tool on a fixed results fixture: CSV, summary ratios and chart."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "..", "..", "tools", "benchmark", "benchmark_report.py")
FIXTURE = os.path.join(HERE, "fixtures", "Application.log")

EXPECTED_CSV = """test,variant,instances,frames,frames per second
polygonized versus Vantorelled,polygonized,1,400,80
polygonized versus Vantorelled,VT,1,900,180
polygonized versus Vantorelled,polygonized,625,12,2.4
polygonized versus Vantorelled,VT,625,150,30
Frequency of the interior walls (with textures),10,1,500,100
Frequency of the interior walls (with textures),100,1,470,94
Frequency of the interior walls (with textures),200,1,450,90
Frequency of the interior walls (without textures),10,1,800,160
Frequency of the interior walls (without textures),200,1,790,158
Early z out,Early z-out off,1,60,12
Early z out,Early z-out on,1,90,18
Different materials,VT_Ceiling,1,1000,200
Different materials,VT_DiffuseCube,1,700,140
Different materials,VT_DiffuseCube_FullyTexturedRooms,1,455,91
"""

EXPECTED_SUMMARY = """14 phases measured
Vantorelled / polygonized at 25x25: 12.50 (goal >= 5, met)
frequency 200 / 10, untextured: 0.99 (goal >= 0.95, met)
frequency 200 / 10, textured: 0.90 (goal >= 0.85, met)
fully textured rooms / VT_DiffuseCube: 0.65 (goal >= 0.7, NOT met)
early z-out on / off: 1.50 (goal >= 1.3, met)
"""


def run_tool(*arguments):
    return subprocess.run([sys.executable, TOOL, *arguments], capture_output=True, text=True)


def png_size(path):
    with open(path, "rb") as image:
        header = image.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", header[16:24])


class ReportOnFixture(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.output = tempfile.TemporaryDirectory()
        cls.result = run_tool(FIXTURE, cls.output.name)

    @classmethod
    def tearDownClass(cls):
        cls.output.cleanup()

    def read(self, name):
        with open(os.path.join(self.output.name, name)) as source:
            return source.read()

    def test_tool_succeeds_and_prints_the_summary(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        self.assertEqual(self.result.stdout, EXPECTED_SUMMARY)

    def test_csv_holds_the_last_block_with_frames_per_second(self):
        self.assertEqual(self.read("results.csv"), EXPECTED_CSV)

    def test_summary_file_matches_the_printed_one(self):
        self.assertEqual(self.read("summary.txt"), EXPECTED_SUMMARY)

    def test_chart_is_a_png_of_four_panels_size(self):
        size = png_size(os.path.join(self.output.name, "benchmark.png"))
        self.assertEqual(size, (1200, 800))


class ReportOnOtherInput(unittest.TestCase):
    def test_cases(self):
        cases = [
            # (name, log text, exit code, summary lines expected in stdout)
            ("no results block", "10:00:00: Creating resource group General\n", 1, []),
            ("only an interrupted run",
             "10:00:00: \nBENCHMARK\nSystem information:\nResults:\n"
             "  polygonized versus Vantorelled\tpolygonized\t1\t7\n"
             "  polygonized versus Vantorelled\tVT\t1\t\nBENCHMARKING ABORTED, NOT FINISHED!\n",
             0, ["1 phases measured", "Vantorelled / polygonized at 25x25: n/a (goal >= 5)"]),
        ]
        for name, text, exit_code, lines in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as work:
                log = os.path.join(work, "Application.log")
                with open(log, "w") as out:
                    out.write(text)
                result = run_tool(log, os.path.join(work, "out"))
                self.assertEqual(result.returncode, exit_code, result.stderr)
                for line in lines:
                    self.assertIn(line + "\n", result.stdout)


if __name__ == "__main__":
    unittest.main()
