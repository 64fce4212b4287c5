#!/usr/bin/env bash
# Builds the planner (release) into build/release without starting it, for an install.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target kolvana
