#!/usr/bin/env bash
# Builds Marevo for release (CMake preset `package`, installed under /usr) and makes
# its Debian packages, marevo and marevo-demo-server; prints their paths.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/setup.sh"
cd "$root"
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)"
rm -f "$root"/build-package/*.deb
(cd "$root/build-package" && cpack -G DEB >/dev/null)
ls "$root"/build-package/*.deb
