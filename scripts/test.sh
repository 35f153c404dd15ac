#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test, then each
# benchmark once, briefly, as a smoke test. VK_SANITIZE=1 runs the same under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

start=$(date +%s)
"$root/scripts/install-deps.sh"
build_dir=$("$root/scripts/build.sh" | tail -n 1)
built=$(date +%s)

cd "$build_dir"
status=0
ctest -LE bench -j "$(nproc)" --output-on-failure --timeout 900 || status=$?
tested=$(date +%s)
if [[ "${VK_SKIP_BENCH:-0}" != 1 ]]; then
  ctest -L bench --output-on-failure --timeout 900 || status=$?
fi
done_at=$(date +%s)

echo "Times: install and build $((built - start)) s, tests $((tested - built)) s, benchmark smoke $((done_at - tested)) s"
exit $status
