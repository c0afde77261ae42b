#!/usr/bin/env bash
# Installs what is needed, builds Marevo and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole suite, end-to-end tests included.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-sanitize

bash "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DMAREVO_SANITIZE=ON
# Qt's X11 platform loads libdbus, which keeps a buffer until the process ends.
export LSAN_OPTIONS="suppressions=$root/tests/leak_suppressions.txt"
(cd "$build" && ctest --output-on-failure -j "$(nproc)")
