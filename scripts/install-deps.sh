#!/usr/bin/env bash
# Installs, from Debian's packages, everything the build, the program and the tests
# need. Does nothing when all of it is there already.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libogre-1.12-dev libois-dev libsdl2-dev
  libassimp-dev assimp-utils clang libfuzzer-14-dev nlohmann-json3-dev zlib1g-dev
  libgtest-dev googletest libbenchmark-dev
  xvfb xauth xfonts-base x11-utils xdotool imagemagick
  libgl1-mesa-dri libglx-mesa0 mesa-utils fonts-dejavu-core
  python3 python3-matplotlib python3-numpy python3-scipy python3-tqdm
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
