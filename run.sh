#!/usr/bin/env bash
# Builds the planner (release) and starts it; the executable's folder is the program folder.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target kolvana
exec build/release/app/kolvana "$@"
