#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's memory and its window's map, from outside, beside GNOME Fonts: peak PSS and RSS
of each program's process tree and the time its window is mapped, at the installed fonts, with
FAMILIES generated families added and with a library of FACE_ROWS / 3 four-face families (a row a
face: 4 / 3 FACE_ROWS rows; FACE_ROWS in the program before the style-linked Bold had its own).

usage: memory.py BUILD WORKDIR FAMILIES FACE_ROWS RUNS
  BENCH_BEFORE=OTHER_BUILD in the environment adds an older build's program to every run.
"""
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window  # noqa: E402


def main():
    build, work, families, face_rows, runs = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    os.environ["BENCH_SKIP"] = "Glyvanta without the cut,Glyvanta without kept matches,bare view"
    bench = window.Bench(build, work, os.environ.get("BENCH_BEFORE"))
    env = dict(os.environ)
    env.pop("FONTCONFIG_FILE", None)
    env["MESA_SHADER_CACHE_DIR"] = os.path.join(work, "mesa-shader-cache")
    sets = [("installed", env)]
    for name, folder, count, extra in (("+%d generated" % families, "generated-fonts", families, []),
                                       ("+%d face rows" % face_rows, "generated-faces-%d" % (face_rows // 4), face_rows // 4,
                                        ["--faces"])):
        if count <= 0:
            continue
        generated = os.path.join(build, folder)
        subprocess.run([sys.executable, os.path.join(window.here, "make_fonts.py"), generated, str(count)] + extra,
                       check=True)
        set_env = dict(env, FONTCONFIG_FILE=os.path.join(generated, "fonts.conf"))
        subprocess.run(["fc-cache"], env=set_env, check=True)
        sets.append((name, set_env))

    progs = bench.programs()
    print("| fonts | families | program | window mapped (s) | peak PSS (MiB) | min–max | peak RSS (MiB) |")
    print("|---|---|---|---|---|---|---|")
    for name, set_env in sets:
        count = window.count_families(set_env)
        for _, start in progs:  # unmeasured: Mesa's shader cache filled
            bench.watch_run(["settle"], start, set_env)
        results = {label: [] for label, _ in progs}
        for run in range(runs):
            turn = progs[run % len(progs):] + progs[:run % len(progs)]
            for label, start in turn:
                results[label].append(bench.watch_run(["settle"], start, set_env))
        for label, _ in progs:
            pss = [r["peak_pss_mib"] for r in results[label]]
            print("| %s | %d | %s | %.3f | %.0f | %.0f–%.0f | %.0f |" % (
                name, count, label, statistics.median(r["mapped_s"] for r in results[label]),
                statistics.median(pss), min(pss), max(pss),
                statistics.median(r["peak_rss_mib"] for r in results[label])), flush=True)


if __name__ == "__main__":
    main()
