#!/usr/bin/env bash
# Builds one reader fuzzer with clang (libFuzzer, AddressSanitizer, UBSan)
# from the reader sources, runs it in process over its seeds, and sorts what
# it finds: a crash or hang inside libhdf4, libhdf5 or libtiff themselves is
# the library's, kept apart under library-crashes/ of the output folder; any
# other finding (a crash in our code, a leak, undefined behaviour) fails.
# usage: run.sh hdf4|hdf5|tiff|spec [seconds] [build folder]
#        (exit 77: no clang fuzzer here)
# FUZZ_KEEP_GOING=1 runs libFuzzer's fork mode, going on past crashes (for
# long runs; the libraries crash often on the HDF inputs).
set -uo pipefail
target=${1:?usage: run.sh hdf4|hdf5|tiff|spec [seconds] [build folder]}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
import=$(cd "$here/.." && pwd)
repo=$(cd "$import/../.." && pwd)
out=${3:-${TMPDIR:-/tmp}/tovalin_import_fuzz}/$target
cxx=${CLANGXX:-clang++}
case $target in
  hdf4) main=FuzzHdf4.cxx; sources=(Hdf4Reader.cxx) ;;
  hdf5) main=FuzzHdf5.cxx; sources=(Hdf5Reader.cxx) ;;
  tiff) main=FuzzTiff.cxx; sources=(TiffReader.cxx) ;;
  spec) main=FuzzSpec.cxx; sources=(SpecAngles.cxx) ;;
  *) echo "run.sh: unknown target $target" >&2; exit 2 ;;
esac
# FUZZ_FRESH=1 (the suite's short runs) starts from the seeds alone, so that a
# fixed seed explores the same inputs every time.
[[ ${FUZZ_FRESH:-0} == 1 ]] && rm -rf "$out/corpus"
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
  "$cxx" "${flags[@]}" "${files[@]}" "${libs[@]}" -o "$out/fuzz_$target" || exit 1
  echo "$stamp" > "$out/stamp"
fi

# Leaks: only the libraries' own frames known to leak are suppressed.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:fast_unwind_on_malloc=0}
options=()
[[ ${FUZZ_KEEP_GOING:-0} == 1 ]] && options=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
# libhdf5 itself may ask for gigabytes on a corrupted header (and gets an
# error back when the memory is not there): that is no finding of ours.
[[ $target == hdf5 ]] && options+=(-malloc_limit_mb=16384)
findings="$out/findings"
rm -rf "$findings" && mkdir -p "$findings" "$out/library-crashes"
# The fuzzer dies with this script, however the script ends.
setpriv --pdeathsig KILL "$out/fuzz_$target" "${options[@]}" "$out/corpus" "$here/seeds/$target" "$here/regressions/$target" \
  -max_total_time="$seconds" -seed="${FUZZ_SEED:-0}" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
  -error_exitcode=1 -print_final_stats=1 -artifact_prefix="$findings/"
status=$?

# The first frame of a report's stack that is not the sanitizers' (linked into the fuzzer) or the C
# library's own.
top_frame() {
  grep -E '^ *#[0-9]+ ' | grep -vE 'in (__interceptor_|__asan|__sanitizer|__ubsan|__lsan|malloc|calloc|realloc|free|operator new|operator delete|raise|abort|__GI_)|libclang_rt|compiler-rt|/sanitizer_common/|/asan/|/ubsan/|/sysdeps/|libc\.so|in __(mem|str)' |
    grep -vE ' (nptl|signal|stdlib|libio|debug|string|csu)/|\(/[^)]*/fuzz_[a-z0-9]+\+0x' |
    grep -vE 'in fuzzer::|LLVMFuzzerTestOneInput' | head -1
}
ours=0 library=0
for f in "$findings"/*; do
  [[ -f $f ]] || continue
  name=$(basename "$f")
  # A huge allocation stops the replay with its stack, before the memory is touched.
  report=$(timeout 60 setpriv --pdeathsig KILL "$out/fuzz_$target" "$f" -timeout=10 -rss_limit_mb=16384 \
             -malloc_limit_mb=2048 2>&1)
  replayed=$?
  frame=$(top_frame <<< "$report")
  if (( replayed == 0 )) && [[ $name != leak-* ]]; then
    # libhdf4 keeps state from file to file in one process; the importer reads each file in a fresh child.
    mkdir -p "$out/unreproduced" && mv "$f" "$out/unreproduced/$name"
    echo "run.sh: $name does not fail on its own in a fresh process; kept in unreproduced/"
  elif [[ $name != leak-* && $frame =~ lib(df|mfhdf|hdf5[_a-z]*|tiff|jpeg|z)\.so ]]; then
    mv "$f" "$out/library-crashes/$name"
    library=$((library + 1))
    echo "run.sh: $name is the library's own: $frame"
  else
    ours=$((ours + 1))
    echo "run.sh: FINDING $f${frame:+ at $frame}"
  fi
done
if (( ours > 0 )); then exit 1; fi
# Without findings of ours, libFuzzer's status stands unless a library finding ended the run.
if (( status != 0 && library == 0 )); then exit "$status"; fi
exit 0
