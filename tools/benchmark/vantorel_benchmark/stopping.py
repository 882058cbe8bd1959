"""When a precision run stops: every ratio within +-P % (or, until settled, every ratio's
interval wholly on one side of its goal), or the time is up. Every program run measures
the same pairs of each ratio still open."""
from dataclasses import dataclass, field

from . import draws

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


def runs_ratio_done(ratio, goal, rule):
    """True once the runs answer the rule: enough of them, and the interval over them narrow
    enough (or wholly on one side of the goal)."""
    if ratio.runs < draws.MIN_RUNS or ratio.interval() is None:
        return False
    if rule.mode == PRECISION:
        return ratio.half_width_percent() <= rule.percent
    low, high = ratio.interval()
    return low > goal or high < goal


def runs_needed(ratio, goal, rule):
    """Runs in all that answer the ratio at the spread its runs showed; None when that cannot be told."""
    if rule.mode == PRECISION:
        return ratio.runs_to_precision(rule.percent)
    return ratio.runs_to_leave_goal(goal)


@dataclass
class RunPlan:
    stop: bool
    reason: str = ""  # MET or TIME when it stops
    pairs: dict = field(default_factory=dict)  # open ratio row -> its pairs in the next program run
    runs_asked: int = None  # more program runs the spreads seen ask for; None when unknown
    seconds_next: float = 0  # the next program run, start-up included
    seconds_asked: float = None  # every run asked for, start-ups included


def plan_next_run(measured, rule, seconds_left, start_up_seconds, pair_seconds):
    """measured: {ratio row: (RunsRatio, goal)}. Before the first program run and after each:
    stop (every ratio answered, or the next run does not fit in the time left), or the pairs
    of each open ratio in the next run."""
    open_ratios = {row: (ratio, goal) for row, (ratio, goal) in sorted(measured.items())
                   if not runs_ratio_done(ratio, goal, rule)}
    if not open_ratios:
        return RunPlan(True, MET)
    plan = RunPlan(False, pairs={row: draws.PAIRS_PER_RUN for row in open_ratios})
    plan.seconds_next = start_up_seconds + pair_seconds * sum(plan.pairs.values())
    needed = [runs_needed(ratio, goal, rule) for ratio, goal in open_ratios.values()]
    if None not in needed:
        more = [n - ratio.runs for n, (ratio, _) in zip(needed, open_ratios.values())]
        plan.runs_asked = max(more)
        plan.seconds_asked = seconds_of_runs(more, start_up_seconds, pair_seconds)
    if plan.seconds_next > seconds_left:
        plan.stop, plan.reason = True, TIME
    return plan


def seconds_of_runs(runs_of_ratios, start_up_seconds, pair_seconds):
    """Seconds of program runs that give each ratio its count of runs: each run measures only the
    ratios that still want one."""
    return sum(start_up_seconds + pair_seconds * draws.PAIRS_PER_RUN * sum(n > k for n in runs_of_ratios)
               for k in range(max(runs_of_ratios, default=0)))
