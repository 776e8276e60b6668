#!/usr/bin/env bash
# Installs what make fuzz needs beyond make test, only what is missing: clang,
# and its runtimes (libFuzzer, ASan, UBSan).
set -euo pipefail

"$(dirname "$0")/install-missing.sh" install-fuzz-deps clang libclang-rt-14-dev
