#!/usr/bin/env bash
# Installs, builds and runs the whole test suite, then the component, database and
# model tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j "$(nproc)")

# The sanitizer build makes only the tests labelled for it.
sanitized=$(cd "$root/build" && ctest -N -L sanitize | sed -n 's/^ *Test *#[0-9]*: //p')
cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DMAREVO_SANITIZE=ON >/dev/null
cmake --build "$root/build-sanitize" -j "$(nproc)" --target $sanitized
(cd "$root/build-sanitize" && ctest --output-on-failure -j "$(nproc)" -L sanitize)
