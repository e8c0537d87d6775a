#!/usr/bin/env bash
# Builds the reader fuzzer with clang (libFuzzer, AddressSanitizer, UBSan)
# from the core, hist, io and tree sources, makes the seed corpus, and runs it.
# usage: run.sh [seconds] [build folder]     (exit 77: no clang fuzzer here)
set -euo pipefail
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
lite=$(cd "$here/../.." && pwd)
out=${2:-${TMPDIR:-/tmp}/rootlite_io_fuzz}
cxx=${CLANGXX:-clang++}
mkdir -p "$out/obj" "$out/corpus" "$out/seeds"

if ! command -v "$cxx" > /dev/null ||
   ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long){return 0;}' |
     "$cxx" -x c++ -fsanitize=fuzzer - -o "$out/probe" 2> /dev/null; then
  echo "run.sh: $cxx with libFuzzer is not available; skipping"
  exit 77
fi

flags=(-std=c++17 -O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -I"$lite/core/inc" -I"$lite/hist/inc" -I"$lite/io/inc" -I"$lite/tree/inc" -I"$lite/io/src")
sources=("$lite"/core/src/*.cxx "$lite"/hist/src/*.cxx "$lite"/io/src/*.cxx "$lite"/tree/src/*.cxx)

# Rebuild everything when any source or header changed.
stamp=$(cat "${sources[@]}" "$lite"/{core,hist,io,tree}/inc/*.h "$lite"/io/src/*.h "$here"/*.cxx "$0" | sha1sum | cut -c1-40)
if [[ ! -x "$out/fuzz_reader" || "$(cat "$out/stamp" 2> /dev/null)" != "$stamp" ]]; then
  rm -f "$out"/obj/*.o
  jobs=0
  for src in "${sources[@]}"; do
    obj="$out/obj/$(basename "$(dirname "$(dirname "$src")")")_$(basename "$src" .cxx).o"
    "$cxx" -fsanitize=fuzzer-no-link "${flags[@]}" -c "$src" -o "$obj" &
    if (( ++jobs >= 4 )); then wait -n; jobs=$((jobs - 1)); fi  # the machine is shared: at most 4
  done
  wait
  libs=(-lgsl -lgslcblas -lz -llz4 -llzma -lzstd -lxxhash -lm -ldl -lpthread)
  "$cxx" "${flags[@]}" -fsanitize=fuzzer "$here/FuzzReader.cxx" "$out"/obj/*.o "${libs[@]}" -o "$out/fuzz_reader"
  "$cxx" "${flags[@]}" "$here/MakeSeeds.cxx" "$out"/obj/*.o "${libs[@]}" -o "$out/make_seeds"
  echo "$stamp" > "$out/stamp"
fi

"$out/make_seeds" "$out/seeds" > /dev/null 2>&1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
exec "$out/fuzz_reader" "$out/corpus" "$out/seeds" "$here/regressions" -max_total_time="$seconds" -seed="${FUZZ_SEED:-0}" -max_len=65536 -rss_limit_mb=2048 \
  -timeout=10 -error_exitcode=1 -print_final_stats=1 -artifact_prefix="$out/"
