#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest. The tests that
# need a Firebird server start one on 127.0.0.1 and stop it at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
ctest --output-on-failure --timeout 1800 "$@"
