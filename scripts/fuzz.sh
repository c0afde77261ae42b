#!/usr/bin/env bash
# Builds the libFuzzer targets (CMake preset `fuzz`: AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, one after the other,
# on a scratch corpus seeded from tests/fixtures/fuzz. Usage: scripts/fuzz.sh [seconds each, default 60]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}

bash "$root/scripts/setup.sh"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

scratch=$(mktemp -d /tmp/marevo-fuzz.XXXXXX)
echo "corpora, logs and findings: $scratch"
failed=0
for target in server_body settings; do
  work=$scratch/$target
  mkdir -p "$work/corpus"
  cp "$root/tests/fixtures/fuzz/$target/"* "$work/corpus/"
  echo "== ${target}_fuzzer for ${seconds} s"
  if "$root/build-fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -max_len=8192 \
       -dict="$root/fuzz/$target.dict" -artifact_prefix="$work/" -print_final_stats=1 \
       "$work/corpus" > "$work/log" 2>&1; then
    echo "   no findings"
  else
    failed=1
    echo "   FOUND A FAULT: see $work/log; the input is $(ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* 2>/dev/null | head -n 1)"
  fi
  sed -n 's/^stat::number_of_executed_units: */   executions: /p; s/^Done \(.*\)/   done \1/p' "$work/log"
done
exit "$failed"
