#!/usr/bin/env python3
"""Times the whole program against a bare HTML view, at the installed fonts and at several
thousand generated font families, and prints a table of medians.

usage: window.py BENCH_WINDOW WORKDIR FAMILIES RUNS
"""
import os
import statistics
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))


def run(binary, mode, path, number, env):
    out = subprocess.run([binary, mode, path, str(number)], env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=600, check=True, text=True).stdout
    return {k: float(v) for k, v in (line.split("=", 1) for line in out.split() if "=" in line)}


def start(binary, mode, path, env):
    return run(binary, mode, path, time.monotonic_ns(), env)


def measure(binary, work, label, env, runs):
    app_dir = os.path.join(work, label)
    os.makedirs(app_dir, exist_ok=True)
    page = os.path.join(app_dir, "url.html")
    ticks, reloads = [], []
    for _ in range(max(1, runs // 2)):
        ticks.append(run(binary, "app-tick", app_dir, 15, env))
        reloads.append(run(binary, "bare-reload", page, 15, env))
    previews = [run(binary, "app-preview", app_dir, 9, env)]
    apps, bares = [], []
    for _ in range(runs):  # alternated, so that both see the same machine
        apps.append(start(binary, "app-start", app_dir, env))
        bares.append(start(binary, "bare-start", page, env))

    def med(rows, key):
        return statistics.median(row[key] for row in rows)

    return {
        "families": int(med(apps, "families")),
        "list": med(apps, "list_painted_s"),
        "loaded": med(apps, "page_loaded_s"),
        "bare_loaded": med(bares, "page_loaded_s"),
        "tick": med(ticks, "tick_to_page_ms"),
        "bare_tick": med(reloads, "tick_to_page_ms"),
        "mem": med(ticks, "peak_tree_mib"),
        "bare_mem": med(reloads, "peak_tree_mib"),
        "preview": med(previews, "preview_fallback_ms"),
    }


def main():
    binary, work, families, runs = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    env = dict(os.environ)
    results = [("installed", measure(binary, work, "installed", env, runs))]

    generated = os.path.join(work, "generated-fonts")
    subprocess.run([sys.executable, os.path.join(here, "make_fonts.py"), generated, str(families)], check=True)
    conf = os.path.join(generated, "fonts.conf")
    many = dict(env, FONTCONFIG_FILE=conf)
    subprocess.run(["fc-cache"], env=many, check=True)
    results.append(("generated", measure(binary, work, "generated", many, runs)))

    print()
    print("| fonts | families | list painted (s) | page loaded (s) | bare view (s) | ratio "
          "| tick to page (ms) | bare reload (ms) | ratio | peak memory (MiB) | bare (MiB) | ratio "
          "| preview needing fallbacks (ms) |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for label, r in results:
        print("| %s | %d | %.3f | %.3f | %.3f | %.2f | %.1f | %.1f | %.2f | %.0f | %.0f | %.2f | %.0f |" % (
            label, r["families"], r["list"], r["loaded"], r["bare_loaded"], r["loaded"] / r["bare_loaded"],
            r["tick"], r["bare_tick"], r["tick"] / r["bare_tick"], r["mem"], r["bare_mem"], r["mem"] / r["bare_mem"],
            r["preview"]))


if __name__ == "__main__":
    main()
