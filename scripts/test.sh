#!/usr/bin/env bash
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

# The libraries without a window, under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitized() {
    local sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    build build-asan -DGLYVANTA_GUI=OFF -DBUILD_TESTING=ON -DGLYVANTA_STRICT_WARNINGS=ON "-DCMAKE_CXX_FLAGS=$sanitizers" &&
        LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" ctest --test-dir build-asan --output-on-failure
}

# A bounded run of each fuzz target.
fuzzed() {
    CC=clang CXX=clang++ build build-fuzz -DGLYVANTA_GUI=OFF -DBUILD_TESTING=OFF -DGLYVANTA_FUZZ=ON -DGLYVANTA_STRICT_WARNINGS=ON \
        "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" &&
        ctest --test-dir build-fuzz --output-on-failure
}

# Everything, the window and the whole program included.
whole() {
    build build -DBUILD_TESTING=ON -DGLYVANTA_STRICT_WARNINGS=ON && start_xvfb && ctest --test-dir build --output-on-failure
}

phase "libraries under the sanitizers" sanitized
phase "fuzzers" fuzzed
phase "whole program" whole

if [ "${#failed[@]}" -gt 0 ]; then
    echo "Failed:" >&2
    printf '  %s\n' "${failed[@]}" >&2
    exit 1
fi
echo "All phases passed."
