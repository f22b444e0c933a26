#!/usr/bin/env bash
# Writes docs/script-api.md anew, from what the engine registers.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/common.sh

install_packages
build release update_script_reference
