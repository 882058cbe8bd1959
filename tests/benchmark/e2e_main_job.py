"""The main job as a newcomer runs it: `bash scripts/run.sh` without a display, here with a
budget of one minute. It installs and builds what is missing (nothing, by now), shows the
window on a virtual display of its own and saves a screenshot, then measures the headline
ratios. Its last lines are the answer or a plain "not answered": a line per headline
ratio with its value, then where the chart is; never the build's log after them."""

import os
import re
import subprocess
import unittest
from pathlib import Path

from script_run import BUILD_DIR, ROOT

HEADLINE = ["Vantorelled / polygonized at 25x25", "frequency 200 / 10, untextured", "frequency 200 / 10, textured",
            "fully textured rooms / VT_DiffuseCube", "early z-out on / off"]


@unittest.skipUnless(BUILD_DIR.resolve() == (ROOT / "build").resolve(), "run.sh builds into build/ only")
class MainJobWithAShortBudget(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        environment = {name: value for name, value in os.environ.items() if name not in ("DISPLAY", "BUILD_DIR")}
        cls.result = subprocess.run(["bash", str(ROOT / "scripts" / "run.sh"), "--minutes", "1"], cwd=ROOT,
                                    env=environment, capture_output=True, text=True, timeout=280)
        cls.lines = cls.result.stdout.rstrip().splitlines()

    def test_it_ends_with_the_answer_or_a_plain_not_answered(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr[-2000:])
        heads = [n for n, line in enumerate(self.lines)
                 if line.startswith("The answer: ") or line.startswith("Not answered in the time limit of 1 minutes")]
        self.assertTrue(heads, self.lines[-20:])
        answer = self.lines[heads[-1]:]
        self.assertTrue(Path(ROOT / "build" / "run" / "screenshot_1.png").exists())
        # The header of the table, then a line per headline ratio: its value, and an interval only
        # where one means something.
        for name in HEADLINE:
            with self.subTest(name):
                line = next((line for line in answer if line.startswith("  " + name + " ")), None)
                self.assertIsNotNone(line, answer)
                self.assertRegex(line, r"  [\d.]+  (\[[\d.]+, [\d.]+\] +[\d.]+ %|none yet) +>= ")
                if answer[0].startswith("Not answered"):
                    self.assertRegex(line, r"not answered: |met$|not met$|not yet decided$")
        chart = next(line for line in answer if line.startswith("  chart: "))
        self.assertTrue(Path(re.match(r"  chart: (\S+);", chart)[1]).exists(), chart)
        # Nothing of the build or the report after the answer: its own lines, then at most the
        # commands that would answer every ratio.
        after = answer[answer.index(chart) + 1:]
        self.assertTrue(all(re.match(r"^(  the estimate asked for|every ratio)", line) for line in after), after)


if __name__ == "__main__":
    unittest.main()
