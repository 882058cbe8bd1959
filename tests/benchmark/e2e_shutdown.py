"""The real program under Xvfb: F5 starts the benchmark, a few phases later the user
quits (Escape) or the process is told to stop (SIGTERM). Either way the results so far,
with the phase that was cut short, reach "Application.log" after the abort line."""

import re
import signal
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
import vantorel_app as app  # noqa: E402

ABORT_LINE = "BENCHMARKING ABORTED, NOT FINISHED!"
TIMESTAMP = r"\d\d:\d\d:\d\d: "
# Two messages: the abort line on its own, then the results ending in the open row
# of the interrupted phase and the abort line again.
ABORTED_LOG = re.compile(
    "^" + TIMESTAMP + re.escape(ABORT_LINE) + "\n"
    + TIMESTAMP + "\nBENCHMARK\nSystem information:\n"
    r"(?P<options>(  [^\n]+: [^\n]*\n)+)"
    r"Results:\n"
    r"(?P<rows>(  [^\t\n]+\t[^\t\n]+\t\d+\t\d+\n)*)"
    r"  (?P<open>[^\t\n]+\t[^\t\n]+\t\d+\t)\n"
    + re.escape(ABORT_LINE) + "\n$")

# The phases a run of about 15 s goes through: complete rows, then the open one.
FIRST_ROWS = [
    "polygonized versus Vantorelled\tpolygonized\t1\t",
    "polygonized versus Vantorelled\tVT\t1\t",
    "polygonized versus Vantorelled\tpolygonized\t4\t",
    "polygonized versus Vantorelled\tVT\t4\t",
]


class BenchmarkCutShort(unittest.TestCase):
    def setUp(self):
        self.directory = app.make_scratch_dir()
        self.program = app.launch(self.directory)
        time.sleep(3)  # shaders compile and the first frames settle
        self.program.press("F5")
        # Two phases of 6 s complete, the third is under way.
        time.sleep(15)
        self.assertIsNone(self.program.process.poll(), "the program stopped during the benchmark")

    def tearDown(self):
        self.program.kill()
        app.remove_scratch_dir(self.directory)

    def check_application_log(self):
        log = (self.directory / "Application.log").read_text()
        match = ABORTED_LOG.match(log)
        self.assertIsNotNone(match, "Application.log is not the abort line followed by the results:\n" + log)
        self.assertIn("  Full Screen: No\n", match["options"])

        rows = match["rows"].splitlines()
        self.assertGreaterEqual(len(rows), 2, "fewer than two phases completed in 15 s")
        for row, expected in zip(rows + ["  " + match["open"]], FIRST_ROWS):
            self.assertTrue(row.startswith("  " + expected), f"{row!r} is not a row of {expected!r}")
        for row in rows:
            self.assertGreater(int(row.rsplit("\t", 1)[1]), 0, f"no frames counted in {row!r}")

    def test_escape_logs_the_results_so_far(self):
        self.program.press("Escape")
        self.assertEqual(self.program.wait(), 0)
        self.check_application_log()

    def test_sigterm_logs_the_results_so_far(self):
        self.program.process.send_signal(signal.SIGTERM)
        self.assertEqual(self.program.wait(), 0)
        self.check_application_log()


if __name__ == "__main__":
    unittest.main()
