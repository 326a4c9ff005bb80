#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
# An opened font file replaced on disk: the time from its rename over the old file until the page
# of 20 ticked fonts opened from files changes, seen from outside (bench_watch replace).
# usage: bash bench/watchfile.sh BUILD_BENCH_DIR [RUNS]   (on a display: DISPLAY set)
set -euo pipefail
build=$(realpath "${1:-build-bench}")
runs=${2:-10}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Twenty families opened from files and a second version of the first, whose square is wider;
# one installed family, named to come after them in the list.
/usr/bin/python3 - "$work/families.json" <<'PY'
import json, sys
families = [{"family": "Zz Installed", "coverage": ["latin", "kana"]}]
for i in range(20):
    families.append({"family": "Watch Bench %s" % chr(ord("A") + i), "coverage": ["latin", "kana"],
                     "installed": False})
families.append({"family": "Watch Bench A", "coverage": ["latin", "kana"], "installed": False,
                 "version": "2"})
json.dump(families, open(sys.argv[1], "w"))
PY
/usr/bin/python3 "$here/../tests/make_fixture_fonts.py" "$work/fonts" "$work/families.json"
files=("$work/fonts/files/fixture0"{01..20}"-0.ttf")
cp "${files[0]}" "$work/opened.ttf"
files[0]="$work/opened.ttf"
mkdir -p "$work/program" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
cp "$build/app/glyvanta" "$work/program/glyvanta"
# The window's places as bench/window.py gives them: the first row, the view.
HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config" \
XDG_CACHE_HOME="$work/home/.cache" XDG_DATA_HOME="$work/home/.local/share" NO_AT_BRIDGE=1 \
DBUS_SESSION_BUS_ADDRESS=disabled: LC_ALL=C.UTF-8 FONTCONFIG_FILE="$work/fonts/fonts.conf" \
    "$build/bench/bench_watch" replace 60,42 20 232,128,705,577 "$work/opened.ttf" \
    "$work/fonts/files/fixture021-0.ttf" "$runs" -- "$work/program/glyvanta" "${files[@]}" \
    | tee "$work/out.txt"
/usr/bin/python3 - "$work/out.txt" <<'PY'
import statistics, sys
values = dict(line.strip().split("=", 1) for line in open(sys.argv[1]) if "=" in line)
changed = [float(v) for k, v in values.items() if k.startswith("replace_") and not k.endswith("done_ms")]
done = [float(v) for k, v in values.items() if k.endswith("_done_ms")]
print("replaced to page changed: median %.0f ms, slowest %.0f ms; to page still: median %.0f ms, slowest %.0f ms (%d runs)"
      % (statistics.median(changed), max(changed), statistics.median(done), max(done), len(changed)))
PY
