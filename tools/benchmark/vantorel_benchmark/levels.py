"""The two levels of a phase's frame time (scripts/frame_levels.sh): for each case, the
frame times split in two where they fall apart best (Otsu's split of their logs), each
level's median, the share of frames at the upper one, and how long the machine stays at
a level before it jumps (spells, in seconds of frames)."""
import glob
import os

import numpy as np

from . import runs


def phase_times(directory, phase):
    """Frame times (ms) of the phase in a case's run, in the order they were drawn."""
    files = [os.path.join(directory, runs.FRAMES)] + sorted(glob.glob(os.path.join(directory, "run-*", runs.FRAMES)))
    times = []
    for path in files:
        if not os.path.exists(path):
            continue
        for (number, _), values in sorted(runs.read_frames(path).items()):
            if number == phase:
                times.append(values)
    return np.concatenate(times) if times else np.array([])


def split(times):
    """The threshold (ms) that best splits the log frame times in two (Otsu)."""
    logs = np.sort(np.log(times))
    n = len(logs)
    below = np.arange(1, n)
    sums = np.cumsum(logs)[:-1]
    low_mean, high_mean = sums / below, (logs.sum() - sums) / (n - below)
    i = int(np.argmax(below * (n - below) * (low_mean - high_mean) ** 2)) + 1
    return float(np.exp((logs[i - 1] + logs[i]) / 2))


def spells(times, threshold):
    """Seconds of frames in each stretch of consecutive frames at one level: (low, high)."""
    upper = times > threshold
    low, high, start = [], [], 0
    for i in range(1, len(times) + 1):
        if i == len(times) or upper[i] != upper[start]:
            (high if upper[start] else low).append(times[start:i].sum() / 1000)
            start = i
    return low, high


def case_line(name, times):
    if len(times) < 10:
        return f"{name}: {len(times)} frames, too few"
    threshold = split(times)
    low, high = times[times <= threshold], times[times > threshold]
    low_spells, high_spells = spells(times, threshold)
    return (f"{name}: {len(times)} frames, median {np.median(times):.2f} ms; levels {np.median(low):.2f} ms and "
            f"{np.median(high):.2f} ms (x{np.median(high) / np.median(low):.2f}), {100 * len(high) / len(times):.0f} % "
            f"of frames at the upper; spells: lower {np.median(low_spells):.2f} s median ({max(low_spells):.1f} s "
            f"longest), upper {np.median(high_spells) if high_spells else 0:.2f} s median "
            f"({max(high_spells) if high_spells else 0:.1f} s longest), {len(low_spells) + len(high_spells) - 1} jumps")


def summary(levels_dir, phase):
    lines = [f"Frame times of phase {phase}, one program run a case"]
    for name in sorted(os.listdir(levels_dir)):
        directory = os.path.join(levels_dir, name)
        if os.path.isdir(directory):
            lines.append(case_line(name, phase_times(directory, phase)))
    return "\n".join(lines) + "\n"
