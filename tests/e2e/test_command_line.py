"""What the command line answers without a display (the usage, the version, the key
table; docs/keys.md's keys and docs/options.md's options must agree with them), and what reaches stdout and
stderr when they are files: the engine's log lines and the program's result lines,
without colour codes."""

import csv
import io
import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import vantorel_app as app

KEYS = Path(__file__).resolve().parents[2] / "docs" / "keys.md"
OPTIONS = Path(__file__).resolve().parents[2] / "docs" / "options.md"


def run_without_display(*arguments):
    environment = {name: value for name, value in os.environ.items() if name != "DISPLAY"}
    return subprocess.run([str(app.EXECUTABLE), *arguments], cwd=app.RUN_DIR, capture_output=True, text=True,
                          env=environment, timeout=30)


def listed_keys():
    result = run_without_display("--list-keys")
    assert result.returncode == 0, result.stderr
    return list(csv.DictReader(io.StringIO(result.stdout)))


def readme_section(text, title):
    return text.split(f"\n## {title}\n", 1)[1].split("\n## ", 1)[0]


def readme_key_rows(text):
    """The rows of the table under "## Keys", each a tuple of its stripped cells."""
    section = readme_section(text, "Keys")
    rows = []
    for line in section.splitlines():
        if line.startswith("|") and not line.startswith("| ---"):
            rows.append(tuple(cell.strip() for cell in line.strip().strip("|").split("|")))
    return rows[1:]  # after the header


def readme_options(text):
    """The first fenced block under "## Options" (of docs/options.md)."""
    return readme_section(text, "Options").split("```\n", 2)[1]


def usage_without_readme_line(usage):
    """The usage as the README quotes it: without its last line, the README's path on this machine."""
    lines = usage.splitlines(keepends=True)
    assert lines[-1].startswith("Keys, options and where the results go: "), lines[-1]
    return "".join(lines[:-1])


def expected_readme_rows(bindings):
    """One README row per help text of a context and trigger, its keys joined in table order."""
    rows = {}
    for binding in bindings:
        group = (binding["trigger"], binding["context"], binding["help"])
        rows.setdefault(group, []).append(binding["key"])
    return [(" or ".join(keys), trigger, context, help) for (trigger, context, help), keys in rows.items()]


class CommandLine(unittest.TestCase):
    def test_help_and_version_answer_without_a_display(self):
        # --help answers before anything else: a building named beside it is not even looked for.
        for arguments in (["--help"], ["-h"], ["--phases", "999", "--help"], ["--foo", "-h"],
                          ["--mesh", "no-such-building.obj", "--help"]):
            with self.subTest(arguments=arguments):
                result = run_without_display(*arguments)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr, "")
                usage = result.stdout
                self.assertTrue(usage.startswith("usage: VantorelDemo"), usage)
                for option in ("--phases LIST", "--rounds K", "--list-phases", "--list-ratios", "--list-keys",
                               "--extended", "--help", "--version"):
                    self.assertIn(option, usage)
                for phase_set in ("headline", "grid", "materials", "extended"):
                    self.assertIn(phase_set, usage)
                readme = re.search(r"^Keys, options and where the results go: (.+)$", usage, re.MULTILINE)
                self.assertIsNotNone(readme, usage)
                self.assertTrue(Path(readme.group(1)).is_file(), readme.group(1))

        result = run_without_display("--version")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout, r"^VantorelDemo \d+\n$")
        self.assertEqual(result.stderr, "")

    def test_unknown_arguments_are_named_and_left_aside(self):
        result = run_without_display("--list-keys", "%U", "--fullscreen")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr.splitlines(), ["VantorelDemo: ignoring the argument '%U'",
                                                      "VantorelDemo: ignoring the argument '--fullscreen'"])
        self.assertTrue(result.stdout.startswith("key,trigger,context,command,help\n"))

    def test_the_readme_lists_the_keys_the_program_lists(self):
        bindings = listed_keys()
        self.assertGreater(len(bindings), 30)
        self.assertEqual(readme_key_rows(KEYS.read_text()), expected_readme_rows(bindings))

    def test_the_readme_comparison_sees_a_key_the_readme_lacks(self):
        # The comparison itself: a binding added to the program, or a README row lost.
        bindings = listed_keys()
        text = KEYS.read_text()
        extra = dict(bindings[0], key="Q", help="a command the key page does not have")
        self.assertNotEqual(readme_key_rows(text), expected_readme_rows(bindings + [extra]))
        first_row = next(line for line in text.split("\n## Keys\n", 1)[1].splitlines()
                         if line.startswith("|") and not line.startswith("| ---") and "does" not in line)
        self.assertNotEqual(readme_key_rows(text.replace(first_row + "\n", "", 1)), expected_readme_rows(bindings))

    def test_the_documented_options_are_what_help_prints(self):
        result = run_without_display("--help")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(readme_options(OPTIONS.read_text()), usage_without_readme_line(result.stdout))

    def test_an_export_without_a_display_is_one_line_not_a_crash(self):
        # The OpenGL plugin throws while the engine is made and is unloaded with it.
        folder = Path(tempfile.mkdtemp(prefix="vantorel_no_display_"))
        try:
            result = run_without_display("--export", str(folder / "out"), "--export-mesh", "Box.mesh")
            ours = [line for line in result.stderr.splitlines() if line.startswith("VantorelDemo:")]
            self.assertEqual(result.returncode, 3, result.stderr)
            self.assertEqual(len(ours), 1, result.stderr)
            self.assertIn("could not load its plugins", ours[0])
            self.assertFalse((folder / "out").exists())
        finally:
            shutil.rmtree(folder)


class NamesOfAnyBytes(unittest.TestCase):
    """A file or folder a user names with a newline and bytes that are not UTF-8: every
    message about it is one line, the name escaped the same way wherever it is printed."""

    def setUp(self):
        self.directory = Path(tempfile.mkdtemp(prefix="vantorel_names_"))

    def tearDown(self):
        shutil.rmtree(self.directory)

    def test_each_command_says_one_line_with_the_name_escaped(self):
        name = os.fsencode(self.directory) + b"/two\nlines \xff\x1b"
        shown = str(self.directory) + "/two\\nlines \\xff\\x1b"
        Path(os.fsdecode(name + b".txt")).write_text("a file, not a folder")
        # (what, arguments, whether it needs a display, the line's start)
        cases = [
            ("--mesh", [b"--export", os.fsencode(self.directory / "out"), b"--mesh", name + b".obj"], False,
             f"VantorelDemo: --mesh '{shown}.obj' left out: there is no such file"),
            ("--bake-room", [b"--bake-room", name + b".glb", os.fsencode(self.directory / "baked")], False,
             f"VantorelDemo: {shown}.glb: it does not exist; nothing baked"),
            ("--export", [b"--export", name + b".txt", b"--export-mesh", b"Box.mesh"], True,
             f"VantorelDemo: export to {shown}.txt failed: "),
        ]
        for what, arguments, display, line in cases:
            with self.subTest(what):
                environment = dict(os.environ)
                if not display:
                    environment.pop("DISPLAY", None)
                result = subprocess.run([os.fsencode(app.EXECUTABLE), *arguments], cwd=app.RUN_DIR,
                                        capture_output=True, env=environment, timeout=120)
                try:
                    stderr = result.stderr.decode("utf-8")
                except UnicodeDecodeError as error:
                    self.fail(f"stderr is not UTF-8 ({error}): {result.stderr!r}")
                said = [said_line for said_line in stderr.splitlines() if said_line.startswith("VantorelDemo: ")]
                self.assertTrue(said and said[0].startswith(line), stderr)
                self.assertNotIn("\x1b", stderr)


class PlainOutput(unittest.TestCase):
    """stdout and stderr are files here, while TERM claims a colour terminal."""

    def setUp(self):
        self.directory = app.make_scratch_dir()
        self.program = None

    def tearDown(self):
        if self.program:
            self.program.kill()
        app.remove_scratch_dir(self.directory)

    def test_engine_and_result_lines_carry_no_escape_codes(self):
        self.program = app.launch(self.directory, ["--phases", "92"], window=False,
                                  env=dict(os.environ, TERM="xterm-256color"))
        self.assertEqual(self.program.wait(timeout=120), 0)
        stdout, stderr = self.program.stdout(), self.program.stderr()
        # The engine's own lines and the results both reached stdout, as plain text.
        self.assertIn("Loading library", stdout)
        self.assertIn("Results:", stdout)
        for name, text in (("stdout", stdout), ("stderr", stderr)):
            coloured = [line for line in text.splitlines() if "\x1b" in line]
            self.assertEqual(coloured[:3], [], f"{len(coloured)} lines of {name} carry escape codes")


if __name__ == "__main__":
    unittest.main()
