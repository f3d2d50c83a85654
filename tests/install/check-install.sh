#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check-install.sh SOURCE_DIR BUILD_DIR VERSION APP_ID
#
# Checks Zunovar as a desktop application, on a built tree:
#   - the desktop entry, the AppStream metainfo and the manual page validate
#     without a single remark;
#   - the icons are the program's 32 x 32 picture, dot for dot;
#   - the licence: LICENSE is the GPL version 3, the metainfo and the Debian
#     copyright file (machine-readable) say GPL 3 or later;
#   - `cmake --install` into a DESTDIR puts exactly the expected files;
#   - `cpack -G DEB` makes a package whose metadata and contents are as
#     expected, and the program unpacked from it answers --version without a
#     display.
# Everything is made in one temporary folder, removed on exit.
set -euo pipefail

if (($# != 4)); then
    echo "usage: $0 SOURCE_DIR BUILD_DIR VERSION APP_ID" >&2
    exit 2
fi
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
version=$3
id=$4

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zunovar-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

# Runs a validator that must succeed and print nothing but the expected
# lines; anything else (a hint, an info, a pedantic remark) fails.
quiet_check() {
    local what=$1 allowed=$2
    shift 2
    local out
    if ! out=$("$@" 2>&1); then
        fail "$what: $* failed:"$'\n'"$out"
        return
    fi
    local extra
    extra=$(printf '%s\n' "$out" | grep -Ev "^($allowed)?\$" || true)
    if [[ -n $extra ]]; then
        fail "$what: $* has remarks:"$'\n'"$extra"
    else
        pass "$what"
    fi
}

# man's warnings about a page; the page itself is thrown away.
# shellcheck disable=SC2069
man_warnings() { man --warnings -l "$1" 2>&1 >/dev/null; }

desktop=$src/data/$id.desktop
metainfo=$src/data/$id.metainfo.xml
manpage=$build/data/zunovar.1

# --- the files as written ---------------------------------------------------

quiet_check "desktop entry validates" "" desktop-file-validate "$desktop"
quiet_check "metainfo validates" "✔ Validation was successful\\." \
    appstreamcli validate --no-net --pedantic "$metainfo"
quiet_check "manual page formats without warnings" "" \
    groff -k -Tutf8 -ww -man -z "$manpage"

# The names that tie them together, and the release that is being built.
grep -qx "Icon=$id" "$desktop" || fail "desktop entry: Icon is not $id"
grep -qx "Exec=zunovar" "$desktop" || fail "desktop entry: Exec is not zunovar"
grep -qx "Categories=AudioVideo;Audio;Midi;" "$desktop" || fail "desktop entry: Categories"
for key in Name Comment; do
    grep -q "^$key=." "$desktop" || fail "desktop entry: no English $key"
    grep -q "^$key\[ja\]=." "$desktop" || fail "desktop entry: no Japanese $key"
done
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo: id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "metainfo: launchable is not $id.desktop"
newest=$(grep -o '<release version="[^"]*" date="[0-9-]*"' "$metainfo" | head -n 1 |
    sed -E 's/.*version="([^"]*)".*/\1/')
[[ $newest == "$version" ]] || fail "metainfo: newest release is '$newest', the build is $version"
grep -q 'Zunovar '"$version" "$manpage" || fail "manual page: version is not $version"

# --- the licence ----------------------------------------------------------------

copyright=$src/data/copyright
failures_before=$failures
if [[ -f /usr/share/common-licenses/GPL-3 ]]; then
    cmp -s "$src/LICENSE" /usr/share/common-licenses/GPL-3 ||
        fail "LICENSE is not the text of /usr/share/common-licenses/GPL-3"
fi
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" ||
    fail "metainfo: project_license is not GPL-3.0-or-later"
[[ $(head -n 1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    fail "copyright: first line is not the machine-readable Format"
# Every Files paragraph names a licence that a stand-alone License paragraph
# then gives in full; here the one licence of every file.
awk '/^Files: \*$/ { files = 1 } files && /^License: GPL-3\+$/ { found = 1 } END { exit !found }' \
    "$copyright" || fail "copyright: Files: * is not under License: GPL-3+"
(($(grep -c '^License: GPL-3+$' "$copyright") == 2)) ||
    fail "copyright: the GPL-3+ licence paragraph is missing"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" ||
    fail "copyright: does not point at /usr/share/common-licenses/GPL-3"
((failures > failures_before)) || pass "licence"

# --- the icons ----------------------------------------------------------------

# The PNGs are rendered from the SVG; at whole multiples of 32 px, sampled back
# to 32 px, they must be the program's XPM picture exactly.
convert "$src/resources/zunovar.xpm" "$tmp/picture.png"
same_picture() {
    local differing
    convert "$1" -sample 32x32 "$tmp/sampled.png" || return 1
    differing=$(compare -metric AE "$tmp/picture.png" "$tmp/sampled.png" null: 2>&1) || true
    [[ $differing == 0 ]]
}
for size in 32 48 64 128; do
    png=$build/data/icons/${size}x${size}/$id.png
    got=$(identify -format '%wx%h' "$png" 2>&1) || got="unreadable: $got"
    if [[ $got != "${size}x${size}" ]]; then
        fail "icon $size px: $got"
    elif ((size % 32 == 0)) && ! same_picture "$png"; then
        fail "icon $size px: not the 32 x 32 picture"
    else
        pass "icon $size px"
    fi
done

# --- install ------------------------------------------------------------------

expected_files=(
    usr/bin/zunovar
    "usr/share/applications/$id.desktop"
    "usr/share/icons/hicolor/128x128/apps/$id.png"
    "usr/share/icons/hicolor/32x32/apps/$id.png"
    "usr/share/icons/hicolor/48x48/apps/$id.png"
    "usr/share/icons/hicolor/64x64/apps/$id.png"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
    usr/share/doc/zunovar/copyright
    usr/share/man/man1/zunovar.1.gz
    "usr/share/metainfo/$id.metainfo.xml"
    usr/share/zunovar/Data.ini
    usr/share/zunovar/Zunovar.html
    usr/share/zunovar/Zunovar_en.html
)
# The folders that hold them, each once.
expected_dirs=$(for f in "${expected_files[@]}"; do
    d=$(dirname "$f")
    while [[ $d != . ]]; do
        echo "$d/"
        d=$(dirname "$d")
    done
done | sort -u)

root=$tmp/root
if DESTDIR=$root cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1; then
    got=$(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
    want=$(printf '%s\n' "${expected_files[@]}" | LC_ALL=C sort)
    if [[ $got == "$want" ]]; then
        pass "installed file list"
    else
        fail "installed file list differs (< expected, > installed):"$'\n'"$(diff <(echo "$want") <(echo "$got") || true)"
    fi
    [[ -x $root/usr/bin/zunovar ]] || fail "installed program is not executable"
    cmp -s "$root/usr/share/zunovar/Zunovar.html" "$src/resources/help/Zunovar.html" ||
        fail "installed help differs from resources/help/Zunovar.html"
    cmp -s "$root/usr/share/zunovar/Zunovar_en.html" "$src/resources/help/Zunovar_en.html" ||
        fail "installed English help differs from resources/help/Zunovar_en.html"
    cmp -s "$root/usr/share/zunovar/Data.ini" "$src/resources/Data.ini" ||
        fail "installed Data.ini differs from resources/Data.ini"
    cmp -s "$root/usr/share/doc/zunovar/copyright" "$copyright" ||
        fail "installed copyright differs from data/copyright"
    # Desktop entry, metainfo and icons as the software centre sees them together.
    quiet_check "installed tree validates" "✔ Validation was successful\\." \
        appstreamcli validate-tree --no-net --pedantic "$root/usr"
    quiet_check "installed manual page reads without warnings" "" \
        man_warnings "$root/usr/share/man/man1/zunovar.1.gz"
else
    fail "cmake --install failed:"$'\n'"$(cat "$tmp/install.log")"
fi

# --- package ------------------------------------------------------------------

arch=$(dpkg --print-architecture)
deb=$tmp/pkg/zunovar_${version}_$arch.deb
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1; then
    fail "cpack -G DEB failed:"$'\n'"$(cat "$tmp/cpack.log")"
elif [[ ! -f $deb ]]; then
    fail "cpack made no $deb:"$'\n'"$(ls -R "$tmp/pkg")"
else
    dpkg-deb -I "$deb" >/dev/null || fail "dpkg-deb -I cannot read the package"
    field() { dpkg-deb -f "$deb" "$1"; }
    expect_field() {
        local got
        got=$(field "$1")
        [[ $got == "$2" ]] || fail "package $1: '$got', expected '$2'"
    }
    expect_field Package zunovar
    expect_field Version "$version"
    expect_field Architecture "$arch"
    expect_field Section sound
    expect_field Recommends "jackd2, fonts-ipafont-gothic, qt6-translations-l10n"
    name_and_address='^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$'
    [[ $(field Maintainer) =~ $name_and_address ]] ||
        fail "package Maintainer: '$(field Maintainer)' is not 'Name <address>'"
    description=$(field Description)
    [[ $(head -n 1 <<<"$description") == "send display pictures, text and other MIDI messages to an XG sound module" ]] ||
        fail "package Description synopsis: '$(head -n 1 <<<"$description")'"
    (($(wc -l <<<"$description") > 1)) || fail "package Description has no long description"
    if awk 'length > 80 { exit 1 }' <<<"$description"; then :; else
        fail "package Description has lines over 80 characters"
    fi
    # Dependencies found by dpkg-shlibdeps for what the program links.
    depends=$(field Depends)
    for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libasound2 libjack-jackd2-0; do
        [[ ", $depends" == *", $lib ("* ]] || fail "package Depends has no $lib: $depends"
    done

    # Contents: exactly the installed files and their folders, owned by root,
    # the program executable and nothing else.
    got=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./||' | LC_ALL=C sort)
    want=$( (printf '%s\n' "${expected_files[@]}"; echo "$expected_dirs") | LC_ALL=C sort)
    if [[ $got == "$want" ]]; then
        pass "package content list"
    else
        fail "package content list differs (< expected, > package):"$'\n'"$(diff <(echo "$want") <(echo "$got") || true)"
    fi
    bad_modes=$(dpkg-deb -c "$deb" | awk '
        $2 != "root/root" { print; next }
        $6 ~ /\/$/ { if ($1 != "drwxr-xr-x") print; next }
        $6 == "./usr/bin/zunovar" { if ($1 != "-rwxr-xr-x") print; next }
        $1 != "-rw-r--r--" { print }')
    [[ -z $bad_modes ]] || fail "package entries with unexpected owner or mode:"$'\n'"$bad_modes"

    # The program from the package runs, with no display at all.
    unpacked=$tmp/unpacked
    dpkg-deb -x "$deb" "$unpacked"
    program=$unpacked/usr/bin/zunovar
    missing_libs=$(ldd "$program" | grep 'not found' || true)
    [[ -z $missing_libs ]] || fail "unpacked program misses libraries:"$'\n'"$missing_libs"
    status=0
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        timeout 20 "$program" --version 2>"$tmp/version.err") || status=$?
    if [[ $status -ne 0 || $out != "Zunovar $version" ]]; then
        fail "unpacked 'zunovar --version': status $status, output '$out', errors: $(cat "$tmp/version.err")"
    else
        pass "unpacked program answers --version"
    fi
fi

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all install and package checks passed"
