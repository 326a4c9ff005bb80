#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Glyvanta and starts it. The two files are kept beside the
# program, in build/app.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

install_packages "${RUN_PACKAGES[@]}"
build_preset program
exec build/app/glyvanta
