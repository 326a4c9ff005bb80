#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Saved comparisons and proof sheets: a set of 200 opened at the installed fonts and at the
# library of face rows, proofs of 20 and 200 fonts, and the peak memory of `glyvanta --proof`.
# usage: bash bench/sets.sh BUILD_BENCH_DIR   (after bench/run.sh or a build of the bench preset)
set -euo pipefail
build=$(realpath "${1:-build-bench}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The recent sets' list of the runs is theirs, not the user's.
export XDG_DATA_HOME="$work/data"
faces="$build/generated-faces"
if [ ! -f "$faces/fonts.conf" ]; then
    /usr/bin/python3 "$(dirname "$(realpath "$0")")/make_fonts.py" "$faces" 6667 --faces >/dev/null
fi
echo "A set of 200 fonts opened, at the installed fonts:"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_sets" open "$work"
echo "... and with the library of face rows:"
FONTCONFIG_FILE="$faces/fonts.conf" QT_QPA_PLATFORM=offscreen "$build/bench/bench_sets" open "$work"
echo "Proof sheets of the installed faces:"
for count in 20 200; do
    "$build/bench/bench_sets" proof "$count" "$work"
done
echo "Peak resident memory of glyvanta --proof (KiB), three runs each:"
for count in 20 200; do
    for _ in 1 2 3; do
        /usr/bin/time -f "%M" "$build/app/glyvanta" --proof "$work/proof-$count.glyvanta" -o "$work/out.pdf" 2>&1 \
            | tail -n 1 | sed "s/^/  $count fonts: /"
    done
done
