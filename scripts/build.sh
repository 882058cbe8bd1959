#!/usr/bin/env bash
# Configures (Release) and builds everything into ./build: the program, its
# generated meshes and textures, the tools and the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
