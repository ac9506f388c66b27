#!/usr/bin/env bash
# Installs what the build and the tests need (Debian), then configures and
# builds into build/. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  build-essential cmake pkg-config
  libpoppler-private-dev libboost-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  qpdf poppler-utils
  python3 python3-xlrd python3-olefile
  util-linux time
  qt6-base-dev libqpdf-dev libx11-dev
  xvfb xauth fonts-dejavu-core
)
# Gnumeric's reader is an extra oracle; the tests skip it when it is absent.
optional_packages=(gnumeric)

missing=()
for p in "${packages[@]}" "${optional_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${packages[@]}"
  for p in "${optional_packages[@]}"; do
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$p" \
      || echo "setup: optional package $p not installed" >&2
  done
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
