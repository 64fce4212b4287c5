#!/usr/bin/env bash
# Builds everything and runs all tests. KOLVANA_WERROR=ON (as CI sets it) makes every compiler
# warning an error; unset, the build folder keeps its setting. Arguments go to CTest, which runs
# each test alone; without any, every test binary is then also run whole in one process.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KOLVANA_WERROR:+-DKOLVANA_WERROR="$KOLVANA_WERROR"} >/dev/null
cmake --build build/test
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/test --output-on-failure -j"$(nproc)" "$@"
[ $# -eq 0 ] || exit 0

# A test that leaves something behind for the next one in its process fails only here.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "Each test binary run whole:"
(cd build/test/tests && find . -maxdepth 1 -type f -name 'test_*' -perm -u+x -printf '%f\n') | sort |
  xargs -P"$(nproc)" -I{} sh -c 'cd build/test/tests && if ./"$1" >"$2/$1" 2>&1; then echo "  passed $1"; else
      echo "  FAILED $1"; touch "$2/$1.failed"; fi' sh {} "$out"
failed=()
for f in "$out"/*.failed; do
  [ -e "$f" ] || continue
  name=$(basename "$f" .failed)
  echo "---- $name, run whole, failed:"
  cat "$out/$name"
  failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed when run whole: ${failed[*]}"
  exit 1
fi
