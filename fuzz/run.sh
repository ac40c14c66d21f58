#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs them side by
# side for a fixed time (seconds, default 20) from the seeds in
# fuzz/corpus/. New inputs go to build-fuzz/corpus/, crashes to
# build-fuzz/crashes/; a crash in any of them fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
targets=(key_decoder command_line dos_names record_file book_file)
jobs="${QUINTREL_JOBS:-$(nproc)}"
mkdir -p build-fuzz
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTREL_FUZZ=ON -DQUINTREL_TESTS=OFF \
  > build-fuzz/build.log 2>&1 || { cat build-fuzz/build.log; exit 1; }
cmake --build build-fuzz -j"$jobs" --target "${targets[@]/%/_fuzz}" \
  >> build-fuzz/build.log 2>&1 || { tail -50 build-fuzz/build.log; exit 1; }
mkdir -p build-fuzz/crashes
declare -A pids
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  build-fuzz/bin/${target}_fuzz "build-fuzz/corpus/$target" "fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="build-fuzz/crashes/${target}-" 2> "build-fuzz/$target.log" &
  pids[$target]=$!
done
echo "fuzz: ${targets[*]} side by side for ${seconds}s"
failed=0
for target in "${targets[@]}"; do
  if ! wait "${pids[$target]}"; then
    echo "fuzz: $target failed" >&2
    tail -60 "build-fuzz/$target.log" >&2
    failed=1
  fi
done
exit "$failed"
