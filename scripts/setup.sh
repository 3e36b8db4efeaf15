#!/usr/bin/env bash
# Installs the Debian packages the build, the tools and the tests need (when missing).
#   setup.sh         what run-main.sh needs, and most tests
#   setup.sh tests   also what only the tests use: Ardour, whose engine (ardour7-lua) the Ardour
#                    host tests drive (they skip without it)
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    juce-modules-source fst-dev lv2-dev lilv-utils libexpat1-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth matchbox-window-manager x11-utils libxtst-dev
    python3-mido midicsv valgrind gdb
    jackd2 jalv
)

if [ "${1:-}" = tests ]; then
    packages+=(ardour)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    export DEBIAN_FRONTEND=noninteractive
    # Another install (an update at boot, a second terminal) may hold the package lock: wait for
    # it rather than fail.
    apt_get=($sudo_cmd apt-get -o DPkg::Lock::Timeout=600)

    echo "setup: installing ${missing[*]}"

    if ! "${apt_get[@]}" update -qq; then
        echo "setup: failed to update the package lists (apt-get update)" >&2
        exit 1
    fi

    if ! "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"; then
        echo "setup: failed to install ${missing[*]} (apt-get install)" >&2
        exit 1
    fi
fi
