#!/usr/bin/env bash
# Loads damaged copies of Debian's sample DAE and DXF files (package assimp-testmodels) through the engine, and checks
# that every load keeps to the import process's limits on time and memory and that the engine goes on loading.
# Too slow for CI: a copy that makes the importer run away takes up to the time limit.
#
#   tools/damaged-scenes.sh [COPIES] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/common.sh

copies=${1:-1500}
seed=${2:-1}

install_packages >&2
build release damaged_scenes >&2

samples=$(dpkg -L assimp-testmodels | grep -m1 '/models$')
cd build
# The engine's warnings about each refused copy go to the log; the summary goes to the error stream.
bin/damaged_scenes "$samples" "$copies" "$seed" >damaged-scenes.log
