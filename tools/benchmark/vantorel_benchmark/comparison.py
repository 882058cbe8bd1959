"""Two runs side by side: every phase's change B / A with its interval, and both runs' ratios."""
from . import statistics

COMPARE_COLUMNS = ["test", "variant", "instances", "frames per second A", "frames per second B", "B / A",
                   "95% low", "95% high", "verdict"]


def comparisons(run_a, run_b, rng, paired):
    """(phase A, phase B, B / A of the frame rate, interval, verdict) for every phase both runs hold."""
    by_key = {phase.key: phase for phase in run_a.phases}
    found = []
    for phase_b in run_b.phases:
        phase_a = by_key.get(phase_b.key)
        if phase_a is None:
            continue
        value, spread = statistics.ratio_of(phase_b, phase_a, rng, paired=paired)
        found.append((phase_a, phase_b, value, spread, statistics.change_verdict(spread)))
    order = {phase.key: i for i, phase in enumerate(run_a.phases)}
    return sorted(found, key=lambda c: order[c[0].key])


def compare_table(found, name_a, name_b):
    lines = [f"A: {name_a}", f"B: {name_b}",
             "change of the frame rate B / A with its 95% interval; faster or slower only when the interval "
             "leaves 1"]
    header = f"{'phase':<70} {'fps A':>8} {'fps B':>8} {'B / A':>7}  {'95% interval':<17} verdict"
    lines += [header, "-" * len(header)]
    for phase_a, phase_b, value, spread, verdict in found:
        test, variant, instances = phase_a.key
        name = f"{test} / {variant}" + (f" / {instances}" if instances != 1 else "")
        shown = f"[{spread[0]:.3f}, {spread[1]:.3f}]" if spread else ""
        lines.append(f"{name[:70]:<70} {phase_a.rate():>8.2f} {phase_b.rate():>8.2f} {value:>7.3f}  "
                     f"{shown:<17} {verdict}")
    counts = {v: sum(1 for c in found if c[4] == v) for v in ("faster", "slower", "no change")}
    lines.append(f"{len(found)} phases: {counts['faster']} faster, {counts['slower']} slower, "
                 f"{counts['no change']} no change")
    return "\n".join(lines) + "\n"


def ratios_table(figures_a, figures_b):
    """The ratios of both runs, and whether each run's value lies in the other's interval."""
    def shown(f):
        return f"{f.value:.3f}" + (f" [{f.spread[0]:.3f}, {f.spread[1]:.3f}]" if f.spread else "")

    of_b = {f.label: f for f in figures_b}
    lines = ["", "ratios: A [95% interval] | B [95% interval] | each inside the other's interval"]
    for a in figures_a:
        b = of_b.get(a.label)
        if b is None or a.value is None or b.value is None:
            lines.append(f"{a.label}: n/a")
            continue
        inside = a.spread is not None and b.spread is not None and \
            a.spread[0] <= b.value <= a.spread[1] and b.spread[0] <= a.value <= b.spread[1]
        lines.append(f"{a.label}: {shown(a)} | {shown(b)} | {'yes' if inside else 'no'}")
    return "\n".join(lines) + "\n"
