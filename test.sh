#!/usr/bin/env bash
# Builds everything and runs all tests. KOLVANA_WERROR=ON (as CI sets it) makes every compiler
# warning an error; unset, the build folder keeps its setting.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KOLVANA_WERROR:+-DKOLVANA_WERROR="$KOLVANA_WERROR"} >/dev/null
cmake --build build/test
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/test --output-on-failure -j"$(nproc)" "$@"
