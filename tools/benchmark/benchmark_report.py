#!/usr/bin/env python3
"""Turns the results table of a benchmark run into results.csv, a chart and a summary.

Usage: benchmark_report.py RESULTS OUTPUT_DIR

RESULTS is "Application.log" (or any text holding a results block); the last
"Results:" block in it is used. Rows without a frame count (a run cut short) are left out.
"""
import csv
import math
import os
import re
import sys

# Frames are counted from 1 s to 6 s of each phase.
COUNTED_SECONDS = 5.0

ROW = re.compile(r"^  ([^\t]+)\t([^\t]*)\t(\d+)\t(\d+)$")

GRID_TEST = "polygonized versus Vantorelled"
TEXTURED_TEST = "Frequency of the interior walls (with textures)"
UNTEXTURED_TEST = "Frequency of the interior walls (without textures)"
EARLY_Z_TEST = "Early z out"
MATERIALS_TEST = "Different materials"


def parse_results(text):
    """Rows of the last results block: dicts of test, variant, instances, frames, fps."""
    lines = text.splitlines()
    starts = [i for i, line in enumerate(lines) if line.rstrip().endswith("Results:")]
    if not starts:
        return []
    rows = []
    for line in lines[starts[-1] + 1:]:
        match = ROW.match(line)
        if not match:
            if line.startswith("  ") and line.count("\t") == 3:
                continue  # the open row of an interrupted phase
            break
        test, variant, instances, frames = match.groups()
        rows.append({
            "test": test,
            "variant": variant,
            "instances": int(instances),
            "frames": int(frames),
            "fps": int(frames) / COUNTED_SECONDS,
        })
    return rows


def write_csv(rows, path):
    with open(path, "w", newline="") as out:
        writer = csv.writer(out, lineterminator="\n")
        writer.writerow(["test", "variant", "instances", "frames", "frames per second"])
        for row in rows:
            writer.writerow([row["test"], row["variant"], row["instances"], row["frames"], f"{row['fps']:g}"])


def fps_of(rows, test, variant, instances=None):
    for row in rows:
        if row["test"] == test and row["variant"] == variant and (instances is None or row["instances"] == instances):
            return row["fps"]
    return None


def ratio(numerator, denominator):
    if numerator is None or denominator is None or denominator == 0:
        return None
    return numerator / denominator


def summary_ratios(rows):
    """(label, ratio or None, goal) for each figure the benchmark is run for."""
    return [
        ("Vantorelled / polygonized at 25x25",
         ratio(fps_of(rows, GRID_TEST, "VT", 625), fps_of(rows, GRID_TEST, "polygonized", 625)), 5.0),
        ("frequency 200 / 10, untextured",
         ratio(fps_of(rows, UNTEXTURED_TEST, "200"), fps_of(rows, UNTEXTURED_TEST, "10")), 0.95),
        ("frequency 200 / 10, textured",
         ratio(fps_of(rows, TEXTURED_TEST, "200"), fps_of(rows, TEXTURED_TEST, "10")), 0.85),
        ("fully textured rooms / VT_DiffuseCube",
         ratio(fps_of(rows, MATERIALS_TEST, "VT_DiffuseCube_FullyTexturedRooms"),
               fps_of(rows, MATERIALS_TEST, "VT_DiffuseCube")), 0.7),
        ("early z-out on / off",
         ratio(fps_of(rows, EARLY_Z_TEST, "Early z-out on"), fps_of(rows, EARLY_Z_TEST, "Early z-out off")), 1.3),
    ]


def summary_text(rows):
    lines = [f"{len(rows)} phases measured"]
    for label, value, goal in summary_ratios(rows):
        if value is None:
            lines.append(f"{label}: n/a (goal >= {goal:g})")
            continue
        verdict = "met" if value >= goal else "NOT met"
        lines.append(f"{label}: {value:.2f} (goal >= {goal:g}, {verdict})")
    return "\n".join(lines) + "\n"


def series(rows, test, x_of):
    points = sorted((x_of(row), row["fps"]) for row in rows if row["test"] == test)
    return [x for x, _ in points], [fps for _, fps in points]


def draw_chart(rows, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    figure, axes = plt.subplots(2, 2, figsize=(15, 10), gridspec_kw={"width_ratios": [1, 1.4]})
    grid_axes, frequency_axes = axes[0][0], axes[1][0]
    materials_axes, early_z_axes = axes[0][1], axes[1][1]

    for variant, label in (("polygonized", "polygonized building"), ("VT", "Vantorelled building")):
        chosen = [row for row in rows if row["test"] == GRID_TEST and row["variant"] == variant]
        x, y = series(chosen, GRID_TEST, lambda row: round(math.sqrt(row["instances"])))
        grid_axes.plot(x, y, marker="o", markersize=3, label=label)
    grid_axes.set_title("Frame rate against grid size")
    grid_axes.set_xlabel("grid size N (N x N buildings)")
    grid_axes.set_ylabel("frames per second")
    grid_axes.set_yscale("log")
    grid_axes.legend()
    grid_axes.grid(True, alpha=0.3)

    for test, label in ((TEXTURED_TEST, "with textures"), (UNTEXTURED_TEST, "without textures")):
        x, y = series(rows, test, lambda row: float(row["variant"]))
        frequency_axes.plot(x, y, marker="o", markersize=3, label=label)
    frequency_axes.set_title("Frame rate against wall frequency (one box)")
    frequency_axes.set_xlabel("wall frequency (rooms per unit, all three axes)")
    frequency_axes.set_ylabel("frames per second")
    frequency_axes.set_ylim(bottom=0)
    frequency_axes.legend()
    frequency_axes.grid(True, alpha=0.3)

    materials = [row for row in rows if row["test"] == MATERIALS_TEST]
    positions = range(len(materials))
    materials_axes.barh(list(positions), [row["fps"] for row in materials], color="tab:green")
    materials_axes.set_yticks(list(positions))
    materials_axes.set_yticklabels([row["variant"] for row in materials], fontsize=7)
    materials_axes.invert_yaxis()
    materials_axes.set_title("Frame rate per material (one box)")
    materials_axes.set_xlabel("frames per second")
    materials_axes.grid(True, axis="x", alpha=0.3)

    early_z = [row for row in rows if row["test"] == EARLY_Z_TEST]
    early_z_axes.bar([row["variant"] for row in early_z], [row["fps"] for row in early_z],
                     color=["tab:red", "tab:blue"][:len(early_z)], width=0.5)
    early_z_axes.set_title("Early z-out off and on (many buildings, orbiting camera)")
    early_z_axes.set_ylabel("frames per second")
    early_z_axes.grid(True, axis="y", alpha=0.3)

    figure.suptitle("Vantorel Demo benchmark")
    figure.tight_layout()
    figure.savefig(path, dpi=80)
    plt.close(figure)


def main(arguments):
    if len(arguments) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    results_path, output_dir = arguments
    with open(results_path, encoding="utf-8", errors="replace") as source:
        rows = parse_results(source.read())
    if not rows:
        print(f"no results rows found in {results_path}", file=sys.stderr)
        return 1
    os.makedirs(output_dir, exist_ok=True)
    write_csv(rows, os.path.join(output_dir, "results.csv"))
    draw_chart(rows, os.path.join(output_dir, "benchmark.png"))
    summary = summary_text(rows)
    with open(os.path.join(output_dir, "summary.txt"), "w") as out:
        out.write(summary)
    print(summary, end="")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
