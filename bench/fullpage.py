#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A full page of faces at any library size, from outside, in one interleaved series: F5 at a new
and at a used size with 200 rows ticked beside a bare QWebEngineView reloading the same page at
the same sizes; a start with the 200-row page left by the last run beside GNOME Fonts' grid; the
first tick of a session and the later ones until the page's last change. At the installed fonts,
with 20,000 generated families of one face, and with 5,000 generated families of four faces
(20,000 face rows). Prints the tables of bench/README.md. At 20,000 families the bare view has the
program's cut of Qt's fallback search (bench_window): without it a start takes minutes.

usage: fullpage.py BUILD WORKDIR RUNS
  BENCH_BEFORE=OTHER_BUILD adds that build's program to every run ("Glyvanta before").
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

import window

FAMILIES = 20000
FACE_FAMILIES = 5000  # of four faces: a row each
TICKS = 6


def face_page(page, env):
    """The page the ticks left with an @font-face rule, by full and PostScript name, for each of its
    rows that is a face's full name and no family: what the program's face rules give the engine."""
    out = subprocess.run(["fc-list", "-f", "%{family}\t%{fullname}\t%{postscriptname}\n"], env=env,
                         stdout=subprocess.PIPE, text=True).stdout
    families, faces = set(), {}
    for line in out.splitlines():
        family, full, postscript = (line.split("\t") + ["", "", ""])[:3]
        families.update(family.split(","))
        for name in full.split(","):
            faces.setdefault(name, postscript)
    with open(page, encoding="utf-8") as f:
        text = f.read()
    rules = []
    for name in sorted(set(re.findall(r"<font face='([^']*)'>", text))):
        if name in faces and name not in families:
            rules.append("@font-face { font-family: '%s'; src: local('%s'), local('%s'); }" % (name, name, faces[name]))
    return "<style>\n%s\n</style>\n%s" % ("\n".join(rules), text), len(rules)


def median(values):
    return statistics.median(values) if values else float("nan")


class Series:
    def __init__(self, build, work, before):
        self.bench = window.Bench(build, work, before)
        self.build, self.work = build, work
        self.plain = os.path.join(build, "bench", "bench_window_plain")

    def glyvantas(self):
        return [p for p in self.bench.programs() if p[0] in ("Glyvanta", "Glyvanta before")]

    def bare(self, page, cut=False):
        """The bare view; with the program's cut of Qt's fallback search where, without it, each of
        its starts would spend minutes in that search (20,000 families)."""
        binary = os.path.join(self.build, "bench", "bench_window") if cut else self.plain

        def start(root):
            copy = os.path.join(root, "bare.html")
            shutil.copy(page, copy)
            return [binary, "bare-resize", copy, "0"]
        return ("bare view", start)

    def library(self, env, runs, cut):
        bench = self.bench
        page = os.path.join(self.work, "full-page.html")
        sizes = ",".join(map(str, window.SIZES))
        resize = ["resize", window.ROW_A, "200", window.SIZE_FIELD, sizes, window.VIEW_AREA]
        glyvantas = self.glyvantas()
        # Unmeasured: the page the ticks leave, and Mesa's shader cache filled.
        bench.watch_run(resize, glyvantas[0][1], env, keep_page=page)
        progs = glyvantas + [self.bare(page, cut)]
        resized = {label: [] for label, _ in progs}
        for run in range(runs):
            turn = progs[run % len(progs):] + progs[:run % len(progs)]
            for label, start in turn:
                args = resize if label != "bare view" else ["resize", window.ROW_A, "0"] + resize[3:]
                resized[label].append(bench.watch_run(args, start, env))

        def prepare(folder):
            shutil.copy(page, os.path.join(folder, "url.html"))
        starters = glyvantas + [p for p in bench.programs() if p[0] == "GNOME Fonts"]
        started = {label: [] for label, _ in starters}
        ticked = {label: [] for label, _ in glyvantas}
        for run in range(runs):
            turn = starters[run % len(starters):] + starters[:run % len(starters)]
            for label, start in turn:
                started[label].append(bench.watch_run(["settle"], start, env,
                                                      prepare if label != "GNOME Fonts" else None))
            for label, start in glyvantas[run % len(glyvantas):] + glyvantas[:run % len(glyvantas)]:
                ticked[label].append(bench.watch_run(["ticks", window.ROW_A, str(TICKS), window.VIEW_AREA], start, env))
        rows = {}
        for label, _ in starters + [self.bare(page, cut)]:
            r = rows.setdefault(label, {})
            if label in resized:
                results = resized[label]
                r["new"] = [x["resize_%d_ms" % i] for x in results for i, s in enumerate(window.SIZES)
                            if s != window.USED_SIZE]
                r["used"] = [x["resize_%d_ms" % i] for x in results for i, s in enumerate(window.SIZES)
                             if s == window.USED_SIZE]
            if label in started:
                r["start"] = [x["settled_s"] for x in started[label]]
            if label in ticked:
                r["first"] = [x["tick_0_ms"] for x in ticked[label]]
                r["later"] = [x["tick_%d_ms" % i] for x in ticked[label] for i in range(1, TICKS)]
        # The window with and without the interposers on the page of face rules: the pixels that differ.
        text, count = face_page(page, env)

        def prepare_faces(folder):
            with open(os.path.join(folder, "url.html"), "w", encoding="utf-8") as f:
                f.write(text)
        progs = [p for p in bench.programs() if p[0] in ("Glyvanta", window.UNFENCED)]
        rows["differing"] = "%s (%d face rules)" % (bench.differing(env, progs, prepare_faces), count)
        return rows


def main():
    build, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    series = Series(build, work, os.environ.get("BENCH_BEFORE"))
    env = dict(os.environ)
    env.pop("FONTCONFIG_FILE", None)
    env["MESA_SHADER_CACHE_DIR"] = os.path.join(work, "mesa-shader-cache")
    libraries = [("installed", env)]
    for name, folder, count, extra in (("+%d families of one face" % FAMILIES, "generated-fonts-%d" % FAMILIES,
                                        FAMILIES, []),
                                       ("+%d face rows (%d × 4)" % (FACE_FAMILIES * 4, FACE_FAMILIES),
                                        "generated-faces-%d" % FACE_FAMILIES, FACE_FAMILIES, ["--faces"])):
        folder = os.path.join(build, folder)
        subprocess.run([sys.executable, os.path.join(window.here, "make_fonts.py"), folder, str(count)] + extra,
                       check=True)
        library = dict(env, FONTCONFIG_FILE=os.path.join(folder, "fonts.conf"))
        subprocess.run(["fc-cache"], env=library, check=True)
        libraries.append((name, library))
    load = os.getloadavg()
    results = [(name, series.library(library, runs, name.startswith("+%d families" % FAMILIES)))
               for name, library in libraries]
    load_end = os.getloadavg()

    print()
    print("A full page from outside (%d runs, programs alternating; load average %.1f at the start, %.1f at the end): "
          "F5 after a size typed, until the view's last change, medians (slowest); a start with the 200-row page "
          "the ticks left, until the screen's last change; %d ticks (Space) in a fresh start, until the view's last "
          "change: the first of the session and the later ones:" % (runs, load[0], load_end[0], TICKS))
    print()
    print("| library | program | new size (ms) | used size (ms) | start with the page (s) | first tick (ms) "
          "| later ticks (ms) |")
    print("|---|---|---|---|---|---|---|")
    fmt = lambda values, f: ("%s (%s)" % (f % median(values), f % max(values))) if values else "-"
    for name, rows in results:
        for label, r in rows.items():
            if label == "differing":
                continue
            print("| %s | %s | %s | %s | %s | %s | %s |" % (
                name, label, fmt(r.get("new"), "%.0f"), fmt(r.get("used"), "%.0f"), fmt(r.get("start"), "%.2f"),
                fmt(r.get("first"), "%.0f"), fmt(r.get("later"), "%.0f")))
    print()
    for name, rows in results:
        print("Pixels that differ between the windows with the interposers and with GLYVANTA_NO_INTERPOSE=1, "
              "on the page with the face rows' rules, %s: %s" % (name, rows["differing"]))
    installed = results[0][1]
    for name, rows in results[1:]:
        for label in ("Glyvanta", "Glyvanta before"):
            if label not in rows:
                continue
            r, base = rows[label], installed[label]
            print("%s, %s: new size %.2f× the bare view's; start %.2f× the installed fonts' and %.2f× GNOME Fonts'; "
                  "first tick %.2f×, later ticks %.2f× the installed fonts'" % (
                      name, label, median(r["new"]) / median(rows["bare view"]["new"]),
                      median(r["start"]) / median(base["start"]),
                      median(r["start"]) / median(rows["GNOME Fonts"]["start"]) if "GNOME Fonts" in rows else float("nan"),
                      median(r["first"]) / median(base["first"]), median(r["later"]) / median(base["later"])))
    for label in ("Glyvanta", "Glyvanta before"):
        if label in installed:
            print("installed, %s: new size %.2f× the bare view's" % (
                label, median(installed[label]["new"]) / median(installed["bare view"]["new"])))
    if len(results) == 3 and "Glyvanta" in results[2][1]:
        print("20,000 face rows against 20,000 families, Glyvanta: new size %.2f×" % (
            median(results[2][1]["Glyvanta"]["new"]) / median(results[1][1]["Glyvanta"]["new"])))


if __name__ == "__main__":
    main()
