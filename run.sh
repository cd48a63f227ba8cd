#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the program on its
# default data folder (the program folder, ~/.local/share/gwcrm unless
# GWCRM_HOME names another).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DGWCRM_BUILD_TESTS=OFF -DGWCRM_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target gwcrm
exec build/release/app/gwcrm "$@"
