#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Marevo needs.
# Non-interactive and idempotent; run as root on Debian 12.
set -euo pipefail

packages=(
  build-essential clang cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6sql6-sqlite qcoro-qt6-dev libx11-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libcrypt-dev libsodium-dev libjemalloc-dev
  libcpp-httplib-dev libssl-dev openssl libsimdjson-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libxcb-damage0-dev  # the benchmark's first-frame watch
  xvfb xauth xdotool x11-utils imagemagick x11-apps  # x11-apps: xwd, quick raw screen dumps
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
