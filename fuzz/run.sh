#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for a fixed
# time (seconds, default 20) from the seeds in fuzz/corpus/. New inputs go
# to build-fuzz/corpus/, crashes to build-fuzz/crashes/; a crash fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
mkdir -p build-fuzz
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTREL_FUZZ=ON -DQUINTREL_TESTS=OFF \
  > build-fuzz/build.log 2>&1 || { cat build-fuzz/build.log; exit 1; }
cmake --build build-fuzz -j"$(nproc)" --target key_decoder_fuzz command_line_fuzz dos_names_fuzz record_file_fuzz \
  >> build-fuzz/build.log 2>&1 || { tail -50 build-fuzz/build.log; exit 1; }
mkdir -p build-fuzz/crashes
for target in key_decoder command_line dos_names record_file; do
  mkdir -p "build-fuzz/corpus/$target"
  echo "fuzz: $target for ${seconds}s"
  build-fuzz/bin/${target}_fuzz "build-fuzz/corpus/$target" "fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="build-fuzz/crashes/${target}-" 2> "build-fuzz/$target.log" \
    || { tail -60 "build-fuzz/$target.log"; exit 1; }
done
