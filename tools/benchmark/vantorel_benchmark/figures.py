"""The program's ratios as one run measured them."""
from . import draws, pairs, statistics

# The width a ratio's interval should keep to by default: +- 5 % of the ratio.
DEFAULT_HALF_WIDTH_PERCENT = 5.0


class Figure:
    """One ratio of the program's ratio table as a run measured it; value None when a phase is missing."""

    def __init__(self, ratio, value=None, spread=None, rounds_needed=None, within_run=False, pairs=None, runs=None):
        self.ratio = ratio
        self.value, self.spread = value, spread
        self.rounds_needed = rounds_needed  # of a paired run: pairs
        self.within_run = within_run  # the interval holds only the noise inside one run
        self.pairs = pairs  # the pairs a paired run drew the interval from
        self.runs = runs  # the program runs a precision run drew the interval over (rounds_needed: runs)

    @property
    def label(self):
        return self.ratio.name

    @property
    def goal(self):
        return self.ratio.goal

    def half_width_percent(self):
        return statistics.half_width_percent(self.value, self.spread)

    def verdict(self):
        return statistics.verdict_on_goal(self.value, self.spread, self.goal)


def paired_figures(run, half_width_percent):
    """One program run: intervals over its pairs, which hold only the noise within it.
    Several: intervals over the runs."""
    if len(run.runs_blocks) > 1:
        return runs_figures(run, half_width_percent)
    measured = pairs.paired_ratios(run.blocks, run.ratios)
    figures = []
    for row, ratio in enumerate(run.ratios):
        paired = measured.get(row)
        if paired is None or not paired.pairs:
            figures.append(Figure(ratio))
            continue
        figures.append(Figure(ratio, paired.value, paired.interval(), paired.pairs_for_precision(half_width_percent),
                              pairs=paired.pairs))
    return figures


def runs_figures(run, half_width_percent):
    measured = draws.ratios_over_runs(run.runs_blocks, run.ratios)
    figures = []
    for row, ratio in enumerate(run.ratios):
        over_runs = measured[row]
        if not over_runs.runs:
            figures.append(Figure(ratio))
            continue
        figures.append(Figure(ratio, over_runs.value, over_runs.interval(),
                              over_runs.runs_to_precision(half_width_percent), pairs=over_runs.pairs,
                              runs=over_runs.runs))
    return figures


def run_figures(run, rng, half_width_percent=DEFAULT_HALF_WIDTH_PERCENT):
    if run.paired:
        return paired_figures(run, half_width_percent)
    figures = []
    for ratio in run.ratios:
        top, bottom = run.phase(ratio.numerator), run.phase(ratio.denominator)
        if top is None or bottom is None:
            figures.append(Figure(ratio))
            continue
        value, spread = statistics.ratio_of(top, bottom, rng, paired=True)
        figures.append(Figure(ratio, value, spread,
                              statistics.rounds_for_target(top, bottom, half_width_percent / 100),
                              statistics.within_run_only(top, bottom)))
    return figures


def measured(figures):
    return [figure for figure in figures if figure.value is not None]


def precision_reached(figures, half_width_percent):
    """True when every measured ratio has an interval over rounds within +- half_width_percent."""
    shown = measured(figures)
    return bool(shown) and all(f.spread is not None and not f.within_run and
                               f.half_width_percent() <= half_width_percent for f in shown)


def rounds_needed(figures):
    """Rounds for every measured ratio to reach the target width, at the spread seen; None when unknown."""
    needed = [f.rounds_needed for f in measured(figures)]
    return max(needed) if needed and None not in needed else None


def seconds_per_round(run):
    """Seconds of phases in one round of the run, from the program's phase table; None without it."""
    rows = [phase.row for phase in run.phases]
    return sum(row.seconds for row in rows) if rows and None not in rows else None
