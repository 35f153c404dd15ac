#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: packages already present are skipped, and the package index is
# refreshed only when something is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # libraries
  libboost-dev libboost-container-dev libboost-filesystem-dev libboost-regex-dev
  libboost-stacktrace-dev
  libeigen3-dev libtbb-dev librange-v3-dev libfmt-dev libmsgsl-dev
  librttr-dev libcereal-dev rapidjson-dev librapidxml-dev libeasyloggingpp-dev
  libzip-dev libzstd-dev zlib1g-dev libbz2-dev liblzma-dev
  libbullet-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-numpy python3-scipy python3-networkx
  7zip libarchive-tools zstd
  # fuzzing (scripts/fuzz.sh): libFuzzer comes with clang's runtime
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "All build dependencies are installed."
fi
