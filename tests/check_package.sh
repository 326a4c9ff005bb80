#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build folder and checks what it holds and asks for, and that
# lintian finds no error in it.
# usage: check_package.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
app_id=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/*.deb)
fields=$(dpkg-deb -f "$deb" Package Version Depends Recommends Section)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
status=0
expect() {
    if ! grep -q -- "$2" <<<"$1"; then
        echo "missing from the package: $2"
        status=1
    fi
}
expect "$fields" "^Package: glyvanta$"
expect "$fields" "libqt6webenginewidgets6"   # found by dpkg-shlibdeps in the binary
expect "$fields" "libfontconfig1"
expect "$fields" "libqt6webenginecore6-bin"
expect "$fields" "^Recommends: .*fonts-ipafont"
expect "$fields" "^Recommends: .*fcitx5-frontend-qt6 | ibus"
expect "$contents" "^./usr/bin/glyvanta$"
expect "$contents" "^./usr/share/applications/$app_id.desktop$"
expect "$contents" "^./usr/share/metainfo/$app_id.metainfo.xml$"
expect "$contents" "^./usr/share/mime/packages/$app_id-set.xml$"
expect "$contents" "^./usr/share/icons/hicolor/48x48/apps/$app_id.png$"
expect "$contents" "^./usr/share/icons/hicolor/scalable/apps/$app_id.svg$"
expect "$contents" "^./usr/share/doc/glyvanta/copyright$"
expect "$contents" "^./usr/share/doc/glyvanta/changelog.gz$"
expect "$contents" "^./usr/share/man/man1/glyvanta.1.gz$"

# The changelog's newest entry is this version.
dpkg-deb -x "$deb" "$out/root"
version=$(dpkg-deb -f "$deb" Version)
zcat "$out/root/usr/share/doc/glyvanta/changelog.gz" >"$out/changelog"
logged=$(dpkg-parsechangelog -l "$out/changelog" -S Version)
if [ "$logged" != "$version" ]; then
    echo "the changelog's newest entry is $logged, the package is $version"
    status=1
fi

# Lintian's warnings are shown; an error fails the check. It warns about running as root.
if ! lintian --fail-on error "$deb" 2> >(grep -v 'running with root privileges' >&2); then
    echo "lintian found errors in the package"
    status=1
fi
[ "$status" -eq 0 ] && echo "package $(basename "$deb") is complete"
exit "$status"
