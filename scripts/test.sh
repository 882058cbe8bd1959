#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest, one at a time,
# on a virtual X server of its own (the tests open real OpenGL windows).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh

source scripts/xvfb.sh
start_xvfb
echo "Testing on virtual display $DISPLAY"
cd build
ctest --output-on-failure --timeout 600
