#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times the font list from outside, on the X display, beside GNOME Fonts: a keystroke in the
filter (typed into the list, which opens it) and PageDown from the first row to the last, at the
installed fonts and with the library of faces that window.py made (BUILD/generated-faces).

usage: listkeys.py BUILD WORKDIR RUNS
"""
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window import ROW_A, Bench, count_families  # noqa: E402

TYPED = "noto"
# The list's rows above the search field, whose caret blinks.
LIST_ROWS = "8,32,217,580"
# GNOME Fonts: its header bar, where a click does nothing, and its grid of faces below the search
# bar that typing opens (its caret blinks).
GNOME_HEADER = "300,20"
GNOME_GRID = "5,150,790,445"


def faces(env):
    out = subprocess.run(["fc-list", ":outline=true", "file", "index"], env=env, stdout=subprocess.PIPE, text=True)
    return len([line for line in out.stdout.splitlines() if line])


def main():
    build, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    bench = Bench(build, work, None)
    bench.watch = os.environ.get("BENCH_WATCH", bench.watch)
    bench.skipped += ["Glyvanta without the cut", "Glyvanta without kept matches", "bare view"]
    env = dict(os.environ)
    env.pop("FONTCONFIG_FILE", None)
    env["MESA_SHADER_CACHE_DIR"] = os.path.join(work, "mesa-shader-cache")
    sets = [("installed", env)]
    conf = os.path.join(build, "generated-faces", "fonts.conf")
    if os.path.exists(conf):
        sets.append(("+ library of faces", dict(env, FONTCONFIG_FILE=conf)))
    print("| fonts | families | faces | program | keystroke: first change (ms) | list done (ms) "
          "| PageDown presses (to the last row, or in 120 s) | their total (ms) | a press, median (ms) | slowest (ms) |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for name, set_env in sets:
        families, count = count_families(set_env), faces(set_env)
        for label, start in bench.programs():
            glyvanta = label.startswith("Glyvanta")
            click, area = (ROW_A, LIST_ROWS) if glyvanta else (GNOME_HEADER, GNOME_GRID)
            typed, done, paged = [], [], []
            for _ in range(runs):
                result = bench.watch_run(["type", click, area, TYPED], start, set_env)
                typed += [v for k, v in result.items() if k.endswith("_ms") and "done" not in k]
                done += [v for k, v in result.items() if k.endswith("_done_ms")]
                paged.append(bench.watch_run(["pagedown", click, area, str(count + 10)], start, set_env))
            med = lambda key: statistics.median(r[key] for r in paged)
            print("| %s | %d | %d | %s | %.0f (slowest %.0f) | %.0f (slowest %.0f) | %.0f%s | %.0f | %.1f | %.0f |" % (
                name, families, count, label, statistics.median(typed), max(typed), statistics.median(done),
                max(done), med("pagedown_presses"), "" if all(r["pagedown_end"] for r in paged) else ", not the end", med("pagedown_total_ms"), med("pagedown_median_ms"),
                max(r["pagedown_slowest_ms"] for r in paged)))


if __name__ == "__main__":
    main()
