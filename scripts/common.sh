# SPDX-FileCopyrightText: 2026 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by run.sh and test.sh: what Glyvanta needs from Debian 12, and a build.

# Build and run: the compiler, Qt with its HTML view, fontconfig, Japanese fonts so that the
# interface shows no boxes, Qt's own texts in Japanese, HarfBuzz for the fonts' features;
# FreeType, python3 and Unicode's database (Unihan), from which the build makes the Japanese
# character sets, fontTools, which makes the page's box font at build time, the print
# system's library that takes a PDF, and cairo and Pango, which write the proof sheets.
RUN_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-webengine-dev qt6-svg-dev libfontconfig-dev
    qt6-qpa-plugins libqt6webenginecore6-bin libqt6svg6 libgl1-mesa-dri
    fontconfig fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core
    qt6-translations-l10n
    libfreetype-dev python3 unicode-data libharfbuzz-dev python3-fonttools libcups2-dev
    libcairo2-dev libpango1.0-dev
)
# Tests: a display of their own, a window manager and a way to press keys on it, fontTools for
# the tests' own fonts, clang for the fuzzers, the sanitizers' runtime, the checkers of the
# desktop files and the Debian package, poppler's tools that read the PDFs the window saves, the
# licence checker, and the Japanese fonts of a real desktop that the realfonts tests draw.
TEST_PACKAGES=(
    xvfb xauth xdotool openbox x11-utils python3 python3-fonttools python3-brotli
    clang libclang-rt-14-dev
    desktop-file-utils appstream dpkg-dev file lintian
    poppler-utils reuse clang-format
    fonts-mplus fonts-noto-cjk fonts-noto-cjk-extra fonts-komatuna fonts-sawarabi-gothic
    fonts-sawarabi-mincho fonts-motoya-l-maruberi fonts-ipafont fonts-vlgothic fonts-wqy-zenhei
    fonts-arphic-uming fonts-inter-variable fonts-ipaexfont fonts-unfonts-core
)
# Benchmarks: Google Benchmark, the X libraries of the screen watcher, ImageMagick to compare its
# pictures, the program a user would pick instead, and the fonts of a Japanese desktop.
BENCH_PACKAGES=(
    libbenchmark-dev libx11-dev libxtst-dev imagemagick python3-fonttools gnome-font-viewer
    fonts-noto-cjk fonts-noto-cjk-extra fonts-ipafont-gothic fonts-ipafont-mincho fonts-ipaexfont
    fonts-ipamj-mincho fonts-takao-gothic fonts-takao-mincho fonts-vlgothic fonts-mplus
    fonts-motoya-l-maruberi fonts-horai-umefont fonts-umeplus fonts-konatu
    fonts-kouzan-mouhitsu fonts-misaki fonts-sawarabi-gothic fonts-sawarabi-mincho fonts-hanazono
    fonts-komatuna
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Installs only what is missing, so a second run asks apt for nothing.
install_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
        as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
    fi
}

# A build kind of CMakePresets.json: program, test, asan, tsan, fuzz or bench, each in its own
# folder. JOBS=N builds with N jobs instead of one a core, on a shared machine.
build_preset() {
    local preset=$1
    shift
    cmake --preset "$preset" "$@" && cmake --build --preset "$preset" -j"${JOBS:-$(nproc)}"
}

# A display of the tests' own, on the first free number, gone when the script ends.
start_xvfb() {
    local number_file
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$number_file" ] && break
        sleep 0.1
    done
    [ -s "$number_file" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(head -n 1 "$number_file")"
    rm -f "$number_file"
    trap stop_xvfb EXIT
}

stop_xvfb() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
}
