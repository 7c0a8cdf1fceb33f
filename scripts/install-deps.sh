#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests with, but only those that are missing,
# so a second run does no apt work at all.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ccache
  libsdl2-dev libglm-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core
  librsvg2-dev libstb-dev libsdl2-mixer-dev libimgui-dev librecast-dev
  libgmp-dev libsqlite3-dev nlohmann-json3-dev libspdlog-dev
  libhowardhinnant-date-dev libcurl4-openssl-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl-dev libopengl-dev
  tzdata xvfb xauth libgl1-mesa-dri libgl1 libglx-mesa0 libopengl0
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
