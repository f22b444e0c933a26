#!/usr/bin/env bash
# Builds Zorvik and runs a script: Scripts/main.as, or the one given. Without a display it saves a screenshot.
#
#   ./run.sh [FILE.as]
set -euo pipefail

script=
if (($# > 1)) || { (($# == 1)) && [[ ! -f $1 ]]; }; then
    echo "Usage: $0 [FILE.as]" >&2
    exit 2
elif (($# == 1)); then
    script=$(realpath -- "$1")
fi

cd "$(dirname "$0")"
root=$PWD
source tools/common.sh
install_packages
build release zorvik

# The engine reads config.ini from its working directory. Another script gets a directory of its own, as deep as
# build/bin so that ../../Assets means the same, and a copy of the settings in which the last MainScript wins.
cd build/bin
zorvik=$PWD/zorvik
if [[ $script ]]; then
    mkdir -p ../run
    printf '\n[General]\nMainScript = %s\n' "$script" | cat config.ini - >../run/config.ini
    cd ../run
fi

if [[ ${DISPLAY:-} || ${WAYLAND_DISPLAY:-} ]]; then
    exec "$zorvik"
fi
echo "There is no display, so Zorvik plays for a few seconds on a virtual one."
with_virtual_display "$root/tools/run-unattended.sh" "$zorvik" "$root/build/screenshot.png"
