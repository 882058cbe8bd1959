"""What a measuring program run's start costs, part by part, and what its first pairs carry.

Starts the program as a precision run does (no dialog, paired blocks of 0.5 s after a settle of
0.25 s, the pairs' places shifted anew each run) until every ratio has its pairs, the builds
taking turns run by run so that a load that comes and goes weighs on all of them alike. Then,
for each build:

- the start, part by part, from the program's own "Start-up:" line, and from the launch to the
  first counted block (the first block's line, less its settle and its count): median and range;
- for each of the first pairs of every ratio, how far each side's frame time and the pair's
  ratio stand from the same run's later pairs: the mean over the runs with its 95 % t interval,
  in per cent. The pairs' places go round the camera path and each run shifts them at random,
  so a first pair stands anywhere on the path as often as a later one; what the path adds at a
  pair's place is taken off first (its mean in eight parts of the stretch, from the later pairs
  of all runs), which narrows the interval and does not move it.

    python3 tools/driver/start_cost.py [--runs N] [--pairs P] [--first K] [--phases LIST]
        OUTPUT RUN_DIR [RUN_DIR ...]

RUN_DIR is a build's run directory (build/run). Pin it as the measurement should be pinned
(taskset -c 0,1 python3 ...): the program inherits it. Needs a display (DISPLAY).
"""
import argparse
import csv
import math
import random
import re
import subprocess
import sys
import time
from pathlib import Path

from scipy import stats

import vantorel_driver as driver

ROOT = Path(__file__).resolve().parents[2]
BLOCK_SECONDS = 0.5
SETTLE_SECONDS = 0.25
STRETCH_PARTS = 8
START_UP = re.compile(r"^Start-up: (.*); ([0-9.]+) s after the process started$", re.M)


def start_up_parts(stdout_text):
    """[(part, seconds)] of the program's start-up line, and where its last part ended."""
    found = START_UP.search(stdout_text)
    if not found:
        return [], None
    parts = []
    for item in found.group(1).split(", "):
        name, seconds, _ = item.rsplit(" ", 2)
        parts.append((name, float(seconds)))
    return parts, float(found.group(2))


def one_run(run_dir, work, phases, blocks_wanted):
    """One program run until blocks_wanted blocks are written; what its start cost."""
    driver.prepare_work_dir(run_dir, work, ROOT / "media" / "ogre.cfg.default")
    command = [str(Path(run_dir) / "VantorelDemo"), "--no-dialog", "--phases", phases, "--paired",
               "--block-seconds", f"{BLOCK_SECONDS:g}", "--settle-seconds", f"{SETTLE_SECONDS:g}",
               "--path-shift", f"{random.random():.6f}", "--max-seconds", "600"]
    launched = time.monotonic()
    with open(work / "stdout.txt", "w") as out, open(work / "stderr.txt", "w") as err:
        process = subprocess.Popen(command, cwd=work, stdin=subprocess.PIPE, stdout=out, stderr=err, text=True,
                                   start_new_session=True)
    first_block = None
    blocks = work / "Blocks.csv"
    try:
        while process.poll() is None:
            lines = blocks.read_text().count("\n") - 1 if blocks.exists() else 0
            if lines >= 1 and first_block is None:
                first_block = time.monotonic() - launched - SETTLE_SECONDS - BLOCK_SECONDS
            if lines >= blocks_wanted:
                break
            time.sleep(0.01)
        process.stdin.write("stop\n")
        process.stdin.flush()
        process.wait(60)
    finally:
        driver.stop_program(process)
    parts, total = start_up_parts((work / "stdout.txt").read_text())
    return {"parts": parts, "to_first_block": first_block, "logged_total": total}


def read_pairs(work):
    """{ratio row: {pair: {phase: (frame seconds, place)}}} of a run's Blocks.csv."""
    pairs = {}
    with open(work / "Blocks.csv") as blocks:
        for row in csv.DictReader(blocks):
            frames, seconds = int(row["frames"]), float(row["counted_seconds"])
            pairs.setdefault(int(row["ratio"]), {}).setdefault(int(row["pair"]), {})[int(row["phase"])] = (
                seconds / frames, float(row["path_position"]))
    return pairs


def stretch_part(place):
    """Which of STRETCH_PARTS parts of the counted stretch a place holds the camera in (out and back)."""
    fraction = 1 - abs(1 - 2 * place)
    return min(int(fraction * STRETCH_PARTS), STRETCH_PARTS - 1)


def mean_interval(values):
    """Mean and 95 % t interval's half width (None with fewer than two values)."""
    n = len(values)
    mean = sum(values) / n
    if n < 2:
        return mean, None
    return mean, float(stats.t.ppf(0.975, n - 1) * stats.sem(values))


def first_pairs_carry(runs_pairs, ratios, first):
    """Lines: for each ratio, each of the first pairs and each measure (numerator's frame time,
    denominator's, the ratio of their rates), the mean difference in per cent from the run's
    later pairs, with its interval, over the runs."""
    lines = []
    for row, (numerator, denominator) in sorted(ratios.items()):
        measures = {
            f"frame time {numerator}": lambda p: math.log(p[numerator][0]),
            f"frame time {denominator}": lambda p: math.log(p[denominator][0]),
            "ratio": lambda p: math.log(p[denominator][0] / p[numerator][0]),
        }
        cells = {}
        for name, measure in measures.items():
            # Each run's later pairs give its level; what the path adds in each part of the
            # stretch comes from the later pairs of all runs about their run's level.
            runs = []
            by_part = [[] for _ in range(STRETCH_PARTS)]
            for pairs in runs_pairs:
                complete = {k: p for k, p in pairs.get(row, {}).items() if numerator in p and denominator in p}
                later = [p for k, p in complete.items() if k > first]
                if len(later) < 2 or not all(k in complete for k in range(1, first + 1)):
                    continue
                level = sum(measure(p) for p in later) / len(later)
                for p in later:
                    by_part[stretch_part(p[numerator][1])].append(measure(p) - level)
                runs.append((complete, level))
            profile = [sum(v) / len(v) if v else 0.0 for v in by_part]
            for k in range(1, first + 1):
                differences = [measure(c[k]) - level - profile[stretch_part(c[k][numerator][1])] for c, level in runs]
                if differences:
                    cells.setdefault(k, []).append(f"{name} {percent_text(*mean_interval(differences))}")
        for k, texts in sorted(cells.items()):
            lines.append(f"    ratio {row} ({numerator} / {denominator}), pair {k}: " + "; ".join(texts))
    return lines


def percent_text(mean, half):
    """A mean log difference and its interval as per cent."""
    text = f"{100 * math.expm1(mean):+.1f} %"
    if half is not None:
        text += f" [{100 * math.expm1(mean - half):+.1f}, {100 * math.expm1(mean + half):+.1f}]"
    return text


def summary(build, results, runs_pairs, ratios, first):
    lines = [f"{build}: {len(results)} runs"]
    names = []
    for result in results:
        for name, _ in result["parts"]:
            if name not in names:
                names.append(name)
    for name in names:
        seconds = sorted(dict(r["parts"])[name] for r in results if name in dict(r["parts"]))
        lines.append(f"  {name}: median {seconds[len(seconds) // 2]:.3f} s ({seconds[0]:.3f} to {seconds[-1]:.3f})")
    for key, label in (("logged_total", "process start to the first block, as logged"),
                       ("to_first_block", "launch to the first counted block")):
        seconds = sorted(r[key] for r in results if r[key] is not None)
        if seconds:
            lines.append(f"  {label}: median {seconds[len(seconds) // 2]:.3f} s ({seconds[0]:.3f} to {seconds[-1]:.3f})")
    lines.append(f"  the first {first} pairs against the same run's later pairs, over {len(runs_pairs)} runs "
                 "(per cent, 95 % interval):")
    return lines + first_pairs_carry(runs_pairs, ratios, first)


def paired_ratios(run_dir, phases):
    """{ratio row: (numerator, denominator)} of the ratios both of whose phases are chosen."""
    program = str(Path(run_dir) / "VantorelDemo")
    chosen = subprocess.run([program, "--list-phases", phases], capture_output=True, text=True, check=True).stdout
    chosen_phases = {int(row["phase"]) for row in csv.DictReader(chosen.splitlines())}
    listed = subprocess.run([program, "--list-ratios"], capture_output=True, text=True, check=True).stdout
    ratios = {}
    for index, row in enumerate(csv.DictReader(listed.splitlines())):
        pair = (int(row["numerator"]), int(row["denominator"]))
        if set(pair) <= chosen_phases:
            ratios[index] = pair
    return ratios


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=10, help="program runs of each build")
    parser.add_argument("--pairs", type=int, default=8, help="pairs of every ratio in each run")
    parser.add_argument("--first", type=int, default=2, help="the first pairs compared with the later ones")
    parser.add_argument("--phases", default="headline")
    parser.add_argument("output", type=Path)
    parser.add_argument("run_dirs", nargs="+", type=Path)
    options = parser.parse_args(argv)
    if options.pairs < options.first + 2:
        parser.error("--pairs needs two pairs more than --first")
    ratios = paired_ratios(options.run_dirs[0], options.phases)
    results = {build: [] for build in options.run_dirs}
    runs_pairs = {build: [] for build in options.run_dirs}
    for turn in range(options.runs):
        builds = options.run_dirs if turn % 2 == 0 else options.run_dirs[::-1]
        for number, build in enumerate(builds):
            work = options.output / f"build-{options.run_dirs.index(build) + 1}" / f"run-{turn + 1}"
            work.parent.mkdir(parents=True, exist_ok=True)
            results[build].append(one_run(build, work, options.phases, 2 * options.pairs * len(ratios)))
            runs_pairs[build].append(read_pairs(work))
            print(f"start_cost: turn {turn + 1}, {build}: {results[build][-1]['to_first_block']:.2f} s to the "
                  "first block", file=sys.stderr)
    text = []
    for build in options.run_dirs:
        text += summary(str(build), results[build], runs_pairs[build], ratios, options.first) + [""]
    (options.output / "start_cost.txt").write_text("\n".join(text))
    print("\n".join(text))


if __name__ == "__main__":
    main()
