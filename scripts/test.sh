#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Glyvanta and runs every test. Window tests get a display of
# their own; the rest run on Qt's offscreen platform. Every phase runs even when an earlier one
# failed; the failures are listed at the end, and the exit code is non-zero if there was one.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

install_packages "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" || exit 1

failed=()
phase() {
    local name=$1
    shift
    echo "=== $name"
    if ! "$@"; then
        echo "=== $name: failed" >&2
        failed+=("$name")
    fi
}

# The libraries without a window, under AddressSanitizer and UndefinedBehaviorSanitizer; leaks
# of fontconfig's caches aside (tests/lsan.supp), every leak fails.
sanitized() {
    build_preset asan && ctest --preset asan -j"$(nproc)"
}

# The same libraries and the interposers' threads under ThreadSanitizer; every report fails
# (tests/tsan.supp says why each suppression is there). A forked child may start threads
# (die_after_fork=0): QProcess forks from a process with threads and execs at once.
threads() {
    build_preset tsan && ctest --preset tsan -j"$(nproc)"
}

# A bounded run of each fuzz target, side by side.
fuzzed() {
    build_preset fuzz && ctest --preset fuzz -j2
}

# Everything, the window and the whole program included. The tests that need the display take
# it in turn (RESOURCE_LOCK); the others run beside them.
whole() {
    build_preset test && start_xvfb && ctest --preset test -j"$(nproc)" -LE realfonts --output-on-failure
}

# The program's answers for the Japanese fonts Debian ships (TEST_PACKAGES): each face drawn as
# itself, the rows of --list. A font that is not installed is skipped with a word.
realfonts() {
    { [ -n "${XVFB_PID:-}" ] || start_xvfb; } && ctest --preset test -L realfonts --output-on-failure
}

# Every file says under which licence it stands (REUSE).
licensed() {
    reuse lint
}

# Every C++ file in the tree's style (.clang-format).
formatted() {
    find . \( -path './build*' -o -path ./.git \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 \
        | xargs -0 clang-format --dry-run --Werror
}

phase "licences" licensed
phase "formatting" formatted
phase "libraries under the sanitizers" sanitized
phase "libraries under ThreadSanitizer" threads
phase "fuzzers" fuzzed
phase "whole program" whole
phase "real Japanese fonts" realfonts

if [ "${#failed[@]}" -gt 0 ]; then
    echo "Failed:" >&2
    printf '  %s\n' "${failed[@]}" >&2
    exit 1
fi
echo "All phases passed."
