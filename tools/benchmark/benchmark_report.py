#!/usr/bin/env python3
"""The benchmark report and the one driver of measuring runs (see vantorel_benchmark/):
report, compare, join, precision, measure, rounds, trial-summary, frame-levels; each
command's --help gives its options.

Usage: benchmark_report.py report RUN OUTPUT_DIR
       benchmark_report.py compare [--paired] RUN_A RUN_B OUTPUT_DIR
       benchmark_report.py join OUTPUT_DIR RUN...
       benchmark_report.py precision [--percent P] RUN
       benchmark_report.py measure OUTPUT_DIR --program P --run-dir D --ogre-cfg C --phases LIST ...
       benchmark_report.py rounds OUTPUT_DIR --program P --run-dir D --ogre-cfg C --phases LIST [--rounds K] ...
       benchmark_report.py trial-summary TRIAL_DIR
       benchmark_report.py frame-levels [--phase N] LEVELS_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vantorel_benchmark.cli import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
