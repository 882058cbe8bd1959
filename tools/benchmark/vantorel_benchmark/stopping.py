"""When a precision run stops: every ratio within +-P % (or, until settled, every ratio's
interval wholly on one side of its goal), or the time is up. Which ratios still need
blocks, how many more the estimate asks for at the spread seen, and whether they fit
in the time left."""
import math
from dataclasses import dataclass, field

from . import draws
from .pairs import MIN_PAIRS

PRECISION = "precision"
SETTLED = "settled"

MET = "met"
TIME = "time"


@dataclass
class Rule:
    mode: str  # PRECISION or SETTLED
    percent: float = 5.0  # the half width a PRECISION run aims at

    def describe(self):
        return f"every ratio within +-{self.percent:g} %" if self.mode == PRECISION else \
            "every ratio's interval on one side of its goal"


def ratio_done(paired, goal, rule):
    """True once the ratio's pairs answer the rule. Only whole turns of the order (an even
    count: A B, B A) count, so a steady drift has cancelled."""
    if paired.pairs < MIN_PAIRS or paired.pairs % 2:
        return False
    if rule.mode == PRECISION:
        return paired.half_width_percent() <= rule.percent
    low, high = paired.interval()
    return low > goal or high < goal


def pairs_asked(paired, goal, rule):
    """More pairs the estimate asks for this ratio (0 when done); None when it cannot tell:
    fewer than 2 pairs, or, until settled, a mean sitting on the goal."""
    if ratio_done(paired, goal, rule):
        return 0
    if paired.pairs < MIN_PAIRS:
        # Not enough pairs for the estimate to be trusted: at least up to the minimum.
        total = paired.pairs_for_precision(rule.percent) if rule.mode == PRECISION else \
            paired.pairs_to_leave_goal(goal)
        if total is None and paired.pairs >= 2:
            return None  # a spread is seen, and no number of pairs would do
        return max(MIN_PAIRS, total or 0) - paired.pairs
    total = paired.pairs_for_precision(rule.percent) if rule.mode == PRECISION else paired.pairs_to_leave_goal(goal)
    if total is None:
        return None
    more = max(total - paired.pairs, 1)
    return more + (paired.pairs + more) % 2


@dataclass
class Decision:
    stop: bool
    reason: str = ""  # MET or TIME when it stops
    open_rows: list = field(default_factory=list)  # ratios that still need blocks
    blocks_asked: int = None  # for every open ratio at the spread seen; None when unknown
    blocks_fit: int = 0  # in the time left


def decide(measured, rule, seconds_left, seconds_per_block):
    """measured: {ratio row: (PairedRatio, goal)}. A pair takes two blocks; the time is up
    when the next pair would not fit."""
    blocks_fit = max(0, math.floor(seconds_left / seconds_per_block)) if seconds_per_block > 0 else 0
    open_rows, asked, unknown = [], 0, False
    for row, (paired, goal) in sorted(measured.items()):
        more = pairs_asked(paired, goal, rule)
        if more == 0:
            continue
        open_rows.append(row)
        if more is None:
            unknown = True
        else:
            asked += 2 * more
    blocks_asked = None if unknown else asked
    if not open_rows:
        return Decision(True, MET, [], 0, blocks_fit)
    if blocks_fit < 2:
        return Decision(True, TIME, open_rows, blocks_asked, blocks_fit)
    return Decision(False, "", open_rows, blocks_asked, blocks_fit)


# Program runs as draws: the rule between two runs.

def runs_ratio_done(ratio, goal, rule):
    """True once the runs answer the rule: enough of them, and the interval over them narrow
    enough (or wholly on one side of the goal)."""
    if ratio.runs < draws.MIN_RUNS:
        return False
    if rule.mode == PRECISION:
        return ratio.half_width_percent() <= rule.percent
    low, high = ratio.interval()
    return low > goal or high < goal


def runs_asked(ratio, goal, rule, pairs_per_run):
    """Runs in all that the estimate asks for this ratio at pairs_per_run pairs each; None
    when it cannot tell."""
    if rule.mode == PRECISION:
        return ratio.runs_to_precision(rule.percent, pairs_per_run)
    return ratio.runs_to_leave_goal(goal, pairs_per_run)


@dataclass
class RunPlan:
    stop: bool
    reason: str = ""  # MET or TIME when it stops
    pairs: dict = field(default_factory=dict)  # open ratio row -> its pairs in the next program run
    advice: dict = field(default_factory=dict)  # open ratio row -> draws.MORE_RUNS or draws.MORE_PAIRS
    runs_asked: int = None  # more program runs the estimate asks for; None when unknown
    seconds_next: float = 0  # the next program run, start-up included


def plan_next_run(measured, rule, seconds_left, start_up_seconds, pair_seconds, last_pairs=None):
    """measured: {ratio row: (RunsRatio, goal)}; last_pairs: {row: pairs it had in the last run}.
    After each program run: stop (every ratio answered, or the next run would not fit in the
    time left), or the pairs each open ratio gets in the next run.

    The runs still to come are set by the hardest ratio: the runs it needs at its best
    pairs a run (its runs' differences against its pairs' spread, draws.pairs_per_run),
    and at least MIN_RUNS. Every other ratio then takes the fewest pairs a run that
    answer it within those runs, so no time goes to a ratio already as good as it needs to
    be, but no fewer than last time and at most twice as many."""
    last_pairs = last_pairs or {}
    plan = RunPlan(False)
    open_ratios = {row: (ratio, goal) for row, (ratio, goal) in sorted(measured.items())
                   if not runs_ratio_done(ratio, goal, rule)}
    if not open_ratios:
        return RunPlan(True, MET)
    best = {row: ratio.pairs_per_run(start_up_seconds, pair_seconds) for row, (ratio, _) in open_ratios.items()}
    wanted = [runs_asked(ratio, goal, rule, best[row]) for row, (ratio, goal) in open_ratios.items()]
    runs_so_far = max(ratio.runs for ratio, _ in open_ratios.values())
    target = None if None in wanted else max(max(wanted), draws.MIN_RUNS, runs_so_far + 1)
    for row, (ratio, goal) in open_ratios.items():
        before = last_pairs.get(row, draws.FIRST_PAIRS_PER_RUN)
        pairs = best[row]
        if target is not None:
            fewest = next((m for m in range(draws.MIN_PAIRS_PER_RUN, best[row] + 1, 2)
                           if (runs_asked(ratio, goal, rule, m) or target + 1) <= target), best[row])
            pairs = fewest
        # Never fewer than last time: fewer places along the path cost more than the spread
        # of the pairs alone says (early z-out's runs of 4 pairs moved by 7 %, of 8 by 0.1 %).
        plan.pairs[row] = draws.whole_turns(min(max(pairs, before), 2 * before))
        plan.advice[row] = draws.MORE_PAIRS if plan.pairs[row] > before else draws.MORE_RUNS
    plan.runs_asked = None if target is None else target - runs_so_far

    def seconds(pairs):
        return start_up_seconds + pair_seconds * sum(pairs.values())

    # A run that would not fit gives each ratio fewer pairs, down to one turn each.
    while seconds(plan.pairs) > seconds_left and any(p > draws.MIN_PAIRS_PER_RUN for p in plan.pairs.values()):
        plan.pairs = {row: draws.whole_turns(p / 2) for row, p in plan.pairs.items()}
    plan.seconds_next = seconds(plan.pairs)
    if plan.seconds_next > seconds_left:
        plan.stop, plan.reason = True, TIME
    return plan
