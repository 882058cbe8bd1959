"""The two levels of a phase's frame time (scripts/frame_levels.sh). Single slow frames
come and go in every case; the levels are where the frame time sits for seconds. So each
visit of the phase (a round, or a paired block) is cut into half-second windows, and the
windows' median frame times are split in two where they fall apart best (Otsu's split of
their logs): each level's frame time, the share of windows at the upper one, and how
long a spell at one level lasts."""
import glob
import os

import numpy as np

from . import runs


WINDOW_SECONDS = 0.5


def phase_visits(directory, phase):
    """Frame times (ms) of each visit of the phase in a case's run, in the order drawn."""
    files = [os.path.join(directory, runs.FRAMES)] + sorted(glob.glob(os.path.join(directory, "run-*", runs.FRAMES)))
    visits = []
    for path in files:
        if os.path.exists(path):
            visits += [values for (number, _), values in sorted(runs.read_frames(path).items()) if number == phase]
    return visits


def window_medians(visit):
    """The median frame time of each half second of a visit."""
    ends = np.cumsum(visit) / 1000
    windows = np.floor(ends / WINDOW_SECONDS)
    return np.array([np.median(visit[windows == w]) for w in np.unique(windows)])


def split(times):
    """The threshold (ms) that best splits the log frame times in two (Otsu)."""
    logs = np.sort(np.log(times))
    n = len(logs)
    below = np.arange(1, n)
    sums = np.cumsum(logs)[:-1]
    low_mean, high_mean = sums / below, (logs.sum() - sums) / (n - below)
    i = int(np.argmax(below * (n - below) * (low_mean - high_mean) ** 2)) + 1
    return float(np.exp((logs[i - 1] + logs[i]) / 2))


def spells(visits_windows, threshold):
    """Seconds of each stretch of consecutive windows of a visit at one level: (lower, upper)."""
    low, high = [], []
    for windows in visits_windows:
        upper = windows > threshold
        start = 0
        for i in range(1, len(windows) + 1):
            if i == len(windows) or upper[i] != upper[start]:
                (high if upper[start] else low).append((i - start) * WINDOW_SECONDS)
                start = i
    return low, high


def case_line(name, visits):
    frames = sum(len(visit) for visit in visits)
    visits_windows = [window_medians(visit) for visit in visits if len(visit)]
    windows = np.concatenate(visits_windows) if visits_windows else np.array([])
    if len(windows) < 4:
        return f"{name}: {frames} frames, too few"
    threshold = split(windows)
    low, high = windows[windows <= threshold], windows[windows > threshold]
    low_spells, high_spells = spells(visits_windows, threshold)
    return (f"{name}: {frames} frames, median {np.median(np.concatenate(visits)):.2f} ms; half-second medians at "
            f"{np.median(low):.2f} and {np.median(high):.2f} ms (x{np.median(high) / np.median(low):.2f}), "
            f"{100 * len(high) / len(windows):.0f} % of {len(windows)} windows at the upper; spells of "
            f"{np.mean(low_spells):.1f} s (lower) and {np.mean(high_spells) if high_spells else 0:.1f} s (upper) on "
            f"average")


def summary(levels_dir, phase):
    lines = [f"Frame times of phase {phase}, one program run a case"]
    for name in sorted(os.listdir(levels_dir)):
        directory = os.path.join(levels_dir, name)
        if os.path.isdir(directory):
            lines.append(case_line(name, phase_visits(directory, phase)))
    return "\n".join(lines) + "\n"
