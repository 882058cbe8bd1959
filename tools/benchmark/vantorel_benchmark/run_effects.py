"""What many program runs show of each ratio on this kind of machine, kept as data: a pair's
spread (neighbouring pairs' differences along the path) and the run effect, what a program
run adds to a ratio beyond its pairs. Precision runs take the kept run effect into every
interval and check it with their own runs (draws.py).

The run effect's variance is DerSimonian and Laird's moment estimate from the runs' values,
and the kept bound its upper 90 % limit by the Q profile: the variance at which the runs'
weighted spread would be as small as the lower tenth of its chi-squared law, what runs seen
to agree could still have hidden. The precision runs take the bound."""
import csv
import datetime
import math
import os

import numpy as np
from scipy import optimize, stats

from . import draws, pairs, runs

UPPER = 0.90


def pooled_by_name(directories):
    """{ratio name: RunsRatio of every program run of these precision runs}."""
    every = {}
    for directory in directories:
        run = runs.load_run(directory)
        for row, ratio in draws.ratios_over_runs(run.runs_blocks, run.ratios, kept={}).items():
            every.setdefault(run.ratios[row].name, []).extend(ratio.runs_rates)
    return {name: draws.RunsRatio(rates) for name, rates in every.items()}


def run_effect_bound(ratio, upper=UPPER):
    """The run effect's standard deviation (logs) at the upper limit of its Q profile."""
    floor = stats.chi2.ppf(1 - upper, ratio.runs - 1)
    if ratio.spread_with(0.0) <= floor:
        return 0.0
    high = 1e-4
    while ratio.spread_with(high) > floor:
        high *= 4
    return math.sqrt(optimize.brentq(lambda between: ratio.spread_with(between) - floor, 0.0, high))


def block_options(directories):
    """The block and settle seconds the precision runs asked for, as each noted them; one pair of
    them for all, or ValueError."""
    found = set()
    for directory in directories:
        with open(os.path.join(directory, pairs.BLOCK_OPTIONS), newline="") as source:
            row = next(csv.DictReader(source))
            found.add((float(row["block_seconds"]), float(row["settle_seconds"])))
    if len(found) != 1:
        raise ValueError(f"the runs were measured in blocks of different lengths: {sorted(found)}")
    return found.pop()


def rows(directories):
    block_seconds, settle_seconds = block_options(directories)
    today = datetime.date.today().isoformat()
    found = []
    for name, ratio in pooled_by_name(directories).items():
        if ratio.runs < 3:
            continue
        found.append({"ratio": name, "pair_spread": f"{math.sqrt(ratio.pair_variance()):.4f}",
                      "run_effect": f"{math.sqrt(ratio.spread_beyond_pairs()[1]):.4f}",
                      "run_effect_bound": f"{run_effect_bound(ratio):.4f}", "program_runs": ratio.runs,
                      "pairs": ratio.pairs, "block_seconds": f"{block_seconds:g}",
                      "settle_seconds": f"{settle_seconds:g}", "measured_on": today})
    return found


# Parts of the stretch a kept profile is told in: fine enough to see where a run's eight
# places can fall on it, with four pairs a part from eight runs of eight.
PROFILE_PLACES = 16


def profile_rows(directories, places=PROFILE_PLACES):
    """Each ratio's mean log ratio in each of `places` even parts of its counted stretch, from its
    start to its end, over every pair."""
    found = []
    for name, ratio in pooled_by_name(directories).items():
        rates = np.concatenate(ratio.runs_rates)
        stretch = pairs.stretch_part(rates[:, 2], places)
        logs = np.log(rates[:, 0] / rates[:, 1])
        if len(set(stretch)) < places:
            continue
        found.append({"ratio": name, "log_ratio_by_place": " ".join(f"{logs[stretch == k].mean():.4f}"
                                                                     for k in range(places)),
                      "pairs": len(logs)})
    return found


def write_profiles(path, directories):
    with open(path, "w", newline="") as out:
        out.write("# Each ratio's profile along its camera path as program runs measured it: the mean log ratio "
                  f"of its pairs in each of {PROFILE_PLACES} even parts of its counted stretch, start to end "
                  "(benchmark_report.py run-effects --profiles). Precision runs take from it what a run's few "
                  "places may be off by.\n")
        writer = csv.DictWriter(out, ["ratio", "log_ratio_by_place", "pairs"])
        writer.writeheader()
        writer.writerows(profile_rows(directories))


def write(path, directories):
    """Writes the kept file and returns it as text."""
    found = rows(directories)
    with open(path, "w", newline="") as out:
        out.write("# What this kind of machine showed over many program runs (logs; scripts/precision_trial.sh "
                  "--only calibrate): a pair's spread; the run effect's estimate; and its upper 90 % bound, what the "
                  "runs could have hidden, which every precision run takes into its intervals and checks.\n")
        writer = csv.DictWriter(out, draws.KEPT_COLUMNS)
        writer.writeheader()
        writer.writerows(found)
    with open(path) as source:
        return source.read()
