"""How the program ends before the scene is up: the user cancels the configuration
dialog, or the engine cannot start and says why (bad files: test_bad_inputs.py)."""

import os
import subprocess
import time
import unittest

import vantorel_app as app


def error_lines(text):
    return [line for line in text.splitlines() if "error" in line.lower() or "exception" in line.lower()]


# A malformed value of the program's own options ends it before anything opens, saying
# what is allowed; anything it does not know (what a desktop launcher adds) is named and
# left aside. (arguments, status after cancelling a dialog that comes, what stderr says)
COMMAND_LINES = [
    (["--phases", "999"], 2, f"'999' is not a phase number from 0 to {app.FIXED_PHASES - 1}"),
    (["--phases", "1", "--rounds", "0"], 2, "--rounds takes a whole number from 1, not '0'"),
    (["--phases"], 2, "--phases needs a value"),
    (["--phases", "extended"], 2, "the set 'extended' holds no phases without --extended"),
    (["--foo", "%U"], 0, "ignoring the argument '%U'"),
]


class Startup(unittest.TestCase):
    def setUp(self):
        self.directory = None
        self.program = None

    def tearDown(self):
        if self.program:
            self.program.kill()
        if self.directory:
            app.remove_scratch_dir(self.directory)

    def stderr(self):
        return (self.directory / "stderr.txt").read_text()

    def test_cancel_in_the_dialog_exits_quietly(self):
        self.directory = app.make_scratch_dir()
        self.program = app.launch(self.directory, dialog=app.CANCEL)
        status, shown = app.watch_until_exit(self.program, [app.WINDOW_TITLE, app.ERROR_BOX_TITLE])
        self.assertEqual(status, 0)
        self.assertEqual(shown, set())
        self.assertEqual(error_lines(self.stderr()), [])

    def test_command_lines(self):
        for arguments, status, told in COMMAND_LINES:
            with self.subTest(arguments=arguments):
                self.directory = app.make_scratch_dir()
                self.program = app.launch(self.directory, arguments, app.CANCEL if status == 0 else app.UNANSWERED)
                self.assertEqual(self.program.wait(), status)
                self.assertIn(told, self.stderr())
                if status == 2:
                    self.assertIn("usage: VantorelDemo", self.stderr())
                app.remove_scratch_dir(self.directory)
                self.directory = None

    def test_the_benchmark_tables_are_listed_without_a_display(self):
        environment = {name: value for name, value in os.environ.items() if name != "DISPLAY"}

        def listed(*arguments):
            return app.listing_with_header(*arguments, env=environment)

        def numbers(rows):
            return [int(row["phase"]) for row in rows]

        def ratio_phases(ratios, named):
            return sorted({int(row[end]) for row in ratios if row["set"] == named for end in ("numerator", "denominator")})

        header, phases = listed("--list-phases")
        self.assertEqual(header, "phase,test,variant,instances,mesh,material,wall_frequency,camera_path,seconds,"
                                 "warm_up_seconds,sets")
        self.assertEqual(numbers(phases), list(range(app.FIXED_PHASES)))
        header, ratios = listed("--list-ratios")
        self.assertEqual(header, "set,name,numerator,denominator,goal")
        # The five headline ratios, each over two listed phases.
        self.assertEqual([row["set"] for row in ratios], ["headline"] * 5)
        self.assertEqual(numbers(listed("--list-phases", "headline", "--extended")[1]), ratio_phases(ratios, "headline"))

        # With --extended: F5's phases as they were, then each extended material, each against the
        # fully textured rooms, and each facade-following form against its object-space form.
        _, extended = listed("--extended", "--list-phases")
        _, extended_ratios = listed("--list-ratios", "--extended")
        unchanged = [{k: v for k, v in row.items() if k != "sets"} for row in phases]
        self.assertEqual([{k: v for k, v in row.items() if k != "sets"} for row in extended[:len(phases)]], unchanged)
        self.assertEqual(numbers(extended), list(range(len(extended))))
        self.assertEqual(extended_ratios[:len(ratios)], ratios)
        phase_of = {row["material"]: int(row["phase"]) for row in extended if row["test"] == app.MATERIALS_TEST}
        forms = app.extended_forms()
        self.assertTrue(forms)
        wanted = {(phase_of[form], phase_of["VT_DiffuseCube_FullyTexturedRooms"]) for form in forms}
        on_tower = [row for row in extended if row["test"] == "Rooms following the facade"]
        self.assertTrue(on_tower)
        for object_space, following in zip(on_tower[::2], on_tower[1::2]):
            self.assertEqual(following["material"], object_space["material"] + "_FollowingFacade")
            wanted.add((int(following["phase"]), int(object_space["phase"])))
        self.assertEqual(sorted((int(row["numerator"]), int(row["denominator"])) for row in extended_ratios
                                if row["set"] == "extended"), sorted(wanted))
        self.assertEqual(numbers(listed("--extended", "--list-phases", "extended")[1]),
                         ratio_phases(extended_ratios, "extended"))
        with open("/dev/full", "w") as full_disk:
            result = subprocess.run([str(app.EXECUTABLE), "--list-ratios"], cwd=app.RUN_DIR, stdout=full_disk,
                                    stderr=subprocess.PIPE, text=True, env=environment, timeout=30)
        self.assertEqual(result.returncode, 3)
        self.assertIn("could not write the list on stdout", result.stderr)

    def test_an_unknown_render_system_in_ogre_cfg_leaves_the_choice_to_the_dialog(self):
        # The dialog opens with the first render system the plugins provide already
        # chosen: Accept starts the program with it and saves it.
        self.directory = app.make_scratch_dir()
        config = self.directory / "ogre.cfg"
        config.write_text(config.read_text().replace("Render System=OpenGL Rendering Subsystem",
                                                     "Render System=Direct3D11 Rendering Subsystem"))
        self.program = app.launch(self.directory)
        self.assertIn("Render System=OpenGL Rendering Subsystem", config.read_text())
        time.sleep(3)  # the first frames, before the keys are read
        self.program.press("Escape")
        self.assertEqual(self.program.wait(), 0)
        self.assertIn("'ogre.cfg' names the render system 'Direct3D11 Rendering Subsystem', which no plugin provides",
                      self.stderr())

    def test_without_ogre_cfg_accept_starts_the_program_and_saves_the_choice(self):
        self.directory = app.make_scratch_dir()
        (self.directory / "ogre.cfg").unlink()
        self.program = app.launch(self.directory)
        self.assertIn("Render System=OpenGL Rendering Subsystem", (self.directory / "ogre.cfg").read_text())
        time.sleep(3)  # the first frames, before the keys are read
        self.program.press("Escape")
        self.assertEqual(self.program.wait(), 0)

    def test_no_dialog_starts_from_the_saved_configuration_and_refuses_without_one(self):
        for saved in (True, False):
            with self.subTest(saved=saved):
                self.directory = app.make_scratch_dir()
                if not saved:
                    (self.directory / "ogre.cfg").unlink()
                self.program = app.launch(self.directory, dialog=app.NO_DIALOG, window=saved)
                if saved:
                    self.assertEqual(app.find_windows(app.DIALOG_TITLE), [])
                    time.sleep(3)  # the first frames, before the keys are read
                    self.program.press("Escape")
                    self.assertEqual(self.program.wait(), 0)
                else:
                    box = app.wait_for_window(app.ERROR_BOX_TITLE, self.program.process)
                    self.assertIn("--no-dialog needs a saved configuration in ogre.cfg", self.stderr())
                    self.assertEqual(app.dismiss_box(self.program, box), 1)
                self.program.kill()
                app.remove_scratch_dir(self.directory)
                self.directory = self.program = None

    def test_an_unreachable_display_is_reported_without_a_crash(self):
        # The render system fails inside the engine's own start, with no display to
        # show a box on: the report goes to stderr and the program ends by itself.
        self.directory = app.make_scratch_dir()
        self.program = app.launch(self.directory, dialog=app.UNANSWERED, env=dict(os.environ, DISPLAY=":4097"))
        status = self.program.wait()
        self.assertIsNotNone(status, "the program did not end")
        self.assertGreaterEqual(status, 0, f"the program died of signal {-status}")
        stderr = self.stderr()
        self.assertIn(app.ERROR_BOX_TITLE, stderr)
        self.assertIn("X display", stderr)


if __name__ == "__main__":
    unittest.main()
