#!/usr/bin/env bash
# Installs, through apt-get, whatever this project needs to build, run and
# test and is not on the machine yet. Safe to run again: packages already
# present are left alone and no package index is fetched when nothing is
# missing.
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools
    # the English translation: lupdate and lrelease, and their CMake part
    qt6-tools-dev qt6-l10n-tools
    libasound2-dev libjack-jackd2-dev
    # the MIDI file export
    libsmf-dev
    # run: a Japanese font family with a monospaced face, the JACK server
    fonts-ipafont-gothic fonts-ipafont-mincho fontconfig
    jackd2
    # run in Japanese: Qt's own Japanese texts for its dialogs and buttons
    qt6-translations-l10n
    # tests and screenshots: a headless X server, a screen grabber, and
    # xdotool to work the program in it (scripts/screenshot-preview)
    xvfb xauth x11-apps imagemagick xdotool
    # scripts/bench: its launcher watches the X server through Xlib and the
    # DAMAGE extension
    libx11-dev libxdamage-dev
    # tests: an independent reader of the exported MIDI files
    python3-mido
    # install and package: icons rendered from SVG, the Debian package and
    # the checks of the desktop entry, the AppStream metainfo and the manual
    librsvg2-bin gzip dpkg-dev file desktop-file-utils appstream man-db groff-base
    # the ALSA tests' virtual machine (tests/alsa-vm): the emulator, what
    # its initramfs and kernel modules are made with, and in the guest the
    # ALSA tools that receive and route, and a mouse for the real window
    qemu-system-x86 seabios busybox-static cpio kmod binutils xz-utils
    alsa-utils xdotool
)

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
