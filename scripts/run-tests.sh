#!/usr/bin/env bash
# Builds everything and runs every test: the unit and host-harness tests, the real-time safety
# check, the tests that load the built plug-in like real hosts do, the concurrency tests under
# ThreadSanitizer and a bounded fuzzing run of the state and preset readers.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh tests

# Every core by default; CMAKE_BUILD_PARALLEL_LEVEL (which cmake --build reads too) limits the
# builds and the tests run at once.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# Both scratch paths exist from here on, so that a failing stage leaves neither behind.
ctest_log=$(mktemp)
fuzz_corpus=$(mktemp -d)
trap 'rm -rf "$fuzz_corpus" "$ctest_log"' EXIT

launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Paths relative to the checkout, so that a clone elsewhere reuses the cache; the precompiled
# headers need ccache's pch sloppiness.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

echo "== build (debug)"
# Debug for its assertions, without debug information, which would only slow the build down.
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOVA_DEBUG_INFO=OFF "${launcher[@]}"
cmake --build build/debug -j "$jobs"
bash scripts/check-patched-juce.sh build/debug

echo "== tests"
# Tests point HOME and TMPDIR at scratch folders of their own; the display is a virtual one.
(cd build/debug && xvfb-run -a ctest --output-on-failure --timeout 900 -j "$jobs") | tee "$ctest_log"
ctest_total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$ctest_log" | tail -n 1)

echo "== concurrency tests under ThreadSanitizer"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
      -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_C_FLAGS="-fsanitize=thread" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=thread" \
      -DKOVA_BUILD_BENCHMARKS=OFF
cmake --build build/tsan -j "$jobs" --target kova_concurrency_tests
bash scripts/check-patched-juce.sh build/tsan kova_concurrency_tests
# ThreadSanitizer slows the tests that paint an open window while other threads run by ten times
# and more on two cores: they get twice the debug stage's bound.
(cd build/tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    xvfb-run -a ctest -L concurrency --output-on-failure --timeout 1800 -j "$jobs")

echo "== the state, preset-zip and preset-file readers under AddressSanitizer: hostile inputs, then 60 s of fuzzing"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DKOVA_BUILD_FUZZERS=ON -DKOVA_BUILD_TESTS=OFF -DKOVA_BUILD_BENCHMARKS=OFF
cmake --build build/fuzz -j "$jobs" --target kova_state_fuzzer kova_preset_zip_fuzzer kova_preset_file_fuzzer kova_hostile_inputs
bash scripts/check-patched-juce.sh build/fuzz kova_state_fuzzer kova_preset_zip_fuzzer kova_preset_file_fuzzer kova_hostile_inputs
build/fuzz/tests/fuzz/kova_hostile_inputs "$fuzz_corpus/hostile"
# Each reader runs once over every hostile document (files, not folders: no fuzzing), then grows
# its own scratch corpus from the checked-in seeds with the XML tokens as its dictionary.
for fuzz in "state 30 corpus" "preset_zip 15 preset-zip-corpus" "preset_file 15 preset-file-corpus"; do
    read -r name seconds seeds <<< "$fuzz"
    fuzzer="build/fuzz/tests/fuzz/kova_${name}_fuzzer"
    "$fuzzer" -timeout=20 "$fuzz_corpus/hostile/$name"/*
    mkdir -p "$fuzz_corpus/$name"
    "$fuzzer" -dict=tests/fuzz/xml.dict -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
        "$fuzz_corpus/$name" "tests/fuzz/$seeds"
done

echo "all test stages passed"
# A skipped test (one that needs something this machine lacks) did not pass: it is counted apart.
ctest_skipped=$(grep -c -- '\*\*\*Skipped' "$ctest_log" || true)
echo "$(( ${ctest_total:-0} - ctest_skipped )) passed, 0 failed, ${ctest_skipped} skipped"
