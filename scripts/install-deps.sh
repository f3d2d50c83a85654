#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/install-deps.sh [--test]
#
# Installs, through apt-get, whatever this project needs and is not on the
# machine yet: without options what building and running the program need
# (scripts/run), with --test also what the tests, the checks and the
# screenshot and benchmark scripts need (scripts/test). Safe to run again:
# packages already present are left alone and no package index is fetched
# when nothing is missing.
set -euo pipefail

run_packages=(
    # build
    build-essential cmake ninja-build pkg-config
    qt6-base-dev
    libasound2-dev libjack-jackd2-dev
    # the English translation built into the program: lrelease
    qt6-l10n-tools
    # run: a Japanese font family with a monospaced face
    fonts-ipafont-gothic fonts-ipafont-mincho fontconfig
    # run in Japanese: Qt's own Japanese texts for its dialogs and buttons
    qt6-translations-l10n
)

test_packages=(
    # the source format check
    clang-format
    # refreshing the translation (update_translations): lupdate's CMake part
    qt6-tools-dev
    # the JACK server the end-to-end tests start
    jackd2
    # tests and screenshots: a headless X server, a screen grabber, and
    # xdotool to work the program in it (scripts/screenshot-preview)
    xvfb xauth x11-apps imagemagick xdotool
    # scripts/bench: its launcher watches the X server through Xlib and the
    # DAMAGE extension
    libx11-dev libxdamage-dev
    # tests: an independent reader of the exported MIDI files and of songs
    # with an animation added; scripts/bench-midi-read times it
    python3-mido
    # scripts/test: the compiler cache, and lld, which links the some fifty
    # test programs in a quarter of the time
    ccache lld
    # scripts/fuzz: clang with libFuzzer and the sanitizers' runtimes, and
    # llvm-symbolizer for readable reports
    clang libclang-rt-dev llvm
    # install and package: icons rendered from SVG, the Debian package and
    # the checks of the desktop entry, the AppStream metainfo and the manual
    librsvg2-bin gzip dpkg-dev file desktop-file-utils appstream man-db groff-base
    # the ALSA tests' virtual machine (tests/alsa-vm): the emulator, what
    # its initramfs and kernel modules are made with, and in the guest the
    # ALSA tools that receive and route, and a mouse for the real window
    qemu-system-x86 seabios busybox-static cpio kmod binutils xz-utils
    alsa-utils xdotool
)

packages=("${run_packages[@]}")
case "${1:-}" in
"") ;;
--test) packages+=("${test_packages[@]}") ;;
*)
    echo "usage: $0 [--test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks whether to enable realtime scheduling; answer for it.
echo "jackd2 jackd/tweak_rt_limits boolean false" | "${sudo[@]}" debconf-set-selections 2>/dev/null || true
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
