#!/usr/bin/env bash
# Installs what is missing, builds everything (debug preset: AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors) and runs every test. CTest's summary ends the output.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset debug >/dev/null
cmake --build --preset debug -j"$jobs"
ctest --preset debug -j"$jobs"
