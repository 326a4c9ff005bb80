#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Variable fonts seen from outside, on the display of $DISPLAY (no window manager): the longest
# the window goes without answering a ping while it starts with a folder of 1,000 variable fonts
# of nine instances each opened, beside a start without it and a start with the same fonts
# installed (9,000 rows), and the time from a key on the axes window's weight slider until the
# page of 20 of those fonts has changed.
# usage: bash bench/variable.sh BUILD_BENCH_DIR [RUNS]   (after bench/run.sh or a build of the bench preset)
set -euo pipefail
build=$(realpath "${1:-build-bench}")
runs=${2:-5}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
watch="$build/bench/bench_watch"
program="$build/app/glyvanta"
/usr/bin/python3 "$here/make_fonts.py" "$work/many" 1000 --variable --alone >/dev/null
/usr/bin/python3 "$here/make_fonts.py" "$work/page" 20 --variable --alone >/dev/null
# The same 1,000 fonts installed beside the system's.
sed 's|<dir>|<include ignore_missing="yes">/etc/fonts/fonts.conf</include>\n  <dir>|' "$work/many/fonts.conf" >"$work/many/system.conf"
FONTCONFIG_FILE="$work/many/system.conf" fc-cache
FONTCONFIG_FILE="$work/page/fonts.conf" fc-cache
# A set of the 20 fonts' Thin instances: the page the slider moves.
/usr/bin/python3 - "$work/page/page.glyvanta" <<'PY'
import json, sys
def letters(number):
    word = ""
    for _ in range(4):
        word = chr(ord("a") + number % 26) + word
        number //= 26
    return word.capitalize()
fonts = [{"row": "Bench Variable %s Thin" % letters(i)} for i in range(20)]
json.dump({"glyvanta-set": 1, "name": "axes", "sample": "AAAA", "size": "30", "fonts": fonts}, open(sys.argv[1], "w"))
PY
fresh() {
    rm -rf "$work/home"
    mkdir -p "$work/home"
}
for _ in $(seq "$runs"); do
    fresh
    echo "folder: $(HOME="$work/home" "$watch" ping 6 -- "$program" "$work/many/fonts" 2>/dev/null | tr '\n' ' ')"
    fresh
    echo "plain: $(HOME="$work/home" "$watch" ping 6 -- "$program" 2>/dev/null | tr '\n' ' ')"
    fresh
    echo "installed: $(HOME="$work/home" FONTCONFIG_FILE="$work/many/system.conf" "$watch" ping 6 -- "$program" 2>/dev/null | tr '\n' ' ')"
    fresh
    # The list's first row, the page.
    echo "slider: $(HOME="$work/home" FONTCONFIG_FILE="$work/page/fonts.conf" "$watch" axes 60,42 232,128,705,577 10 -- \
        "$program" "$work/page/page.glyvanta" 2>/dev/null | tr '\n' ' ')"
done
