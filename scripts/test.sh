#!/usr/bin/env bash
# Builds with AddressSanitizer + UBSan and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# intercept_tls_get_addr=0: LeakSanitizer (GCC 12) can crash at exit walking the dynamic TLS of a GL
# driver that was loaded and unloaded again ("Tracer caught signal 11"), depending only on how the
# binary happens to be laid out. Our own code is linked statically, so its thread-locals are static
# TLS and still scanned; only dlopen'ed libraries' TLS is left out.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/asan --output-on-failure -j "$jobs" "$@"
