#!/usr/bin/env bash
# Installs the Debian 12 packages Pelomar needs that this machine lacks.
#   scripts/install-deps.sh          building and running
#   scripts/install-deps.sh --test   also the headless and X11 test tools
# Runs apt-get only when something is missing; uses sudo when not root.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config qt6-base-dev libpng-dev libfontconfig-dev libxcb1-dev
    fonts-liberation fonts-wine  # Arial's metrics and a Tahoma
    qt6-translations-l10n        # Qt's own texts (the boxes' context menu) in Dutch
)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(
        xvfb xauth xdotool x11-utils openbox imagemagick wmctrl
        desktop-file-utils appstream dpkg-dev file lintian
        at-spi2-core python3-pyatspi dbus dbus-x11  # a screen reader's view, for tests
        weston qt6-wayland                          # a Wayland session, for tests
        python3-pil                                 # the picture against its references
        xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils  # a laptop and a projector, for tests
    )
fi

source "$(dirname "$0")/packages.sh"
install_missing "${packages[@]}"
