#!/usr/bin/env bash
# Builds the planner (release) and starts it; the executable's folder is the program folder.
set -euo pipefail
cd "$(dirname "$0")"
./build.sh
exec build/release/app/kolvana "$@"
