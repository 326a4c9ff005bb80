#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures the whole program as a user sees it, from outside the process, beside the programs a
user would pick instead, at the installed fonts and with FAMILIES generated families added, and
prints the tables of bench/README.md.

usage: window.py BUILD WORKDIR FAMILIES RUNS
  BUILD    the benchmark build (build-bench/)
  BENCH_BEFORE=OTHER_BUILD in the environment adds an older build's program to every run.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))

# The font list in the window (design twips / 15) and two of its rows; clicks every 50 ms in the
# first second, while the engine starts, then less often.
LIST_AREA = "8,32,217,670"
ROW_A = "60,42"
ROW_B = "60,62"
# The size field, the view (where the page's changes are watched; a caret blinks in the field),
# the sizes typed in turn: new, used (the window's first size, at which the fonts were ticked).
SIZE_FIELD = "600,34"
VIEW_AREA = "232,128,705,577"
USED_SIZE = 30
SIZES = [47, USED_SIZE, 53, USED_SIZE]
CLICK_OFFSETS = ",".join([str(ms) for ms in range(50, 1001, 50)] + ["1250", "1500", "2000", "3000", "4000", "6000"])

# Text that every font draws in part only: the page and the preview need fallback fonts.
MIXED = "あいうえおABC漢字ΩЖ"
FALLBACK_PAGE = """<html><body>
<p style="font-family:'DejaVu Sans'">%(t)s</p><p style="font-family:'Bench Family Baaa'">%(t)s</p>
<p style="font-family:serif">%(t)s</p><p style="font-family:sans-serif">%(t)s</p>
<p style="font-family:monospace">%(t)s</p><p style="font-family:cursive">%(t)s</p>
<p style="font-family:fantasy">%(t)s</p><p>%(t)s</p>
</body></html>
""" % {"t": MIXED}

# The same families at several sizes: the engine asks for each family again at each size.
SIZED_PAGE = "<html><body>\n%s</body></html>\n" % "".join(
    '<p style="font-family:%s;font-size:%dpt">%s</p>\n' % (family, size, MIXED)
    for size in (9, 15, 27) for family in ("'DejaVu Sans'", "'Bench Family Baaa'", "serif", "sans-serif", "monospace",
                                           "'IPAGothic'"))


def parse(out):
    values = {}
    for line in out.split():
        if "=" in line:
            key, value = line.split("=", 1)
            values[key] = float(value)
    return values


def fresh_env(base, root):
    """A home of its own for each run: no program finds what an earlier run left."""
    home = os.path.join(root, "home")
    runtime = os.path.join(root, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    return dict(base, HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local/share"),
                NO_AT_BRIDGE="1", DBUS_SESSION_BUS_ADDRESS="disabled:", LC_ALL="C.UTF-8")


UNFENCED = "Glyvanta, GLYVANTA_NO_INTERPOSE=1"


class Bench:
    def __init__(self, build, work, before):
        self.build, self.work, self.before = build, work, before
        # BENCH_SKIP="bare view,Glyvanta without the cut": programs left out (at 20,000 families
        # each start of a program without the cut spends minutes in Qt's fallback search).
        self.skipped = [label for label in os.environ.get("BENCH_SKIP", "").split(",") if label]
        self.watch = os.path.join(build, "bench", "bench_watch")
        self.page = os.path.join(work, "bare.html")
        with open(self.page, "w", encoding="utf-8") as f:
            f.write(FALLBACK_PAGE)

    def programs(self):
        """(label, how to start it in a run folder) for every program in the runs."""
        def copy(binary):
            def start(root):
                folder = os.path.join(root, "program")
                os.makedirs(folder)
                shutil.copy(binary, os.path.join(folder, "glyvanta"))
                return [os.path.join(folder, "glyvanta")]
            return start
        # The program itself with every interposer switched off by the environment.
        unfenced = copy(os.path.join(self.build, "app", "glyvanta"))
        unfenced.env = {"GLYVANTA_NO_INTERPOSE": "1"}
        progs = [("Glyvanta", copy(os.path.join(self.build, "app", "glyvanta"))),
                 (UNFENCED, unfenced),
                 ("Glyvanta without the cut", copy(os.path.join(self.build, "bench", "glyvanta_uncut"))),
                 ("Glyvanta without kept matches", copy(os.path.join(self.build, "bench", "glyvanta_unkept"))),
                 ("Glyvanta without asking ahead", copy(os.path.join(self.build, "bench", "glyvanta_unasked")))]
        if self.before:
            progs.append(("Glyvanta before", copy(os.path.join(self.before, "app", "glyvanta"))))
        progs.append(("bare view", lambda root: [os.path.join(self.build, "bench", "bench_window_plain"),
                                                 "bare-show", self.page, "0"]))
        if shutil.which("gnome-font-viewer"):
            progs.append(("GNOME Fonts", lambda root: ["gnome-font-viewer"]))
        return [p for p in progs if p[0] not in self.skipped]

    def watch_run(self, args, start, env, prepare=None, keep_page=None):
        root = tempfile.mkdtemp(dir=self.work)
        try:
            run_env = dict(fresh_env(env, root), **getattr(start, "env", {}))
            command = start(root)
            if prepare:
                prepare(os.path.dirname(command[0]))
            out = subprocess.run([self.watch] + args + ["--"] + command, env=run_env, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, timeout=900, text=True)
            if out.returncode != 0:
                raise RuntimeError("%s %s failed" % (command[0], args))
            if keep_page:
                shutil.copy(os.path.join(os.path.dirname(command[0]), "url.html"), keep_page)
            return parse(out.stdout)
        finally:
            shutil.rmtree(root, ignore_errors=True)

    def in_process(self, binary, mode, number, env, extra=None):
        root = tempfile.mkdtemp(dir=self.work)
        try:
            run_env = dict(fresh_env(env, root), **(extra or {}))
            app_dir = os.path.join(root, "program")
            os.makedirs(app_dir)
            path = self.page if mode.startswith("bare") else app_dir
            if mode == "bare-reload":
                path = os.path.join(self.work, "tick-page.html")
            out = subprocess.run([self.watch, "run", "--", binary, mode, path, str(number)], env=run_env,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=600, text=True)
            if out.returncode != 0:
                raise RuntimeError("%s %s failed" % (binary, mode))
            if mode == "app-tick":  # the 200-font page, for the bare view to reload
                shutil.copy(os.path.join(app_dir, "url.html"), os.path.join(self.work, "tick-page.html"))
            return parse(out.stdout)
        finally:
            shutil.rmtree(root, ignore_errors=True)

    def page_speed(self, env, runs, ticks):
        """The programs' own builds: a new size and a used size after ticks (by the keyboard), then
        a start with the page those ticks left (the page a user finds at start)."""
        progs = [p for p in self.programs() if p[0] in ("Glyvanta", "Glyvanta without kept matches",
                                                         "Glyvanta before", UNFENCED)]
        page = os.path.join(self.work, "full-page.html")
        resized = {label: [] for label, _ in progs}
        started = {label: [] for label, _ in progs}
        for run in range(runs):
            turn = progs[run % len(progs):] + progs[:run % len(progs)]
            for label, start in turn:
                result = self.watch_run(["resize", ROW_A, str(ticks), SIZE_FIELD, ",".join(map(str, SIZES)),
                                         VIEW_AREA], start, env, keep_page=page if label == "Glyvanta" else None)
                resized[label].append(result)
        def prepare(folder):
            shutil.copy(page, os.path.join(folder, "url.html"))
        for run in range(runs):
            turn = progs[run % len(progs):] + progs[:run % len(progs)]
            for label, start in turn:
                started[label].append(self.watch_run(["settle"], start, env, prepare))
        rows = {}
        for label, _ in progs:
            new = [r["resize_%d_ms" % i] for r in resized[label] for i, size in enumerate(SIZES) if size != USED_SIZE]
            used = [r["resize_%d_ms" % i] for r in resized[label] for i, size in enumerate(SIZES) if size == USED_SIZE]
            rows[label] = {"new": statistics.median(new), "new_max": max(new), "used": statistics.median(used),
                           "used_max": max(used),
                           "start_mapped": statistics.median(r["mapped_s"] for r in started[label]),
                           "start_settled": statistics.median(r["settled_s"] for r in started[label]),
                           "start_pss": statistics.median(r["peak_pss_mib"] for r in started[label])}
        return rows

    def measure(self, env, runs):
        progs = self.programs()
        settle = {label: [] for label, _ in progs}
        clicks = {label: [] for label, _ in progs if label.startswith("Glyvanta")}
        for _, start in progs:  # unmeasured: Mesa's shader cache filled, as after a user's first start
            self.watch_run(["settle"], start, env)
        for run in range(runs):  # alternated, and each run in another order, so that all see the same machine
            turn = progs[run % len(progs):] + progs[:run % len(progs)]
            for label, start in turn:
                settle[label].append(self.watch_run(["settle"], start, env))
            for label, start in turn:
                if label in clicks:
                    result = self.watch_run(["clicks", LIST_AREA, ROW_A, ROW_B, CLICK_OFFSETS], start, env)
                    clicks[label].append(max(v for k, v in result.items() if k.endswith("_ms") and "_at_" not in k)
                                         if all(v >= 0 for k, v in result.items()) else float("inf"))
        rows = {}
        for label, _ in progs:
            med = lambda key: statistics.median(r[key] for r in settle[label])
            rows[label] = {"mapped": med("mapped_s"), "settled": med("settled_s"), "rss": med("peak_rss_mib"),
                           "pss": med("peak_pss_mib"),
                           "click": max(clicks[label]) if label in clicks else None,
                           "click_median": statistics.median(clicks[label]) if label in clicks else None}

        ticks = {}
        tick_runs = max(1, runs // 2)
        plain = os.path.join(self.build, "bench", "bench_window_plain")
        tickers = [("Glyvanta", os.path.join(self.build, "bench", "bench_window"), "app-tick")]
        if self.before:
            tickers.append(("Glyvanta before", os.path.join(self.before, "bench", "bench_window"), "app-tick"))
        if "bare view" not in self.skipped:
            tickers.append(("bare view", plain, "bare-reload"))
        for _ in range(tick_runs):
            for label, binary, mode in tickers:
                ticks.setdefault(label, []).append(self.in_process(binary, mode, 15, env))
        for label, results in ticks.items():
            rows[label]["tick"] = statistics.median(r["tick_to_page_ms"] for r in results)
            rows[label]["tick_rss"] = statistics.median(r["peak_rss_mib"] for r in results)
            rows[label]["tick_pss"] = statistics.median(r["peak_pss_mib"] for r in results)

        previews = [("Glyvanta", os.path.join(self.build, "bench", "bench_window"), None)]
        if "Glyvanta without the cut" not in self.skipped:
            previews.append(("Glyvanta without the cut", plain, None))
        if UNFENCED not in self.skipped:
            previews.append((UNFENCED, os.path.join(self.build, "bench", "bench_window"), {"GLYVANTA_NO_INTERPOSE": "1"}))
        if self.before:
            previews.append(("Glyvanta before", os.path.join(self.before, "bench", "bench_window"), None))
        for label, binary, extra in previews:
            result = self.in_process(binary, "app-preview", 9, env, extra)
            rows[label]["preview_covered"] = result.get("preview_covered_ms")
            rows[label]["preview_fallback"] = result.get("preview_fallback_ms")
        return rows

    def same_screen(self, env):
        """The program with and without the cut, on a page and a preview that need fallback fonts:
        the number of pixels that differ between their windows."""
        def prepare(folder):
            with open(os.path.join(folder, "url.html"), "w", encoding="utf-8") as f:
                f.write(FALLBACK_PAGE)
            with open(os.path.join(folder, "set.ini"), "w", encoding="utf-8") as f:
                f.write("[TEXT]\nkey1=%s\n" % MIXED)
        progs = [p for p in self.programs() if p[0] in ("Glyvanta", "Glyvanta without the cut")]
        return self.differing(env, progs, prepare) if len(progs) == 2 else "-"

    def differing(self, env, progs, prepare):
        shots = []
        for label, start in progs:
            shot = os.path.join(self.work, "%s.ppm" % label.replace(" ", "-"))
            self.watch_run(["settle", ROW_B, shot], start, env, prepare)
            shots.append(shot)
        out = subprocess.run(["compare", "-metric", "AE", shots[0], shots[1], "null:"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        return out.stderr.strip().split()[0]

    def same_sized_screen(self, env):
        """The program with and without kept matches, on a page of families at several sizes
        with generic families and missing characters: each named family's first size matched among
        its family's fonts, the later sizes answered from what the first kept."""
        def prepare(folder):
            with open(os.path.join(folder, "url.html"), "w", encoding="utf-8") as f:
                f.write(SIZED_PAGE)
            with open(os.path.join(folder, "set.ini"), "w", encoding="utf-8") as f:
                f.write("[TEXT]\nkey1=%s\n" % MIXED)
        progs = [p for p in self.programs() if p[0] in ("Glyvanta", "Glyvanta without kept matches")]
        return self.differing(env, progs, prepare)


    def same_unfenced_screen(self, env):
        """The program with its interposers and with GLYVANTA_NO_INTERPOSE=1, on the page of
        fallbacks and on the page of sizes: the pixels that differ between their windows."""
        progs = [p for p in self.programs() if p[0] in ("Glyvanta", UNFENCED)]
        if len(progs) != 2:
            return "-"
        found = []
        for page in (FALLBACK_PAGE, SIZED_PAGE):
            def prepare(folder, page=page):
                with open(os.path.join(folder, "url.html"), "w", encoding="utf-8") as f:
                    f.write(page)
                with open(os.path.join(folder, "set.ini"), "w", encoding="utf-8") as f:
                    f.write("[TEXT]\nkey1=%s\n" % MIXED)
            found.append(self.differing(env, progs, prepare))
        return " / ".join(found)

    def same_start_screen(self, env):
        """The program with and without Qt's questions asked ahead at start, on the page of fallbacks
        and on the page of sizes: the pixels that differ between their windows, for each page."""
        progs = [p for p in self.programs() if p[0] in ("Glyvanta", "Glyvanta without asking ahead")]
        if len(progs) != 2:
            return "-"
        found = []
        for page in (FALLBACK_PAGE, SIZED_PAGE):
            def prepare(folder, page=page):
                with open(os.path.join(folder, "url.html"), "w", encoding="utf-8") as f:
                    f.write(page)
                with open(os.path.join(folder, "set.ini"), "w", encoding="utf-8") as f:
                    f.write("[TEXT]\nkey1=%s\n" % MIXED)
            found.append(self.differing(env, progs, prepare))
        return " / ".join(found)


def count_families(env):
    out = subprocess.run(["fc-list", ":outline=true", "family"], env=env, stdout=subprocess.PIPE, text=True).stdout
    return len({line.split(",")[0] for line in out.splitlines() if line})


def main():
    build, work, families, runs = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    before = os.environ.get("BENCH_BEFORE")
    bench = Bench(build, work, before)
    env = dict(os.environ)
    env.pop("FONTCONFIG_FILE", None)
    # Each run has a home of its own, but Mesa's shader cache lasts the series, as it lasts on a
    # user's machine (Mesa keeps it under the password file's home unless told otherwise).
    env["MESA_SHADER_CACHE_DIR"] = os.path.join(work, "mesa-shader-cache")

    generated = os.path.join(build, "generated-fonts")
    subprocess.run([sys.executable, os.path.join(here, "make_fonts.py"), generated, str(families)], check=True)
    many = dict(env, FONTCONFIG_FILE=os.path.join(generated, "fonts.conf"))
    subprocess.run(["fc-cache"], env=many, check=True)

    sets = [("installed", env), ("+%d generated" % families, many)]
    # A designer's library: N / 4 families of four faces, a row each.
    face_rows = int(os.environ.get("BENCH_FACE_ROWS", "20000"))
    if face_rows > 0:
        faces = os.path.join(build, "generated-faces-%d" % (face_rows // 4))
        subprocess.run([sys.executable, os.path.join(here, "make_fonts.py"), faces, str(face_rows // 4),
                        "--faces"], check=True)
        with_faces = dict(env, FONTCONFIG_FILE=os.path.join(faces, "fonts.conf"))
        subprocess.run(["fc-cache"], env=with_faces, check=True)
        sets.append(("+%d face rows" % face_rows, with_faces))
    results = []
    speeds = []
    asked_screens = []
    for name, set_env in sets:
        count = count_families(set_env)
        speeds.append((name, count, bench.page_speed(set_env, runs, min(200, count)), bench.same_sized_screen(set_env)))
        asked_screens.append((name, bench.same_start_screen(set_env), bench.same_unfenced_screen(set_env)))
        if os.environ.get("BENCH_PAGE_ONLY"):
            continue
        results.append((name, count, bench.measure(set_env, runs), bench.same_screen(set_env)))

    print()
    print("A full page (200 fonts ticked by the keyboard, all of them at the installed fonts), from outside: "
          "F5 after a size typed, until the view's last change (new sizes %s, the used size %d; median and "
          "slowest of %d runs), and a start with the page those ticks left:" % (
              [size for size in SIZES if size != USED_SIZE], USED_SIZE, runs))
    print()
    print("| fonts | families | program | new size (ms) | slowest | used size (ms) | slowest | new / used "
          "| start: window mapped (s) | page on screen (s) | peak PSS (MiB) |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for name, count, rows, _ in speeds:
        for label, r in rows.items():
            print("| %s | %d | %s | %.0f | %.0f | %.0f | %.0f | %.2f | %.3f | %.3f | %.0f |" % (
                name, count, label, r["new"], r["new_max"], r["used"], r["used_max"], r["new"] / r["used"],
                r["start_mapped"], r["start_settled"], r["start_pss"]))
    print()
    for name, _, _, differing in speeds:
        print("Pixels that differ between the windows with and without kept matches, %s: %s" % (name, differing))
    for name, asked, unfenced in asked_screens:
        print("Pixels that differ between the windows with and without Qt's questions asked ahead (page of "
              "fallbacks / page of sizes), %s: %s" % (name, asked))
        print("Pixels that differ between the windows with the interposers and with GLYVANTA_NO_INTERPOSE=1 "
              "(page of fallbacks / page of sizes), %s: %s" % (name, unfenced))
    if not results:
        return

    base = results[0][2]
    print()
    print("Seen from outside (medians of %d runs; clicks: the slowest answer of a run, its median over "
          "the runs and the slowest of all runs):" % runs)
    print()
    print("| fonts | families | program | window mapped (s) | page on screen (s) | × installed | × GNOME Fonts "
          "| peak RSS (MiB) | peak PSS (MiB) | slowest click answer, median (ms) | slowest of all (ms) |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for name, count, rows, _ in results:
        gnome = rows.get("GNOME Fonts", {}).get("settled")
        for label, r in rows.items():
            print("| %s | %d | %s | %.3f | %.3f | %.2f | %s | %.0f | %.0f | %s | %s |" % (
                name, count, label, r["mapped"], r["settled"], r["settled"] / base[label]["settled"],
                "%.2f" % (r["settled"] / gnome) if gnome else "-", r["rss"], r["pss"],
                "%.0f" % r["click_median"] if r["click_median"] is not None else "-",
                "%.0f" % r["click"] if r["click"] is not None else "-"))
    print()
    print("In the process (medians): 200 fonts ticked, a tick until the page has reloaded, with the "
          "peak memory of the tick session; a click on a font until the preview has repainted:")
    print()
    print("| fonts | program | tick to page (ms) | × bare reload | tick session peak RSS (MiB) | PSS (MiB) "
          "| preview, font has the glyphs (ms) | preview, fallbacks needed (ms) |")
    print("|---|---|---|---|---|---|---|---|")
    for name, count, rows, _ in results:
        bare = rows.get("bare view", {}).get("tick")
        for label, r in rows.items():
            if "tick" not in r and "preview_fallback" not in r:
                continue
            fmt = lambda key, f="%.1f": f % r[key] if r.get(key) is not None else "-"
            print("| %s | %s | %s | %s | %s | %s | %s | %s |" % (
                name, label, fmt("tick"), "%.2f" % (r["tick"] / bare) if "tick" in r and bare else "-",
                fmt("tick_rss", "%.0f"), fmt("tick_pss", "%.0f"), fmt("preview_covered"), fmt("preview_fallback")))
    print()
    for name, _, _, differing in results:
        print("Pixels that differ between the windows with and without the cut, %s: %s" % (name, differing))


if __name__ == "__main__":
    main()
