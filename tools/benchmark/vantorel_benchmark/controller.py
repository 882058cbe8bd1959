"""What the controllers of measuring program runs share (rounds_run.py, precision_run.py):
the program driver that launches the program, the tables the program writes as it
starts, and a controller stopped by SIGTERM or SIGINT."""
import os
import signal
import sys

from . import runs

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "driver"))
import vantorel_driver as driver  # noqa: E402,F401

TABLES = (runs.PHASE_TABLE, runs.RATIO_TABLE, runs.CHOSEN_PHASES)


class Stopped(Exception):
    """SIGTERM or SIGINT reached the controller."""


def on_signal(number, frame):
    raise Stopped()


def stop_on_signals():
    """From here on SIGTERM and SIGINT raise Stopped, so the controller stops its program
    and keeps what it measured."""
    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)
