#!/usr/bin/env bash
# Loads damaged copies of Debian's sample DAE and DXF files (package assimp-testmodels) through the engine, and checks
# that every load keeps to its limits on time and memory, in the import process and in the engine's own process, and
# that the engine goes on loading. 1,500 copies take about a minute and a half, so it stays out of CI.
#
#   tools/damaged-scenes.sh [COPIES] [SEED] [PRESET]
#   tools/damaged-scenes.sh FILE...
#
# PRESET "asan" runs it under the sanitizers, which also check the engine's side of each import. Given files, it loads
# each once, in release, and tells the time and the peak of the load and of its import process.
set -euo pipefail
files=()
for file in "$@"; do
    [[ -f $file ]] && files+=("$(realpath "$file")")
done
cd "$(dirname "$0")/.."
source tools/common.sh

if ((${#files[@]})); then
    install_packages >&2
    build release damaged_scenes >&2
    cd build
    exec bin/damaged_scenes "${files[@]}" >damaged-scenes.log
fi

copies=${1:-1500}
seed=${2:-1}
preset=${3:-release}

install_packages >&2
build "$preset" damaged_scenes >&2

samples=$(dpkg -L assimp-testmodels | grep -m1 '/models$')
[[ $preset == release ]] && cd build || cd "build-$preset"
export LSAN_OPTIONS=suppressions=$PWD/../tools/lsan.supp:print_suppressions=0
# The engine's warnings about each refused copy go to the log; the summary goes to the error stream.
bin/damaged_scenes "$samples" "$copies" "$seed" >damaged-scenes.log
