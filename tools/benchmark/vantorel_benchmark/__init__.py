"""The benchmark's report: reading runs, statistics, tables, charts and the comparison of two runs."""
