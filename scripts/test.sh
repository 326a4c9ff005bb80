#!/usr/bin/env bash
# Installs what is missing, builds Glyvanta and runs every test. Window tests get a display of
# their own; the rest run on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

install_packages "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build build -DBUILD_TESTING=ON
start_xvfb
ctest --test-dir build --output-on-failure
