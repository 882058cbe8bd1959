"""When a precision run stops: every ratio within +-P % (or, until settled, every ratio's
interval wholly on one side of its goal), or the time is up; and, between two program
runs, how many pairs each open ratio gets in the next."""
import math
from dataclasses import dataclass, field

from . import draws

PRECISION = "precision"
SETTLED = "settled"

MET = "met"
TIME = "time"

# Until settled, a ratio with no run yet is planned as for this precision.
FIRST_GUESS_PERCENT = 5.0


@dataclass
class Rule:
    mode: str  # PRECISION or SETTLED
    percent: float = 5.0  # the half width a PRECISION run aims at

    def describe(self):
        return f"every ratio within +-{self.percent:g} %" if self.mode == PRECISION else \
            "every ratio's interval on one side of its goal"


def runs_ratio_done(ratio, goal, rule):
    """True once the runs answer the rule: enough of them, and the interval over them narrow
    enough (or wholly on one side of the goal)."""
    if ratio.runs < ratio.fewest_runs() or ratio.interval() is None:
        return False
    if rule.mode == PRECISION:
        return ratio.half_width_percent() <= rule.percent
    low, high = ratio.interval()
    return low > goal or high < goal


def target_reach(ratio, goal, rule):
    if rule.mode == SETTLED and ratio.runs:
        return abs(ratio.centre() - math.log(goal)) * 0.999
    return draws.log_target(rule.percent if rule.mode == PRECISION else FIRST_GUESS_PERCENT)


@dataclass
class RunPlan:
    stop: bool
    reason: str = ""  # MET or TIME when it stops
    pairs: dict = field(default_factory=dict)  # open ratio row -> its pairs in the next program run
    advice: dict = field(default_factory=dict)  # open ratio row -> draws.MORE_RUNS or draws.MORE_PAIRS
    runs_asked: int = None  # more program runs the estimate asks for; None when unknown
    seconds_next: float = 0  # the next program run, start-up included
    seconds_asked: float = None  # every run the estimate asks for, start-ups included


def runs_plan(open_ratios, rule, start_up_seconds, pair_seconds):
    """(further runs, {row: pairs in each}) that answer every open ratio in the least time: more
    runs cost a start-up each, fewer need more pairs in each; None when no plan within the bounds
    answers one of them."""
    best = None
    least = max(max(1, ratio.fewest_runs() - ratio.runs) for ratio, _ in open_ratios.values())
    for more in range(least, draws.MAX_RUNS_ESTIMATED + 1):
        pairs = {}
        for row, (ratio, goal) in open_ratios.items():
            pairs[row] = ratio.pairs_within(target_reach(ratio, goal, rule), more)
            if pairs[row] is None:
                break
        else:
            seconds = more * (start_up_seconds + pair_seconds * sum(pairs.values()))
            if best is not None and seconds >= best[2]:
                return best[:2]
            best = (more, pairs, seconds)
    return best[:2] if best else None


def plan_next_run(measured, rule, seconds_left, start_up_seconds, pair_seconds):
    """measured: {ratio row: (RunsRatio, goal)}. After each program run (and before the first):
    stop (every ratio answered, or not even one turn of each open ratio fits in the time left),
    or the pairs each open ratio gets in the next run: the runs still to come answer every ratio
    in the least time, and each ratio takes the fewest pairs that answer it in those runs, so no
    time goes to a ratio already as good as it needs to be."""
    open_ratios = {row: (ratio, goal) for row, (ratio, goal) in sorted(measured.items())
                   if not runs_ratio_done(ratio, goal, rule)}
    if not open_ratios:
        return RunPlan(True, MET)
    plan = RunPlan(False)
    chosen = runs_plan(open_ratios, rule, start_up_seconds, pair_seconds)
    if chosen is None:
        # No plan answers every ratio: the most pairs, run after run, until the time is up.
        plan.pairs = {row: draws.MAX_PAIRS_PER_RUN for row in open_ratios}
    else:
        plan.runs_asked, plan.pairs = chosen
        plan.seconds_asked = plan.runs_asked * (start_up_seconds + pair_seconds * sum(plan.pairs.values()))
    plan.advice = {row: ratio.advice() for row, (ratio, _) in open_ratios.items()}

    def seconds(pairs):
        return start_up_seconds + pair_seconds * sum(pairs.values())

    # A run that would not fit gives each ratio its share of what does, down to two turns each.
    if seconds(plan.pairs) > seconds_left:
        share = max(0.0, seconds_left - start_up_seconds) / (pair_seconds * sum(plan.pairs.values()))
        plan.pairs = {row: max(draws.MIN_PAIRS_PER_RUN, int(p * share + 1e-9) // 2 * 2)
                      for row, p in plan.pairs.items()}
    plan.seconds_next = seconds(plan.pairs)
    if plan.seconds_next > seconds_left:
        plan.stop, plan.reason = True, TIME
    return plan
