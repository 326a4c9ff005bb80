#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks what it holds and asks for.
# usage: check_package.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
app_id=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/*.deb)
fields=$(dpkg-deb -f "$deb" Package Depends Recommends Section)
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
expect "$contents" "^./usr/bin/glyvanta$"
expect "$contents" "^./usr/share/applications/$app_id.desktop$"
expect "$contents" "^./usr/share/metainfo/$app_id.metainfo.xml$"
expect "$contents" "^./usr/share/icons/hicolor/48x48/apps/$app_id.png$"
expect "$contents" "^./usr/share/icons/hicolor/scalable/apps/$app_id.svg$"
[ "$status" -eq 0 ] && echo "package $(basename "$deb") is complete"
exit "$status"
