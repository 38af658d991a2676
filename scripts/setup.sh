#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with, if any are missing.
# Idempotent: when everything is there it only checks, which takes a moment.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev libdeflate-dev
  fonts-noto-cjk fonts-noto-core
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libzip-dev libsodium-dev
  libpixman-1-dev libsimdjson-dev libmimalloc-dev
  liblua5.4-dev libspdlog-dev libcli11-dev libcpp-httplib-dev
  librsvg2-bin python3-jsonschema
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
echo "setup: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
