#!/usr/bin/env bash
# Builds Zorvik and runs its tests. Needs no display, GPU or sound card.
#
#   ./test.sh [release|asan|tsan] [ctest options]
set -euo pipefail
cd "$(dirname "$0")"
source tools/common.sh

preset=release
case ${1:-} in
release | asan | tsan) preset=$1 && shift ;;
esac

install_packages
build "$preset"
with_virtual_display ctest --preset "$preset" --parallel "$(nproc)" "$@"
