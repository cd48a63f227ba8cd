#!/usr/bin/env bash
# Installs what is missing, builds with the tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh --with-tests
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DGWCRM_BUILD_TESTS=ON -DGWCRM_BUILD_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
cd build/test
exec ctest --output-on-failure -j "$jobs" "$@"
