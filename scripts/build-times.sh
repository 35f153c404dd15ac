#!/usr/bin/env bash
# Prints what the scene library costs to build: the CPU time (user+sys) and wall time of a
# clean build of libscenecore and every target that links it, then of the rebuild after
# touching each of a few hub files. CPU time is the figure to compare: wall time depends
# on what else the machine runs.
#
#   scripts/build-times.sh [REV]
#
# Without REV the working tree (with uncommitted changes) is measured, with REV that
# commit. The sources are copied into a scratch folder first, so the checkout and its
# build/ stay untouched. ccache is disabled so that every compile really runs.
#
# VK_JOBS (default 8) sets the parallelism, VK_TIMES_DIR (default build-times/ in the
# checkout) the scratch folder, VK_TIMES_TOUCH the files to touch (space separated,
# relative to the source root).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rev=${1:-}
jobs=${VK_JOBS:-8}
scratch=${VK_TIMES_DIR:-$root/build-times}
touch_files=${VK_TIMES_TOUCH:-"src/domain/scene/scene.h src/domain/scene/events.h src/domain/scene/model/behaviours/point.cpp"}

src=$scratch/src
bld=$scratch/build
rm -rf "$scratch"
mkdir -p "$src" "$bld"

cd "$root"
if [[ -n "$rev" ]]; then
  git archive "$rev" | tar -x -C "$src"
else
  git ls-files -z --cached --others --exclude-standard \
    | tar --null --ignore-failed-read -T - -c 2>/dev/null | tar -x -C "$src"
fi

export CCACHE_DISABLE=1
cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# libscenecore and the targets that depend on it, read from CMake's dependency graph.
(cd "$bld" && cmake --graphviz=graph/deps.dot . >/dev/null)
dependers=$bld/graph/deps.dot.scenecore.dependers
[[ -f "$dependers" ]] || { echo "no dependency graph of scenecore in $bld/graph" >&2; exit 1; }
mapfile -t targets < <(sed -n 's/.*label = "\([^"]*\)".*/\1/p' "$dependers" | sort -u)
# Interface and imported targets have no build rule of their own.
buildable=()
for t in "${targets[@]}"; do
  if ninja -C "$bld" -t query "$t" >/dev/null 2>&1; then
    buildable+=("$t")
  fi
done

# Builds the measured targets; sets cpu and wall (seconds) and steps (compiles and links).
timed_build() {
  if ! /usr/bin/time -o "$scratch/time.txt" -f '%U %S %e' \
      ninja -C "$bld" -j "$jobs" "${buildable[@]}" >"$scratch/ninja.log" 2>&1; then
    tail -n 40 "$scratch/ninja.log" >&2
    exit 1
  fi
  read -r cpu wall < <(awk '{ printf "%.1f %.1f\n", $1 + $2, $3 }' "$scratch/time.txt")
  steps=$(grep -c '^\[' "$scratch/ninja.log" || true)
}

rev_name=${rev:-"working tree ($(git rev-parse --short HEAD)+)"}
echo "build times of $rev_name, -j$jobs, ${#buildable[@]} targets (scenecore and its dependents)"
timed_build
printf '%-52s cpu %8.1f s   wall %7.1f s   %4d steps\n' "clean build" "$cpu" "$wall" "$steps"
for f in $touch_files; do
  [[ -f "$src/$f" ]] || { printf '%-52s missing\n' "touch $f"; continue; }
  sleep 1  # mtime granularity
  touch "$src/$f"
  timed_build
  printf '%-52s cpu %8.1f s   wall %7.1f s   %4d steps\n' "touch $f" "$cpu" "$wall" "$steps"
done
