#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks and prints their tables: the core with Google Benchmark, then the whole
# program seen from outside beside GNOME Fonts and a bare HTML view, at the installed fonts of a
# Japanese desktop and with FAMILIES generated families added.
# usage: bash bench/run.sh [FAMILIES] [RUNS]
#   BENCH_FACE_ROWS=N (default 20000, 0: none) adds a library of N / 4 families of four faces (a row a face).
#   Then a full page of faces (bench/fullpage.py): at the installed fonts, with 20,000 families of one
#   face and with 20,000 face rows, beside a bare view and GNOME Fonts; BENCH_FACES_ONLY=1 runs only that.
#   BENCH_BEFORE=DIR adds the program of another build folder (built with -DGLYVANTA_BENCH=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

families=${1:-5000}
runs=${2:-5}
install_packages "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
build_preset bench
start_xvfb

work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
echo "A full page of faces at 20,000 face rows beside 20,000 families of one face, from outside:"
/usr/bin/python3 bench/fullpage.py "$PWD/build-bench" "$work" "${BENCH_PAGE_RUNS:-6}"
[ -n "${BENCH_FACES_ONLY:-}" ] && exit 0
QT_QPA_PLATFORM=offscreen build-bench/bench/bench_core
/usr/bin/python3 bench/window.py "$PWD/build-bench" "$work" "$families" "$runs"
echo
echo "Memory and the window's map, from outside, beside GNOME Fonts:"
/usr/bin/python3 bench/memory.py "$PWD/build-bench" "$work" "$families" "${BENCH_FACE_ROWS:-20000}" "$runs"
echo
echo "The font list from outside: a keystroke in the filter, PageDown from the first row to the last:"
/usr/bin/python3 bench/listkeys.py "$PWD/build-bench" "$work" "$runs"
echo
echo "Listing the families with the generated fonts installed too:"
FONTCONFIG_FILE="$PWD/build-bench/generated-fonts/fonts.conf" QT_QPA_PLATFORM=offscreen \
    build-bench/bench/bench_core --benchmark_filter=ListInstalledFamilies
echo
echo "Marks and search over the installed and generated families:"
FONTCONFIG_FILE="$PWD/build-bench/generated-fonts/fonts.conf" QT_QPA_PLATFORM=offscreen build-bench/bench/bench_finding
echo
echo "Coverage of the Japanese character sets, at the installed fonts and with the generated ones:"
build-bench/bench/bench_coverage
FONTCONFIG_FILE="$PWD/build-bench/generated-fonts/fonts.conf" build-bench/bench/bench_coverage --benchmark_filter=AllFaces
if [ "${BENCH_FACE_ROWS:-20000}" != 0 ]; then
    echo
    echo "Marks and search over the installed fonts and the library of faces:"
    FONTCONFIG_FILE="$PWD/build-bench/generated-faces/fonts.conf" QT_QPA_PLATFORM=offscreen build-bench/bench/bench_finding
fi
echo
echo "A long session of ticks (resident memory of the window's process):"
build-bench/bench/bench_session 10000
echo
echo "Switching a page option on a 200-font page, beside a tick (median of 15 each):"
options_home=$(mktemp -d)
XDG_CONFIG_HOME="$options_home" QT_QPA_PLATFORM=xcb build-bench/bench/bench_window app-option "$work" 15
rm -rf "$options_home"
/usr/bin/python3 bench/options.py "$PWD/build-bench" "$work" 10
echo
echo "The measures of a face (--metrics): one face, every installed face, and the library of faces:"
build-bench/bench/bench_metrics
/usr/bin/python3 bench/make_fonts.py "$PWD/build-bench/metrics-faces" 5000 --faces
FONTCONFIG_FILE="$PWD/build-bench/metrics-faces/fonts.conf" build-bench/bench/bench_metrics --benchmark_filter=AllFaces
echo
echo "The window 文字を比べる with 20 Japanese faces and 16 characters:"
QT_QPA_PLATFORM=offscreen build-bench/bench/bench_glyphwindow
