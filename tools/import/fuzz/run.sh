#!/usr/bin/env bash
# Builds one reader fuzzer with clang (libFuzzer, AddressSanitizer, UBSan)
# from the reader sources, and runs it over its seeds.
# usage: run.sh hdf4|hdf5|tiff|spec|hdf4-direct|hdf5-direct [seconds] [build folder]
#        (exit 77: no clang fuzzer here)
# hdf4 and hdf5 run the reader as the importer does, in a child process;
# the -direct forms run it in process, in libFuzzer's fork mode going on past
# crashes, to tell the HDF libraries' own crashes (kept as crash-*) from ours.
set -euo pipefail
target=${1:?usage: run.sh hdf4|hdf5|tiff|spec|hdf4-direct|hdf5-direct [seconds] [build folder]}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
import=$(cd "$here/.." && pwd)
repo=$(cd "$import/../.." && pwd)
out=${3:-${TMPDIR:-/tmp}/tovalin_import_fuzz}/$target
cxx=${CLANGXX:-clang++}
case $target in
  hdf4) main=FuzzHdf4.cxx; sources=(Hdf4Reader.cxx IsolatedReader.cxx) ;;
  hdf4-direct) main=FuzzHdf4.cxx; sources=(Hdf4Reader.cxx IsolatedReader.cxx) ;;
  hdf5) main=FuzzHdf5.cxx; sources=(Hdf5Reader.cxx IsolatedReader.cxx) ;;
  hdf5-direct) main=FuzzHdf5.cxx; sources=(Hdf5Reader.cxx IsolatedReader.cxx) ;;
  tiff) main=FuzzTiff.cxx; sources=(TiffReader.cxx) ;;
  spec) main=FuzzSpec.cxx; sources=(SpecAngles.cxx) ;;
  *) echo "run.sh: unknown target $target" >&2; exit 2 ;;
esac
mkdir -p "$out/corpus"

if ! command -v "$cxx" > /dev/null ||
   ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long){return 0;}' |
     "$cxx" -x c++ -fsanitize=fuzzer - -o "$out/probe" 2> /dev/null; then
  echo "run.sh: $cxx with libFuzzer is not available; skipping"
  exit 77
fi

flags=(-std=c++17 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$import" -I"$repo/rootlite/core/inc" -isystem /usr/include/hdf -isystem /usr/include/hdf5/serial
       -isystem /usr/include/x86_64-linux-gnu)
libs=(-L/usr/lib/x86_64-linux-gnu/hdf5/serial -lhdf5 -lmfhdf -ldf -ltiff -lm -lpthread)
files=("$here/$main" "$import/ImportFrames.cxx")
for s in "${sources[@]}"; do files+=("$import/$s"); done

# Rebuild when a source or header changed.
stamp=$(cat "${files[@]}" "$import"/*.h "$here"/*.h "$0" | sha1sum | cut -c1-40)
if [[ ! -x "$out/fuzz_$target" || "$(cat "$out/stamp" 2> /dev/null)" != "$stamp" ]]; then
  defines=()
  [[ $target == *-direct ]] && defines=(-DFUZZ_DIRECT)
  "$cxx" "${flags[@]}" "${defines[@]}" "${files[@]}" "${libs[@]}" -o "$out/fuzz_$target"
  echo "$stamp" > "$out/stamp"
fi

# Leaks inside the format libraries' own error paths are theirs, not ours.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp:print_suppressions=0}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
format=${target%-direct}
options=()
[[ $target == *-direct ]] && options=(-fork=1 -ignore_crashes=1)
# libhdf5 itself may ask for gigabytes on a corrupted header (and gets an
# error back when the memory is not there): that is no finding of ours.
[[ $target == hdf5* ]] && options+=(-malloc_limit_mb=16384)
exec "$out/fuzz_$target" "${options[@]}" "$out/corpus" "$here/seeds/$format" "$here/regressions/$format" \
  -max_total_time="$seconds" -seed="${FUZZ_SEED:-0}" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="$out/"
