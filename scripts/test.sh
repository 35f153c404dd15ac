#!/usr/bin/env bash
# Installs the dependencies, builds everything, fuzzes each fuzz target for
# VK_FUZZ_SECONDS (15) in build-fuzz/ (VK_SKIP_FUZZ=1 leaves it out), and runs every
# test and each benchmark once, briefly, as a smoke test (VK_SKIP_BENCH=1 leaves them out).
# VK_SANITIZE=1 runs the same under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

start=$(date +%s)
"$root/scripts/install-deps.sh"
build_dir=$("$root/scripts/build.sh" | tail -n 1)
built=$(date +%s)

status=0
# Before the tests, so that their summary closes the output.
if [[ "${VK_SKIP_FUZZ:-0}" != 1 ]]; then
  "$root/scripts/fuzz.sh" all "${VK_FUZZ_SECONDS:-15}" || status=$?
fi
fuzzed=$(date +%s)

cd "$build_dir"
filter=()
if [[ "${VK_SKIP_BENCH:-0}" == 1 ]]; then filter=(-LE bench); fi
# Benchmarks are marked to run alone, so their smoke runs are not slowed by the tests.
ctest "${filter[@]}" -j "$(nproc)" --output-on-failure --timeout 900 || status=$?
tested=$(date +%s)

echo "Times: install and build $((built - start)) s, fuzz build and runs $((fuzzed - built)) s," \
  "tests and benchmark smoke $((tested - fuzzed)) s"
exit $status
