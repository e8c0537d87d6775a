# Full-size scans through the generator and the importer: time and peak
# resident memory (the largest of the process and its children, as
# /usr/bin/time reports it) of `mkscan --frames` and of `tovalin-import`, for
# HDF5 stacks and TIFF frames, at 512² × 100, 1024² × 200 and 2048² × 200,
# and the growth of the import's time per pixel-step from the smallest scan
# to the largest (at most 1.3×). Sourced by scripts/bench-big.
# shellcheck shell=bash

# bench_big_import BUILD DATA OUT [SIZES...]
#   BUILD a (release) build folder with tools/mkscan/mkscan and tools/import/tovalin-import
#   DATA  scratch folder; each scan is made fresh in it and removed after
#   OUT   the table (Markdown) is written to OUT/import.md and printed
#   SIZES "NX STEPS" pairs (square scans), default "512 100" "1024 200" "2048 200"
bench_big_import() {
  local bin=$1 data=$2 out=$3
  shift 3
  local sizes=("$@")
  [ ${#sizes[@]} -gt 0 ] || sizes=("512 100" "1024 200" "2048 200")
  local mkscan=$bin/tools/mkscan/mkscan import=$bin/tools/import/tovalin-import
  [ -x "$mkscan" ] && [ -x "$import" ] || { echo "bench_big_import: no mkscan or tovalin-import in $bin" >&2; return 1; }
  [ -x /usr/bin/time ] || { echo "bench_big_import: /usr/bin/time is missing (Debian package time)" >&2; return 1; }
  mkdir -p "$data" "$out"
  local table=$out/import.md load_start
  load_start=$(cut -d' ' -f1-3 /proc/loadavg)
  {
    echo "| scan | format | mkscan s | mkscan peak MB | import s | import peak MB | import ns per pixel-step |"
    echo "|---|---|---|---|---|---|---|"
  } >"$table"
  local size format first_hdf5= first_tiff= last_hdf5= last_tiff=
  for size in "${sizes[@]}"; do
    local n=${size% *} steps=${size#* }
    for format in hdf5 tiff; do
      local dir=$data/big-$n-$steps-$format
      rm -rf "$dir"
      mkdir -p "$dir"
      local inputs=("$dir/S_scan12_frames.h5") extra=()
      /usr/bin/time -f "%e %M" -o "$dir/mkscan.time" "$mkscan" --nx "$n" --ny "$n" --steps "$steps" --frames "$format" \
        --prefix S --out "$dir" --quiet >/dev/null || { echo "bench_big_import: mkscan failed at $n" >&2; return 1; }
      if [ "$format" = tiff ]; then
        inputs=("$dir"/S_scan12_frames/frame_*.tif)
        extra=(--start 10.25 --step 0.005)
      fi
      /usr/bin/time -f "%e %M" -o "$dir/import.time" "$import" "${inputs[@]}" "${extra[@]}" -o "$dir/curves.root" \
        --log "$dir/S.log" --scan 12 -q || { echo "bench_big_import: tovalin-import failed at $n ($format)" >&2; return 1; }
      local ms mm is im per
      read -r ms mm <"$dir/mkscan.time"
      read -r is im <"$dir/import.time"
      per=$(awk -v s="$is" -v n="$n" -v k="$steps" 'BEGIN { printf "%.1f", s * 1e9 / (n * n * k) }')
      printf '| %s² × %s | %s | %s | %d | %s | %d | %s |\n' "$n" "$steps" "$format" "$ms" $((mm / 1024)) "$is" \
        $((im / 1024)) "$per" >>"$table"
      if [ "$format" = hdf5 ]; then first_hdf5=${first_hdf5:-$per} last_hdf5=$per; else first_tiff=${first_tiff:-$per} last_tiff=$per; fi
      rm -rf "$dir" # a full-size scan and its curves take 3 GB
    done
  done
  {
    echo
    awk -v a="$first_hdf5" -v b="$last_hdf5" -v c="$first_tiff" -v d="$last_tiff" \
      'BEGIN { printf "Growth of the import time per pixel-step, smallest to largest: HDF5 %.2fx, TIFF %.2fx (at most 1.3x)\n", b / a, d / c }'
    echo "Load (1, 5, 15 min) at the start: $load_start; at the end: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores"
  } >>"$table"
  cat "$table"
}
