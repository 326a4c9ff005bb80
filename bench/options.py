#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times from outside, on the X display, how long Ctrl+T (縦書き on, then off) takes to redraw a
200-font page: the program is started on the page a last run left (200 of the installed
families, cycled, at 30 pt), and bench_watch presses the keys and watches the view.

usage: options.py BUILD WORKDIR PRESSES
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

# The view in the window (design twips / 15), short of its scroll bars.
VIEW_AREA = "232,128,680,560"


def families():
    out = subprocess.run(["fc-list", ":outline=true", "family"], stdout=subprocess.PIPE, text=True, check=True)
    return sorted({line.split(",")[0] for line in out.stdout.splitlines() if line.strip()})


def page(names, size="30", sample="あいうえおABC"):
    lines = []
    for slot in range(1, 201):
        name = names[(slot - 1) % len(names)]
        lines.append("<SPAN STYLE=' FONT-SIZE : 10PT ; '>%d\u3000%s</SPAN><br>\r\n" % (slot, name))
        lines.append("<SPAN STYLE=' FONT-SIZE : %sPT ; '><font face='%s'>%s</font></SPAN><br>\r\n"
                     % (size, name, sample))
    return "".join(lines) + "\r\n"


def main():
    build, work, presses = sys.argv[1], sys.argv[2], int(sys.argv[3])
    root = tempfile.mkdtemp(dir=work)
    try:
        program = os.path.join(root, "program", "glyvanta")
        os.makedirs(os.path.dirname(program))
        shutil.copy(os.path.join(build, "app", "glyvanta"), program)
        # Only names in plain words: the face attribute takes them as they are.
        names = [n for n in families() if all(c.isalnum() or c == " " for c in n)]
        with open(os.path.join(os.path.dirname(program), "url.html"), "w", encoding="utf-8", newline="") as f:
            f.write(page(names))
        home = os.path.join(root, "home")
        os.makedirs(home)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), LC_ALL="C.UTF-8",
                   NO_AT_BRIDGE="1", DBUS_SESSION_BUS_ADDRESS="disabled:", QT_QPA_PLATFORM="xcb")
        out = subprocess.run([os.path.join(build, "bench", "bench_watch"), "keys", VIEW_AREA, str(presses), "--",
                              program], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             timeout=600, text=True, check=True)
        values = {}
        for line in out.stdout.split():
            key, value = line.split("=", 1)
            values[key] = float(value)
        first = [values["key_%d_ms" % i] for i in range(presses)]
        done = [values["key_%d_done_ms" % i] for i in range(presses)]
        print("Ctrl+T on a 200-font page, %d presses: first change of the view %.1f ms (median), "
              "last change %.1f ms (median), %.1f ms (slowest)"
              % (presses, statistics.median(first), statistics.median(done), max(done)))
        if min(first) < 0:
            print("  (a press that changed nothing: %s)" % first)
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
