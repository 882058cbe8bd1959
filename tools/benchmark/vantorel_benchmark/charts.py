"""benchmark.png (the ratios against their goals, then what else the run measured) and compare.png."""
import math

from . import statistics

VERDICT_COLOURS = {statistics.MET: "tab:green", statistics.NOT_MET: "tab:red", statistics.UNDECIDED: "tab:orange"}
CHANGE_COLOURS = {"faster": "tab:green", "slower": "tab:red"}
READABLE_TICKS = [0.1, 0.2, 0.3, 0.5, 0.7, 1, 1.5, 2, 3, 5, 7, 10, 15, 20, 30, 50, 100]


def pyplot():
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    return plt


def error_bars(points):
    """Distances below and above each (value, spread), for matplotlib's xerr / yerr."""
    below = [value - spread[0] if spread else 0 for value, spread in points]
    above = [spread[1] - value if spread else 0 for value, spread in points]
    return [below, above]


def draw_forest(axes, figures):
    """Every ratio with its 95 % interval, and its goal as a red bar on its own row."""
    rows, labels, count = [], [], 0
    sets = list(dict.fromkeys(f.ratio.set for f in figures))
    for set_ in sets:
        if len(sets) > 1:
            labels.append((count, f"{set_}:", True))
            count += 1
        for f in (f for f in figures if f.ratio.set == set_):
            rows.append((count, f))
            labels.append((count, f.label, False))
            count += 1
    for y, f in rows:
        axes.plot([f.goal, f.goal], [y - 0.38, y + 0.38], color="tab:red", linewidth=2.5)
        if f.value is None:
            axes.text(f.goal, y, "  not measured", va="center", fontsize=8, color="grey")
            continue
        colour = VERDICT_COLOURS.get(f.verdict(), "tab:grey")
        bars = axes.errorbar([f.value], [y], xerr=error_bars([(f.value, f.spread)]), fmt="o", markersize=7,
                             capsize=5, elinewidth=2, color=colour)
        text = f"{f.value:.2f}" + (f" [{f.spread[0]:.2f}, {f.spread[1]:.2f}]" if f.spread else "")
        if f.spread and f.within_run:
            bars[-1][0].set_linestyle("--")
            text += " within run"
        right = f.spread[1] if f.spread else f.value
        axes.text(max(right, f.goal) * 1.08, y, text, va="center", fontsize=9)
    axes.set_xscale("log")
    values = [v for _, f in rows for v in (f.goal, f.value, *(f.spread or ())) if v]
    if values:
        low, high = min(values) / 1.5, max(values) * 3
        axes.set_xlim(low, high)
        # Plain numbers a reader can compare with the goals, not powers of ten.
        axes.set_xticks([t for t in READABLE_TICKS if low <= t <= high])
        axes.set_xticklabels([f"{t:g}" for t in READABLE_TICKS if low <= t <= high])
        axes.minorticks_off()
    axes.set_yticks([y for y, _, _ in labels])
    axes.set_yticklabels([label for _, label, _ in labels], fontsize=9)
    for tick, (_, _, heading) in zip(axes.get_yticklabels(), labels):
        tick.set_fontweight("bold" if heading else "normal")
    axes.set_ylim(count - 0.5, -0.5)
    axes.set_title("Ratios with 95% intervals against their goals (red bars: goal, a lower bound)")
    axes.set_xlabel(f"ratio of frame rates (log scale); green: {statistics.MET}, red: {statistics.NOT_MET}, "
                      f"orange: {statistics.UNDECIDED}")
    axes.grid(True, axis="x", which="both", alpha=0.3)


def line_panels(phases):
    """(title, x label, [(label, [(x, phase)])]) for what a run measured at several sizes or frequencies."""
    by_size, by_frequency = {}, {}
    for phase in phases:
        test, variant, instances = phase.key
        by_size.setdefault((test, variant), []).append((round(math.sqrt(instances)), phase))
        if phase.row is not None and phase.row.wall_frequency > 0:
            by_frequency.setdefault(test, []).append((phase.row.wall_frequency, phase))
    panels = []
    sizes = {f"{test}: {variant}": points for (test, variant), points in by_size.items()
             if len({x for x, _ in points}) > 1}
    if sizes:
        panels.append(("Frame rate against grid size", "grid size N (N x N objects)", sizes))
    frequencies = {test: points for test, points in by_frequency.items() if len({x for x, _ in points}) > 1}
    if frequencies:
        panels.append(("Frame rate against wall frequency", "wall frequency (rooms per unit, all three axes)",
                       frequencies))
    return panels


def draw_lines(axes, panel, intervals):
    title, x_label, series = panel
    for label, points in series.items():
        points = sorted(points, key=lambda point: point[0])
        phases = [phase for _, phase in points]
        axes.errorbar([x for x, _ in points], [p.rate() for p in phases], marker="o", markersize=4, capsize=3,
                      yerr=error_bars([(p.rate(), intervals[p.key]) for p in phases]), label=label)
    axes.set_title(title)
    axes.set_xlabel(x_label)
    axes.set_ylabel("frames per second")
    axes.set_ylim(bottom=0)
    axes.legend(fontsize=8)
    axes.grid(True, alpha=0.3)


def draw_bars(axes, phases, intervals):
    positions = list(range(len(phases)))
    axes.barh(positions, [p.rate() for p in phases], color="tab:blue", capsize=2,
              xerr=error_bars([(p.rate(), intervals[p.key]) for p in phases]))
    axes.set_yticks(positions)
    axes.set_yticklabels([f"{p.key[0]}: {p.key[1]}" + (f" x {p.key[2]}" if p.key[2] != 1 else "")
                          for p in phases], fontsize=7 if len(phases) > 12 else 9)
    axes.invert_yaxis()
    axes.set_title("Frame rate per phase")
    axes.set_xlabel("frames per second (95% interval)")
    axes.grid(True, axis="x", alpha=0.3)


def panel_grid(plt, count):
    """The figure and its panels' axes; with three panels the first spans the top row."""
    figure = plt.figure(figsize=(15, 10))
    rows = 1 if count <= 2 else 2
    columns = 1 if count == 1 else 2 if count <= 4 else 3
    grid = figure.add_gridspec(rows, columns)
    if count == 3:
        return figure, [figure.add_subplot(grid[0, :]), figure.add_subplot(grid[1, 0]),
                        figure.add_subplot(grid[1, 1])]
    return figure, [figure.add_subplot(grid[i // columns, i % columns]) for i in range(count)]


def panel_plan(run, figures):
    """(line panels, phases for the bar panel): every phase shows once, in a line when it is one
    of several sizes or frequencies, else as a bar."""
    lines = line_panels(run.phases)
    in_lines = {id(phase) for _, _, series in lines for points in series.values() for _, phase in points}
    return lines, [phase for phase in run.phases if id(phase) not in in_lines]


def panel_titles(run, figures):
    lines, bars = panel_plan(run, figures)
    return (["ratios"] if figures else []) + [title for title, _, _ in lines] + (["phases"] if bars else [])


def draw_report_chart(run, figures, intervals, path):
    plt = pyplot()
    lines, bars = panel_plan(run, figures)
    count = bool(figures) + len(lines) + bool(bars)
    figure, panels = panel_grid(plt, max(count, 1))
    panels = iter(panels)
    if figures:
        draw_forest(next(panels), figures)
    for panel in lines:
        draw_lines(next(panels), panel, intervals)
    if bars:
        draw_bars(next(panels), bars, intervals)
    if run.paired:
        how = f"{len(run.blocks)} blocks, paired side by side"
    else:
        how = "/".join(map(str, sorted({phase.rounds for phase in run.phases}))) + " round(s)"
    figure.suptitle(f"Vantorel Demo benchmark: {len(run.phases)} phases, {how}")
    figure.tight_layout()
    figure.savefig(path, dpi=80)
    plt.close(figure)


def draw_compare_chart(found, path):
    plt = pyplot()
    figure, axes = plt.subplots(figsize=(11, 1.5 + 0.28 * len(found)))
    for y, (_, _, value, spread, verdict) in enumerate(found):
        axes.errorbar([value], [y], xerr=error_bars([(value, spread)]) if spread else None, fmt="o", capsize=3,
                      color=CHANGE_COLOURS.get(verdict, "tab:grey"))
    axes.axvline(1.0, color="black", linewidth=0.8)
    axes.set_yticks(list(range(len(found))))
    axes.set_yticklabels([" / ".join(map(str, c[0].key[:2])) + (f" / {c[0].key[2]}" if c[0].key[2] != 1 else "")
                          for c in found], fontsize=7)
    axes.invert_yaxis()
    axes.set_xlabel("frame rate B / A (95% interval); green faster, red slower, grey no change")
    axes.set_title("Vantorel Demo benchmark: B against A")
    axes.grid(True, axis="x", alpha=0.3)
    figure.tight_layout()
    figure.savefig(path, dpi=80)
    plt.close(figure)
