#!/usr/bin/env python3
"""One table of every benchmark's program time, floor time and ratio, from the
JSON files the benchmark programs wrote (--benchmark_out): the median of the
repetitions where there are several, else the run itself. Times are CPU
milliseconds an iteration where the benchmark measured its floor (cpu_ms,
floor_ms, x_floor), else the benchmark's own time with no floor beside it.
Beside each ratio: whether the floor was checked against the program's result
before it was timed (the benchmark's `checked` counter), "yes" or "not said"."""
import json
import sys

UNIT = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def rows(path):
    with open(path) as f:
        data = json.load(f)
    runs = data.get("benchmarks", [])
    medians = {b["run_name"] for b in runs if b.get("aggregate_name") == "median"}
    for b in runs:
        if b.get("error_occurred"):
            yield b.get("run_name", b["name"]), None, None, None, None, b.get("error_message", "error")
            continue
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") != "median":
                continue
        elif b.get("run_name", b["name"]) in medians:
            continue
        name = b.get("run_name", b["name"])
        if "floor_ms" in b:
            yield name, b["cpu_ms"], b["floor_ms"], b.get("x_floor"), "yes" if b.get("checked") else "not said", ""
        else:
            ms = b.get("cpu_ms", b["real_time"] * UNIT.get(b.get("time_unit", "ns"), 1e-6))
            yield name, ms, None, None, None, ""


def cell(v, digits=2):
    return "-" if v is None else f"{v:,.{digits}f}"


def main(paths):
    table = []
    for path in paths:
        program = path.rsplit("/", 1)[-1].removesuffix(".json")
        try:
            table += [(program,) + r for r in rows(path)]
        except (OSError, ValueError) as e:
            table.append((program, "(no results)", None, None, None, None, str(e)))
    widths = [max(len(t[0]) for t in table + [("program",)]), max(len(str(t[1])) for t in table + [(0, "benchmark")])]
    print(f"{'program':<{widths[0]}}  {'benchmark':<{widths[1]}}  {'program ms':>12}  {'floor ms':>12}  {'x floor':>8}"
          f"  {'checked':<8}")
    for program, name, ms, floor, ratio, checked, note in table:
        line = (f"{program:<{widths[0]}}  {name:<{widths[1]}}  {cell(ms):>12}  {cell(floor):>12}  {cell(ratio):>8}"
                f"  {checked or '-':<8}")
        print(line + (f"  {note}" if note else ""))
    # What a reader must see at once: floors slower than their programs, and
    # benchmarks with no floor beside them.
    slower = [t for t in table if t[4] is not None and t[4] < 1]
    alone = [t for t in table if t[3] is None and not t[6]]
    failed = [t for t in table if t[6]]
    unchecked = [t for t in table if t[5] == "not said"]
    for title, listed in (("Floor slower than its program (ratio below 1):", slower),
                          ("Floor not said to be checked against its program:", unchecked),
                          ("No floor:", alone), ("No result:", failed)):
        print()
        print(f"{title} {len(listed)}")
        for program, name, ms, floor, ratio, checked, note in listed:
            print(f"  {program:<{widths[0]}}  {name}" + (f"  x {ratio:.2f}" if ratio is not None else "")
                  + (f"  {note}" if note else ""))


if __name__ == "__main__":
    main(sys.argv[1:])
