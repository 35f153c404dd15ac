#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test and each
# benchmark once, briefly, as a smoke test (VK_SKIP_BENCH=1 leaves them out).
# VK_SANITIZE=1 runs the same under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

start=$(date +%s)
"$root/scripts/install-deps.sh"
build_dir=$("$root/scripts/build.sh" | tail -n 1)
built=$(date +%s)

cd "$build_dir"
filter=()
if [[ "${VK_SKIP_BENCH:-0}" == 1 ]]; then filter=(-LE bench); fi
status=0
# Benchmarks are marked to run alone, so their smoke runs are not slowed by the tests.
ctest "${filter[@]}" -j "$(nproc)" --output-on-failure --timeout 900 || status=$?
tested=$(date +%s)

echo "Times: install and build $((built - start)) s, tests and benchmark smoke $((tested - built)) s"
exit $status
