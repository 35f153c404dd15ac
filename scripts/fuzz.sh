#!/usr/bin/env bash
# Fuzzes one target of fuzz/ (or each in turn with "all") for SECONDS under AddressSanitizer
# and UndefinedBehaviorSanitizer with libFuzzer, in build-fuzz/:
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   scripts/fuzz.sh all SECONDS
# The seed corpus fuzz/corpus/TARGET is read, never written; what the run finds interesting
# goes to build-fuzz/corpus/TARGET, crashing inputs to build-fuzz/findings/TARGET/. Exits
# non-zero on a finding or when the engine is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if (($# < 2)); then
  echo "usage: $0 TARGET|all SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
targets=(zip_archive behaviour_json descriptions_json id_text log_configuration file_names data_clusters_json dna_file rig_graph_json kv7_file
  kv7_bones_id)

if [[ $target == all ]]; then
  status=0
  for t in "${targets[@]}"; do "$0" "$t" "$seconds" "$@" || status=1; done
  exit $status
fi
if [[ ! -d fuzz/corpus/$target ]]; then
  echo "unknown fuzz target '$target'; one of: ${targets[*]}" >&2
  exit 2
fi

# The engine: clang's libFuzzer runtime (the configure step checks it again).
runtime=$(clang -print-runtime-dir 2>/dev/null || true)
if [[ ! -f $runtime/libclang_rt.fuzzer-x86_64.a ]]; then
  echo "fuzz.sh: libFuzzer not found; install clang and libclang-rt-14-dev (scripts/install-deps.sh)" >&2
  exit 1
fi

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
build_dir=build-fuzz
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_SANITIZE=ON -DVK_FUZZ_ENGINE=ON \
  -DVK_BUILD_TESTS=OFF -DVK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build_dir" -j "${VK_JOBS:-$(nproc)}" --target "fuzz_$target" >&2

work="$build_dir/corpus/$target"
findings="$build_dir/findings/$target"
mkdir -p "$work" "$findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
echo "fuzzing $target for $seconds s" >&2
status=0
# Standard output is closed: the log target prints its records there.
"$build_dir/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -close_fd_mask=1 -print_final_stats=1 \
  -artifact_prefix="$findings/" "$@" "$work" "fuzz/corpus/$target" || status=$?
if ((status != 0)); then
  echo "fuzz.sh: $target has a finding in $findings/; replay it with" >&2
  echo "  build/bin/fuzz_$target FILE   (or $build_dir/bin/fuzz_$target FILE under the sanitizers)" >&2
fi
exit $status
