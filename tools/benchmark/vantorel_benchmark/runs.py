"""Reading a run: the program's own phase and ratio tables, its results, its frame times,
and joining runs measured apart into one run of more rounds."""
import csv
import os
import re
import shutil

import numpy as np

from . import pairs

LOG = "Application.log"
FRAMES = "Frames.csv"
RESULTS = "Results.csv"
PHASE_TABLE = "phase_table.csv"
JOINED = "runs.txt"
RATIO_TABLE = "ratio_table.csv"
# The phases a run of chosen phases measures, as the program lists them.
CHOSEN_PHASES = "chosen_phases.csv"

# Builds that wrote neither a phase table nor frame times counted every phase for 5 s.
OLDER_BUILDS_COUNTED_SECONDS = 5.0

LOG_ROW = re.compile(r"^  ([^\t]+)\t([^\t]*)\t(\d+)\t(\d+)$")


class PhaseRow:
    """One row of the program's phase table (VantorelDemo --list-phases)."""

    def __init__(self, row):
        self.number = int(row["phase"])
        self.test, self.variant = row["test"], row["variant"]
        self.instances = int(row["instances"])
        self.mesh, self.material = row["mesh"], row["material"]
        self.wall_frequency = float(row["wall_frequency"])
        self.camera_path = row["camera_path"]
        self.seconds = float(row["seconds"])
        self.warm_up_seconds = float(row["warm_up_seconds"])
        self.sets = row["sets"].split()

    @property
    def key(self):
        return self.test, self.variant, self.instances

    @property
    def counted_seconds(self):
        return self.seconds - self.warm_up_seconds


class RatioRow:
    """One row of the program's ratio table (VantorelDemo --list-ratios): a lower bound on
    the frame rate of one phase over another's."""

    def __init__(self, row):
        self.set, self.name = row["set"], row["name"]
        self.numerator, self.denominator = int(row["numerator"]), int(row["denominator"])
        self.goal = float(row["goal"])


class Phase:
    """One phase as a run measured it, round by round."""

    def __init__(self, key, number, row=None):
        self.key = key  # (test, variant, instances)
        self.number = number  # phase of the table, None when unknown
        self.row = row  # its PhaseRow, None without a phase table
        self.frames = []  # counted frames per round
        self.counted = []  # counted seconds per round as the program wrote them, or None
        self.times = []  # per round: frame times in ms, or None

    @property
    def rounds(self):
        return len(self.frames)

    @property
    def has_times(self):
        return all(times is not None and len(times) == frames for times, frames in zip(self.times, self.frames))

    def add_round(self, frames, counted=None, times=None):
        self.frames.append(frames)
        self.counted.append(counted)
        self.times.append(times)

    def seconds(self):
        """Counted seconds per round."""
        if all(seconds is not None for seconds in self.counted):
            return np.array(self.counted, dtype=float)
        if self.has_times:
            return np.array([times.sum() / 1000.0 for times in self.times])
        planned = self.row.counted_seconds if self.row else OLDER_BUILDS_COUNTED_SECONDS
        return np.full(self.rounds, planned)

    def round_rates(self):
        seconds = self.seconds()
        return np.array(self.frames, dtype=float) / np.where(seconds > 0, seconds, np.nan)

    def rate(self):
        seconds = self.seconds().sum()
        return sum(self.frames) / seconds if seconds > 0 else 0.0

    def pooled_times(self):
        return np.concatenate(self.times) if self.has_times and sum(self.frames) else None


class Run:
    """The phases of one run in the order they first ran, with the tables that describe them."""

    def __init__(self, location, phases, phase_table, ratios, blocks=None, runs_blocks=None):
        self.location = location
        self.phases = phases
        self.phase_table = phase_table  # phase number -> PhaseRow
        self.ratios = ratios  # RatioRows
        self.blocks = blocks  # a paired run's Blocks, None for a run of rounds
        # A precision run of several program runs: each one's Blocks, in order.
        self.runs_blocks = runs_blocks if runs_blocks is not None else ([blocks] if blocks is not None else None)

    @property
    def paired(self):
        return self.blocks is not None

    def phase(self, number):
        """The measured phase of that number, or None."""
        row = self.phase_table.get(number)
        for phase in self.phases:
            if phase.number == number if row is None else phase.key == row.key:
                return phase
        return None

    def ratio_sets(self):
        return list(dict.fromkeys(ratio.set for ratio in self.ratios))


def read_csv_rows(path):
    with open(path, newline="") as source:
        return list(csv.DictReader(source))


def write_csv(path, columns, rows):
    with open(path, "w", newline="") as out:
        writer = csv.writer(out, lineterminator="\n")
        writer.writerow(columns)
        writer.writerows(rows)


def read_phase_rows(path):
    return list(map(PhaseRow, read_csv_rows(path)))


def read_tables(directory):
    """(phase number -> PhaseRow, RatioRows) from the tables in directory; empty when absent."""
    phase_path, ratio_path = os.path.join(directory, PHASE_TABLE), os.path.join(directory, RATIO_TABLE)
    phases = {row.number: row for row in read_phase_rows(phase_path)} if os.path.exists(phase_path) else {}
    ratios = list(map(RatioRow, read_csv_rows(ratio_path))) if os.path.exists(ratio_path) else []
    return phases, ratios


def parse_log(text):
    """(phase numbers of a chosen-phase run or None, rows of the last results block in run order)."""
    lines = text.splitlines()
    starts = [i for i, line in enumerate(lines) if line.rstrip().endswith("Results:")]
    if not starts:
        return None, []
    start = starts[-1]
    chosen = None
    for line in reversed(lines[max(0, start - 2):start]):
        if line.startswith("Phases:"):
            chosen = [int(p) for p in line.split()[1:]]
    rows = []
    for line in lines[start + 1:]:
        match = LOG_ROW.match(line)
        if not match:
            break  # the open row of an interrupted phase, or the closing line
        test, variant, instances, frames = match.groups()
        rows.append(((test, variant, int(instances)), int(frames)))
    return chosen, rows


def read_frames(path):
    """Frame times in ms by (phase, round), or by (phase, block) for a paired run: the
    header the program wrote names the second column."""
    if not os.path.exists(path):
        return {}
    rows = read_csv_rows(path)
    visit = "block" if rows and "block" in rows[0] else "round"
    times = {}
    for row in rows:
        times.setdefault((int(row["phase"]), int(row[visit])), []).append(float(row["milliseconds"]))
    return {visit: np.array(values) for visit, values in times.items()}


def run_directory(location):
    return location if os.path.isdir(location) else os.path.dirname(location) or "."


def read_log(location):
    log = os.path.join(location, LOG) if os.path.isdir(location) else location
    with open(log, encoding="utf-8", errors="replace") as source:
        return source.read()


def visits_from_results(directory):
    """(phase, round, key, frames, counted seconds) per line of the program's Results.csv."""
    return [(int(row["phase"]), int(row["round"]), (row["test"], row["variant"], int(row["instances"])),
             int(row["frames"]), float(row["counted_seconds"]))
            for row in read_csv_rows(os.path.join(directory, RESULTS))]


def visits_from_log(text):
    """The same from the results block of an older build's log (no counted seconds)."""
    chosen, rows = parse_log(text)
    visits = []
    for visit, (key, frames) in enumerate(rows):
        # The k-th row is the k-th visit: round by round over the chosen phases, or the whole table once.
        number, round_ = (chosen[visit % len(chosen)], visit // len(chosen) + 1) if chosen else (visit, 1)
        visits.append((number, round_, key, frames, None))
    return visits


def has_results_file(location):
    return os.path.isdir(location) and os.path.exists(os.path.join(location, RESULTS)) or \
        os.path.basename(location) == RESULTS


def read_visits(location):
    directory = run_directory(location)
    if has_results_file(location):
        return visits_from_results(directory)
    return visits_from_log(read_log(location))


def load_paired_run(directory, tables=None, members=None):
    """A paired run: each block is a visit of its phase. members: the folders of a precision
    run's program runs, each holding its Blocks.csv and Frames.csv (default: directory alone)."""
    phase_table, ratios = read_tables(tables or directory)
    phases, runs_blocks = {}, []
    for member in members or [directory]:
        frame_times = read_frames(os.path.join(member, FRAMES))
        blocks = pairs.read_blocks(member)
        runs_blocks.append(blocks)
        for block in blocks:
            phase = phases.setdefault(block.key, Phase(block.key, block.phase, phase_table.get(block.phase)))
            times = frame_times.get((block.phase, block.number), np.array([])) if frame_times else None
            phase.add_round(block.frames, block.seconds, times)
    return Run(directory, list(phases.values()), phase_table, ratios,
               [block for blocks in runs_blocks for block in blocks], runs_blocks)


def joined_members(directory):
    """The runs runs.txt names, relative to the directory when not absolute."""
    with open(os.path.join(directory, JOINED)) as source:
        return [os.path.join(directory, line.strip()) for line in source if line.strip()]


def load_run(location, tables=None):
    """A run from a directory holding Results.csv (or an older build's Application.log),
    or from one of those files; tables: where phase_table.csv and ratio_table.csv are
    (default: the run's directory); a directory of a paired run (Blocks.csv) by its blocks."""
    directory = run_directory(location)
    if os.path.isdir(location) and os.path.exists(os.path.join(location, pairs.BLOCKS)):
        return load_paired_run(location, tables)
    if os.path.isdir(location) and os.path.exists(os.path.join(location, JOINED)):
        members = joined_members(location)
        if members and os.path.exists(os.path.join(members[0], pairs.BLOCKS)):
            return load_paired_run(location, tables, members)
        return load_joined_run(location, tables)
    phase_table, ratios = read_tables(tables or directory)
    frame_times = read_frames(os.path.join(directory, FRAMES))
    phases = {}
    for number, round_, key, frames, counted in read_visits(location):
        row = phase_table.get(number)
        if row is not None and row.key != key:
            row = None  # an older build's log numbers a selection of rows by visit, not by phase
        phase = phases.setdefault(key, Phase(key, number if row or has_results_file(location) else None, row))
        times = frame_times.get((number, round_), np.array([])) if frame_times else None
        phase.add_round(frames, counted, times)
    for phase in phases.values():
        if phase.row is None:
            phase.row = next((row for row in phase_table.values() if row.key == phase.key), None)
            phase.number = phase.row.number if phase.row else phase.number
    return Run(location, list(phases.values()), phase_table, ratios)


# Joining runs

def join_runs(output_dir, runs):
    """Makes output_dir a run of all the runs' rounds, in the given order, from runs over the
    same phases: it names them in runs.txt (the program's files stay where they are, with
    their one writer) and holds a copy of the first run's tables. None, or what is wrong."""
    chosen = None
    for run in runs:
        visits = read_visits(run)
        if not visits:
            return f"{run} holds no results"
        phases = list(dict.fromkeys(number for number, *_ in visits))
        if chosen is None:
            chosen = phases
        if phases != chosen:
            return f"{run} measured phases {phases}, not {chosen}"
        rounds = sorted({round_ for _, round_, *_ in visits})
        if len(visits) != len(chosen) * len(rounds):
            return f"{run} holds {len(visits)} visits of its {len(chosen)} phases x {len(rounds)} rounds " \
                   "(a run cut short)"
    os.makedirs(output_dir, exist_ok=True)
    with open(os.path.join(output_dir, JOINED), "w") as out:
        out.write("".join(os.path.abspath(run) + "\n" for run in runs))
    for table in (PHASE_TABLE, RATIO_TABLE):
        source = os.path.join(run_directory(runs[0]), table)
        if os.path.exists(source):
            shutil.copy(source, os.path.join(output_dir, table))
    return None


def load_joined_run(directory, tables=None):
    """The runs runs.txt names as one run, their rounds numbered on in order."""
    members = joined_members(directory)
    phase_table, ratios = read_tables(tables or directory)
    joined = {}
    for member in members:
        for phase in load_run(member, tables or directory).phases:
            whole = joined.setdefault(phase.key, Phase(phase.key, phase.number, phase.row))
            for frames, counted, times in zip(phase.frames, phase.counted, phase.times):
                whole.add_round(frames, counted, times)
    return Run(directory, list(joined.values()), phase_table, ratios)
