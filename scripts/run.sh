#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build_dir=$("$root/scripts/build.sh" | tail -n 1)
if [[ -x "$root/$build_dir/bin/vorthane" ]]; then
  exec "$root/$build_dir/bin/vorthane" "$@"
fi
echo "Built the libraries in $build_dir/shlib:"
ls "$root/$build_dir/shlib"
echo "The application shell (the vorthane program and its user interface) is not built yet;"
echo "so far the foundation libraries, the scene model and their tests exist."
