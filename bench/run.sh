#!/usr/bin/env bash
# Runs every benchmark and prints the performance table: our figure, the peer program measured
# beside it in the same run, the ratio and the goal.
#
#   bench/run.sh              builds the release binary, runs the Google Benchmark programs of
#                             bench/, then the seven figures (about three minutes)
#   bench/run.sh --table      only the seven figures
#   bench/run.sh --quick      the waiting figures over 10 s instead of 60 s
#
# TKS_BENCH_WAIT=S sets the waiting time of figure 4 (default 60 s); TKS_BENCH_DATA=DIR the
# scratch folder for the fixture files (default /tmp/tks-bench, kept between runs).
set -euo pipefail
cd "$(dirname "$0")/.."

wait_s=${TKS_BENCH_WAIT:-60}
only_table=0
for arg in "$@"; do
  case "$arg" in
    --quick) wait_s=${TKS_BENCH_WAIT:-10} ;;
    --table) only_table=1 ;;
    *) sed -n '2,12p' "$0" >&2; exit 2 ;;
  esac
done

for tool in hyperfine less top ls wc; do
  command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is missing (./build.sh bench installs it)" >&2; exit 1; }
done

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null

build=build/release
bin=$build/tablaturoskope
pty=$build/bench/perf/perf_pty
once=$build/bench/perf/perf_once
data=${TKS_BENCH_DATA:-/tmp/tks-bench}
out=$build/bench/figures
mkdir -p "$data" "$out"
rm -f "$out"/*

# ---------------------------------------------------------------- the other benchmark programs
if [ "$only_table" -eq 0 ]; then
  for b in "$build"/bench/bench_*; do
    [ -x "$b" ] || continue
    [ "$(basename "$b")" = bench_perf_disk ] && continue  # run below for the table
    echo "== $(basename "$b")"
    "$b" --benchmark_min_time=0.2
  done
fi

# ---------------------------------------------------------------- fixtures
echo "== fixtures in $data" >&2
printf 'Am  G  F  E  - one line of tablature\n' >"$data/one-line.txt"
for n in 1000 10000 100000; do "$once" make-dir "$data/dir-$n" "$n"; done
mkdir -p "$data/viewer" "$data/pick"
"$once" make-text "$data/viewer/song.txt" 3500 500000
# The selector's folder for 6 and 7: the big directory and the song, behind links.
ln -sfn ../dir-100000 "$data/pick/big"
ln -sf ../viewer/song.txt "$data/pick/song.txt"
for n in 1000 10000 100000; do
  "$once" make-text "$data/l$n.txt" "$n" $((n * 16))
done

# value FILE NAME: the number a measuring tool printed as "NAME value".
value() { awk -v k="$2" '$1 == k && $2 != "nan" && $2 != "-nan" { print $2 }' "$1" 2>/dev/null || true; }

# ---------------------------------------------------------------- 4: waiting, in the background
# Three programs wait side by side: ours at the main screen with the screen saver switched off,
# ours in the saver's light stage (it starts after 25 idle seconds), and top refreshing each
# second. Their CPU time is counted over the same number of seconds.
echo "== figure 4 runs in the background for $((wait_s + 28)) s" >&2
"$pty" idle --prep Enter,F4 --warmup 1 --seconds "$wait_s" -- "$bin" >"$out/idle-main.txt" 2>&1 &
idle_main=$!
"$pty" idle --prep Enter --warmup 28 --seconds "$wait_s" -- "$bin" >"$out/idle-light.txt" 2>&1 &
idle_light=$!
"$pty" idle --warmup 1 --seconds "$wait_s" -- top -d 1 >"$out/idle-top.txt" 2>&1 &
idle_top=$!

# ---------------------------------------------------------------- 1: start-up
echo "== figure 1: start-up" >&2
"$pty" startup --runs 30 -- "$bin" >"$out/startup.txt" 2>"$out/startup.err" || true
"$pty" startup --runs 30 --until "(END)" -- less "$data/one-line.txt" >"$out/startup-less.txt" || true

# ---------------------------------------------------------------- 2: key to frame
echo "== figure 2: key to frame" >&2
"$pty" latency --keys 1000 --keyset main --prep Enter -- "$bin" >"$out/latency.txt" 2>"$out/latency.err" || true
"$pty" latency --keys 1000 --keyset less -- less "$data/viewer/song.txt" >"$out/latency-less.txt" || true

# ---------------------------------------------------------------- 3: bytes per key
echo "== figure 3: bytes per key" >&2
script=""
for k in 2 3 4 5 6 7 8 9 0 - = 1; do script+="root:$k,"; done
for k in Down Down Down Down Down Down Up Up Up Up Up Up; do script+="scroll:$k,"; done
for i in 1 2 3 4 5 6; do script+="F7:F7,"; done
for i in 1 2 3 4 5; do script+="neck_open:F9,neck_close:Esc,"; done
"$pty" keys --prep Enter --keys "$script" -- "$bin" >"$out/bytes.txt" 2>"$out/bytes.err" || true
# The same root changes and scrolls in the 256- and 16-colour tiers, for comparison.
script=""
for k in 2 3 4 5 6 7; do script+="root:$k,"; done
for k in Down Down Down Up Up Up; do script+="scroll:$k,"; done
"$pty" keys --env COLORTERM= --prep Enter --keys "$script" -- "$bin" >"$out/bytes-256.txt" 2>/dev/null || true
"$pty" keys --env TERM=xterm --env COLORTERM= --prep Enter --keys "$script" -- "$bin" \
  >"$out/bytes-16.txt" 2>/dev/null || true
script=""
for i in 1 2 3 4 5 6 7 8 9 10; do script+="viewer_pgdn:PgDn,"; done
# The viewer opens on the one file of its folder: F10, End (the last entry), Enter.
"$pty" keys --cwd "$data/viewer" --prep Enter,F10,End,Enter --expect "File:" --keys "$script" \
  -- "$(realpath "$bin")" >"$out/bytes-viewer.txt" 2>"$out/bytes-viewer.err" || true

# ---------------------------------------------------------------- 5: peak memory
echo "== figure 5: peak memory" >&2
"$pty" rss --cwd "$data/viewer" --prep Enter,F10,End,Enter --expect "File:" \
  -- "$(realpath "$bin")" >"$out/rss.txt" 2>"$out/rss.err" || true
"$pty" rss --prep G -- less "$data/viewer/song.txt" >"$out/rss-less.txt" || true

# ---------------------------------------------------------------- 6 and 7: listing and loading
echo "== figures 6 and 7: listing and loading" >&2
# In the program: from Enter on the folder (or the file) in the selector to the last frame of
# the listing (or of the viewer's first page). Back out, and again, five times.
script=""
for i in 1 2 3 4 5; do script+="-:Down,list:Enter,-:Enter,"; done
"$pty" keys --cwd "$data/pick" --prep Enter,F10 --keys "$script" --expect-end BIG \
  -- "$(realpath "$bin")" >"$out/list-pty.txt" 2>"$out/list-pty.err" || true
script=""
for i in 1 2 3 4 5; do script+="-:End,load:Enter,-:Esc,-:F10,"; done
"$pty" keys --cwd "$data/pick" --prep Enter,F10 --keys "$script" --expect-end song \
  -- "$(realpath "$bin")" >"$out/load-pty.txt" 2>"$out/load-pty.err" || true
# As whole commands beside the peers, timed alike by hyperfine.
hf() {  # hf NAME COMMAND PEER
  hyperfine -N --warmup 3 --min-runs 20 --style none --export-csv "$out/$1.csv" "$2" "$3" \
    >/dev/null 2>"$out/$1.log" || true
}
hf listing "$once list $data/dir-100000" "ls -U $data/dir-100000"
hf loading "$once load $data/viewer/song.txt" "wc -l $data/viewer/song.txt"
for n in 1000 10000 100000; do
  hf "listing-$n" "$once list $data/dir-$n" "ls -U $data/dir-$n"
  hf "loading-$n" "$once read $data/l$n.txt" "wc -l $data/l$n.txt"
done
# The same growth in-process, without the cost of starting a process.
TKS_BENCH_DATA="$data" "$build/bench/bench_perf_disk" --benchmark_out="$out/disk.csv" \
  --benchmark_out_format=csv >/dev/null 2>"$out/disk.log" || true
# gb_ms NAME: real time of a Google Benchmark case, in milliseconds.
gb_ms() { awk -F, -v n="\"$1\"" '$1 == n { printf "%.3f", $3 }' "$out/disk.csv" 2>/dev/null || true; }
# csv_ms FILE ROW: the median of row 1 (ours) or 2 (the peer), in milliseconds.
csv_ms() { awk -F, -v r="$2" 'NR == r + 1 { printf "%.3f", $4 * 1000 }' "$1" 2>/dev/null || true; }

wait "$idle_main" "$idle_light" "$idle_top" || true

# ---------------------------------------------------------------- the table
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "-"; else printf "%.2f", a / b }'; }
# verdict VALUE OP LIMIT
verdict() { awk -v v="$1" -v op="$2" -v l="$3" 'BEGIN {
  if (v == "" || v == "-") { print "n/a"; exit }
  ok = (op == "<") ? (v < l) : (v <= l); print ok ? "ok" : "MISS" }'; }
or_na() { [ -n "$1" ] && echo "$1" || echo "-"; }

s_ours=$(value "$out/startup.txt" median_ms); s_less=$(value "$out/startup-less.txt" median_ms)
l_med=$(value "$out/latency.txt" median_ms); l_p99=$(value "$out/latency.txt" p99_ms)
ll_med=$(value "$out/latency-less.txt" median_ms); ll_p99=$(value "$out/latency-less.txt" p99_ms)
c_main=$(value "$out/idle-main.txt" core_percent); c_light=$(value "$out/idle-light.txt" core_percent)
c_top=$(value "$out/idle-top.txt" core_percent); lights=$(value "$out/idle-light.txt" title_changes)
r_ours=$(value "$out/rss.txt" peak_rss_kib); r_less=$(value "$out/rss-less.txt" peak_rss_kib)
ls_ours=$(csv_ms "$out/listing.csv" 1); ls_peer=$(csv_ms "$out/listing.csv" 2)
ld_ours=$(csv_ms "$out/loading.csv" 1); ld_peer=$(csv_ms "$out/loading.csv" 2)
ls_pty=$(value "$out/list-pty.txt" list_ms); ld_pty=$(value "$out/load-pty.txt" load_ms)

table="$out/table.md"
{
  echo "Machine: $(nproc) x $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(uname -sr); $(date -u '+%Y-%m-%d %H:%M UTC'); waiting figures over ${wait_s} s"
  echo
  echo "| # | Figure | Ours | Peer, same run | Ratio | Goal | |"
  echo "|---|---|---|---|---|---|---|"
  echo "| 1 | Start-up to first full frame (median of 30) | $(or_na "$s_ours") ms | less, one-line file: $(or_na "$s_less") ms | $(ratio "$s_ours" "$s_less") | < 10 ms | $(verdict "$s_ours" "<" 10) |"
  echo "| 2 | Key to frame, 1,000 root changes and scrolls: median | $(or_na "$l_med") ms | less, line scrolls: $(or_na "$ll_med") ms | $(ratio "$l_med" "$ll_med") | < 1 ms | $(verdict "$l_med" "<" 1) |"
  echo "|   | ... 99th percentile | $(or_na "$l_p99") ms | less: $(or_na "$ll_p99") ms | $(ratio "$l_p99" "$ll_p99") | | |"
  for k in root scroll F7 neck_open neck_close viewer_pgdn; do
    f="$out/bytes.txt"
    [ -n "$(value "$f" "${k}_bytes")" ] || f="$out/bytes-viewer.txt"
    b=$(value "$f" "${k}_bytes"); c=$(value "$f" "${k}_cells"); g=$(value "$f" "${k}_glyph_bytes")
    r=$(ratio "$b" "$c")
    echo "| 3 | Bytes written per key: $k (median) | $(or_na "$b") B | cells changed: $(or_na "$c") (their glyphs: $(or_na "$g") B, ratio $(ratio "$b" "$g")) | $r | <= 3 | $(verdict "$r" "<=" 3) |"
  done
  echo "|   | ... the same in 256 colours: root $(or_na "$(value "$out/bytes-256.txt" root_bytes)") B, scroll $(or_na "$(value "$out/bytes-256.txt" scroll_bytes)") B; in 16 colours: root $(or_na "$(value "$out/bytes-16.txt" root_bytes)") B, scroll $(or_na "$(value "$out/bytes-16.txt" scroll_bytes)") B | | | | | |"
  echo "| 4 | CPU waiting at the main screen, ${wait_s} s | $(or_na "$c_main") % | top -d 1: $(or_na "$c_top") % | $(ratio "$c_main" "$c_top") | < 0.1 % | $(verdict "$c_main" "<" 0.1) |"
  echo "|   | CPU in the saver's light stage, ${wait_s} s ($(or_na "$lights") light changes seen) | $(or_na "$c_light") % | top -d 1: $(or_na "$c_top") % | $(ratio "$c_light" "$c_top") | < 0.1 % | $(verdict "$c_light" "<" 0.1) |"
  echo "| 5 | Peak RSS, 500,000-byte file in the viewer | $(or_na "$r_ours") KiB | less, same file, at its end: $(or_na "$r_less") KiB | $(ratio "$r_ours" "$r_less") | < 8192 KiB | $(verdict "$r_ours" "<" 8192) |"
  echo "| 6 | Listing 100,000 entries in the selector, Enter to last frame (median of 5) | $(or_na "$ls_pty") ms | ls -U: $(or_na "$ls_peer") ms | $(ratio "$ls_pty" "$ls_peer") | < 3 | $(verdict "$(ratio "$ls_pty" "$ls_peer")" "<" 3) |"
  echo "|   | ... the listing as a whole command | $(or_na "$ls_ours") ms | ls -U: $(or_na "$ls_peer") ms | $(ratio "$ls_ours" "$ls_peer") | | |"
  echo "| 7 | Loading 500,000 bytes, 3,500 lines in the viewer, Enter to first page (median of 5) | $(or_na "$ld_pty") ms | wc -l: $(or_na "$ld_peer") ms | $(ratio "$ld_pty" "$ld_peer") | < 3 | $(verdict "$(ratio "$ld_pty" "$ld_peer")" "<" 3) |"
  echo "|   | ... the loading as a whole command | $(or_na "$ld_ours") ms | wc -l: $(or_na "$ld_peer") ms | $(ratio "$ld_ours" "$ld_peer") | | |"
  echo
  echo "Growth of 6 and 7, in ms: in-process (Google Benchmark) and as whole commands beside the peer."
  echo "Reading goes through every line of the file here; the viewer itself stops at 3,500 lines."
  echo
  echo "| Entries or lines | Listing in-process | Listing command | ls -U | Reading in-process | Reading command | wc -l |"
  echo "|---|---|---|---|---|---|---|"
  for n in 1000 10000 100000; do
    echo "| $n | $(or_na "$(gb_ms "BM_ListDirectory/$n")") | $(or_na "$(csv_ms "$out/listing-$n.csv" 1)") | $(or_na "$(csv_ms "$out/listing-$n.csv" 2)") | $(or_na "$(gb_ms "BM_ReadTextLines/$n")") | $(or_na "$(csv_ms "$out/loading-$n.csv" 1)") | $(or_na "$(csv_ms "$out/loading-$n.csv" 2)") |"
  done
  echo
  fit() { awk -F, -v n="\"$1\"" '$1 == n { printf "%.0f", $3 }' "$out/disk.csv" 2>/dev/null || true; }
  rms() { awk -F, -v n="\"$1\"" '$1 == n { printf "%.1f", $3 * 100 }' "$out/disk.csv" 2>/dev/null || true; }
  echo "Linear fit (Google Benchmark, O(N)): listing $(or_na "$(fit BM_ListDirectory_BigO)") ns per entry, RMS $(or_na "$(rms BM_ListDirectory_RMS)") %; reading $(or_na "$(fit BM_ReadTextLines_BigO)") ns per line, RMS $(or_na "$(rms BM_ReadTextLines_RMS)") %."
} >"$table"

echo
cat "$table"
for f in "$out"/*.err; do
  if [ -s "$f" ]; then
    echo
    echo "Note from $(basename "$f" .err):"
    head -8 "$f"
  fi
done
echo
echo "(table saved in $table)"
