#!/usr/bin/env bash
# Runs every benchmark and prints the performance table: our figure, the peer program measured
# beside it in the same run, the ratio and the goal.
#
#   bench/run.sh              builds the release binary, runs the Google Benchmark programs of
#                             bench/, then the seven figures, each beside its floor and its
#                             peer, with a verdict against its goal (about four minutes)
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

for tool in less top ls wc; do
  command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is missing (./build.sh bench installs it)" >&2; exit 1; }
done

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null

build=build/release
bin=$build/tablaturoskope
pty=$build/bench/perf/perf_pty
once=$build/bench/perf/perf_once
floor=$build/bench/floor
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
# The programs wait side by side over the same seconds: ours at the main screen with the saver
# switched off (F4), in the saver's light stage (after 25 idle seconds), in its picture (F3) on
# each terminal path (palette sequences, colours in the cells, the sixteen ANSI colours); the
# floor (one wake-up a second writing the clock's bytes); the light stage's floor (ten wake-ups a
# second writing the lights' title) and the palette path's (30 wake-ups a second writing the
# pattern's palette entries); and top refreshing each second.
echo "== figure 4 runs in the background for $((wait_s + 28)) s" >&2
idle_pids=()
idle() {  # idle NAME WARMUP ARGS... -- CMD
  local name=$1 warmup=$2
  shift 2
  "$pty" idle --warmup "$warmup" --seconds "$wait_s" "$@" >"$out/idle-$name.txt" 2>&1 &
  idle_pids+=($!)
}
idle main 1 --prep Enter,F4 -- "$bin"
idle light 28 --prep Enter -- "$bin"
idle picture-osc4 1 --env TKS_PALETTE=osc4 --prep Enter,F3 -- "$bin"
idle picture-cells 1 --env TKS_PALETTE=cells --prep Enter,F3 -- "$bin"
idle picture-16 1 --env TERM=xterm --env COLORTERM= --prep Enter,F3 -- "$bin"
idle floor 1 -- "$floor/floor_wait"
idle light-floor 28 -- "$floor/floor_lights"
idle picture-floor 1 -- "$floor/floor_palette"
idle top 1 -- top -d 1

# ---------------------------------------------------------------- 3: bytes per key
# Each key's bytes beside the floor under them (perf/floor.h: the cheapest sequence found for the
# same change of the screen, proven by replaying it), in each colour tier.
echo "== figure 3: bytes per key" >&2
script=""
for k in 2 3 4 5 6 7 8 9 0 - = 1; do script+="root:$k,"; done
for k in Down Down Down Down Down Down Up Up Up Up Up Up; do script+="scroll:$k,"; done
for i in 1 2 3 4 5 6; do script+="F7:F7,"; done
for i in 1 2 3 4 5; do script+="neck_open:F9,neck_close:Esc,"; done
viewer_script=""
for i in 1 2 3 4 5 6 7 8 9 10; do viewer_script+="viewer_pgdn:PgDn,"; done
tier_env() {  # the terminal of each tier
  case $1 in
    true) echo "--env COLORTERM=truecolor" ;;
    256) echo "--env COLORTERM=" ;;
    16) echo "--env TERM=xterm --env COLORTERM=" ;;
  esac
}
for tier in true 256 16; do
  # shellcheck disable=SC2046
  "$pty" keys $(tier_env $tier) --tier $tier --prep Enter --keys "$script" -- "$bin" \
    >"$out/bytes-$tier.txt" 2>"$out/bytes-$tier.err" || true
  # The viewer opens on the one file of its folder: F10, End (the last entry), Enter.
  # shellcheck disable=SC2046
  "$pty" keys $(tier_env $tier) --tier $tier --cwd "$data/viewer" --prep Enter,F10,End,Enter \
    --expect "File:" --keys "$viewer_script" -- "$(realpath "$bin")" \
    >>"$out/bytes-$tier.txt" 2>"$out/bytes-viewer-$tier.err" || true
done

# ---------------------------------------------------------------- 1: start-up
echo "== figure 1: start-up" >&2
# Ours and less start in turn (--peer), so that the two share the same seconds.
"$pty" startup --runs 30 --save "$out/first-frame.bin" --peer-until "(END)" \
  -- "$bin" --peer less "$data/one-line.txt" >"$out/startup.txt" 2>"$out/startup.err" || true
"$pty" startup --runs 30 -- "$floor/floor_frame" "$out/first-frame.bin" >"$out/startup-floor.txt" || true

# ---------------------------------------------------------------- 2: key to frame
echo "== figure 2: key to frame" >&2
# The floor answers each key with one frame of our frame's size: a root change, then a scroll.
# It runs beside ours, the two taking the keys in turn (--peer).
"$pty" latency --keys 1000 --keyset main --prep Enter -- "$bin" --peer "$floor/floor_keys" \
  "$(value "$out/bytes-true.txt" root_bytes)" "$(value "$out/bytes-true.txt" scroll_bytes)" \
  >"$out/latency.txt" 2>"$out/latency.err" || true
sed -n 's/^peer_//p' "$out/latency.txt" >"$out/latency-floor.txt"
"$pty" latency --keys 1000 --keyset less -- less "$data/viewer/song.txt" >"$out/latency-less.txt" || true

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
# Opening the file as a whole command, to its first page, beside less doing the same: where
# the program takes a file on its command line.
first_line=$(head -c 12 "$data/viewer/song.txt")
if "$bin" --help 2>&1 | grep -q FILE; then
  "$pty" startup --runs 30 --until "$first_line" --peer-until "$first_line" \
    -- "$bin" "$data/viewer/song.txt" --peer less "$data/viewer/song.txt" \
    >"$out/open.txt" 2>"$out/open.err" || true
fi
# As whole commands beside the peers, their output sent to /dev/null: `perf_pty commands` runs
# the two in turn, ours first in every other pair (a hundred pairs after three to warm up), as
# the machine's speed drifts over seconds and a timer that takes all of one command's runs
# before the other's puts the two in different weather. $out/NAME.txt holds the driver's lines:
# median_ms for ours, peer_median_ms for the peer.
in_turn() {  # in_turn NAME COMMAND PEER
  local name=$1 ours=$2 peer=$3
  # shellcheck disable=SC2086 # each command is its words, split at blanks
  "$pty" commands --runs 100 -- $ours --peer $peer >"$out/$name.txt" 2>"$out/$name.log" || true
}
in_turn listing "$once list $data/dir-100000" "ls -U $data/dir-100000"
in_turn loading "$once load $data/viewer/song.txt" "wc -l $data/viewer/song.txt"
for n in 1000 10000 100000; do
  in_turn "listing-$n" "$once list $data/dir-$n" "ls -U $data/dir-$n"
  in_turn "loading-$n" "$once read $data/l$n.txt" "wc -l $data/l$n.txt"
done
# The same growth in-process, without the cost of starting a process, and the floors.
# Five repetitions of each case, in random order among the others' (ours and its floor in
# turn, as for the whole commands); each figure is the median of a case's repetitions.
TKS_BENCH_DATA="$data" "$build/bench/bench_perf_disk" --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/disk.csv" --benchmark_out_format=csv >/dev/null 2>"$out/disk.log" || true
# gb_ms NAME: real time of a Google Benchmark case, the median of its repetitions, in ms.
gb_ms() { awk -F, -v n="\"$1_median\"" '$1 == n { printf "%.3f", $3 }' "$out/disk.csv" 2>/dev/null || true; }

wait "${idle_pids[@]}" || true

# ---------------------------------------------------------------- the table
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "-"; else printf "%.2f", a / b }'; }
# verdict VALUE OP LIMIT
verdict() { awk -v v="$1" -v op="$2" -v l="$3" 'BEGIN {
  if (v == "" || v == "-") { print "n/a"; exit }
  ok = (op == "<") ? (v < l) : (v <= l); print ok ? "ok" : "MISS" }'; }
or_na() { [ -n "$1" ] && echo "$1" || echo "-"; }
# row NUMBER FIGURE OURS FLOOR PEER_NAME PEER UNIT GOAL_TEXT VERDICT_ON OP LIMIT
# VERDICT_ON is floor, peer, ours (the figure itself) or none (a figure shown for its context).
# A figure of ours that misses a limit its floor misses too says so: on that machine no program
# could meet it.
row() {
  local rf rp v floor="-" peer="-" verdict_text=""
  rf=$(ratio "$3" "$4"); rp=$(ratio "$3" "$6")
  [ -n "$4" ] && floor="$4$7"
  [ -n "$6" ] && peer="$5: $6$7"
  case ${9} in floor) v=$rf ;; peer) v=$rp ;; ours) v=$3 ;; *) v="" ;; esac
  [ "${9}" = none ] || verdict_text=$(verdict "$v" "${10}" "${11}")
  if [ "${9}" = ours ] && [ "$verdict_text" = MISS ] && [ "$(verdict "$4" "${10}" "${11}")" = MISS ]; then
    verdict_text="MISS (the floor too)"
  fi
  echo "| $1 | $2 | $(or_na "$3")$7 | $floor | $rf | $peer | $rp | ${8} | $verdict_text |"
}
rate() { awk -v b="$1" -v s="$2" 'BEGIN { if (b == "" || s == "") print ""; else printf "%.1f", b / s / 1000 }'; }

table="$out/table.md"
{
  echo "Machine: $(nproc) x $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(uname -sr); $(date -u '+%Y-%m-%d %H:%M UTC'); waiting figures over ${wait_s} s"
  echo
  echo "| # | Figure | Ours | Floor | Ours / floor | Peer, same run | Ours / peer | Goal | |"
  echo "|---|---|---|---|---|---|---|---|---|"
  row 1 "Start-up to first full frame (median of 30)" "$(value "$out/startup.txt" median_ms)" \
    "$(value "$out/startup-floor.txt" median_ms)" "less, one-line file" \
    "$(value "$out/startup.txt" peer_median_ms)" " ms" "ours / peer <= 1" peer "<=" 1
  row 2 "Key to frame, 1,000 root changes and scrolls: median" "$(value "$out/latency.txt" median_ms)" \
    "$(value "$out/latency-floor.txt" median_ms)" "less, line scrolls" \
    "$(value "$out/latency-less.txt" median_ms)" " ms" "ours / floor <= 1.3" floor "<=" 1.3
  row 2 "... 99th percentile" "$(value "$out/latency.txt" p99_ms)" \
    "$(value "$out/latency-floor.txt" p99_ms)" "less" "$(value "$out/latency-less.txt" p99_ms)" " ms" "" none "<=" 1e9
  for tier in true 256 16; do
    f="$out/bytes-$tier.txt"
    case $tier in true) tn="truecolor" ;; 256) tn="256 colours" ;; 16) tn="16 colours" ;; esac
    for k in root scroll F7 neck_open neck_close viewer_pgdn; do
      row 3 "Bytes per key, $tn: $k (median; $(or_na "$(value "$f" "${k}_cells")") cells change)" \
        "$(value "$f" "${k}_bytes")" "$(value "$f" "${k}_floor_bytes")" "-" "" " B" \
        "ours / floor <= 1.15" floor "<=" 1.15
    done
  done
  c_floor=$(value "$out/idle-floor.txt" core_percent); c_top=$(value "$out/idle-top.txt" core_percent)
  row 4 "CPU waiting at the main screen" "$(value "$out/idle-main.txt" core_percent)" "$c_floor" \
    "top -d 1" "$c_top" " %" "< 0.1 %" ours "<" 0.1
  row 4 "CPU in the saver's light stage ($(or_na "$(value "$out/idle-light.txt" title_changes)") light changes seen)" \
    "$(value "$out/idle-light.txt" core_percent)" "$(value "$out/idle-light-floor.txt" core_percent)" \
    "top -d 1" "$c_top" " %" "< 0.1 %" ours "<" 0.1
  for path in osc4 cells 16; do
    f="$out/idle-picture-$path.txt"
    case $path in osc4) pn="palette sequences" ;; cells) pn="colours in the cells" ;; 16) pn="16 colours" ;; esac
    pf=""
    [ "$path" = osc4 ] && pf=$(value "$out/idle-picture-floor.txt" core_percent)
    row 4 "CPU in the saver's picture, $pn" "$(value "$f" core_percent)" "$pf" "top -d 1" "$c_top" \
      " %" "<= 0.3 %" ours "<=" 0.3
    row 4 "... bytes written per second" "$(rate "$(value "$f" bytes_written)" "$(value "$f" seconds)")" \
      "" "top -d 1" "$(rate "$(value "$out/idle-top.txt" bytes_written)" "$(value "$out/idle-top.txt" seconds)")" \
      " kB/s" "<= 100 kB/s" ours "<=" 100
  done
  row 5 "Peak RSS, 500,000-byte file in the viewer" "$(value "$out/rss.txt" peak_rss_kib)" "" \
    "less, same file, at its end" "$(value "$out/rss-less.txt" peak_rss_kib)" " KiB" "ours / peer <= 1.5" peer "<=" 1.5
  row 6 "Listing 100,000 entries, in process" "$(gb_ms BM_ListDirectory/100000)" \
    "$(gb_ms BM_ListingFloor/100000)" "-" "" " ms" "ours / floor <= 1.3" floor "<=" 1.3
  row 6 "... as a whole command" "$(value "$out/listing.txt" median_ms)" "" "ls -U" \
    "$(value "$out/listing.txt" peer_median_ms)" " ms" "ours / peer <= 1" peer "<=" 1
  row 6 "... in the selector, Enter to last frame (median of 5)" "$(value "$out/list-pty.txt" list_ms)" "" \
    "ls -U" "$(value "$out/listing.txt" peer_median_ms)" " ms" "" none "<=" 1e9
  row 7 "Opening 500,000 bytes, 3,500 lines to the first page, whole command" \
    "$(value "$out/open.txt" median_ms)" "" "less, same file" "$(value "$out/open.txt" peer_median_ms)" \
    " ms" "ours / peer <= 1.2" peer "<=" 1.2
  row 7 "... loading in process" "$(gb_ms BM_LoadTextFile)" "$(gb_ms BM_LoadingFloor)" "-" "" " ms" "" none "<=" 1e9
  row 7 "... in the selector, Enter to first page (median of 5)" "$(value "$out/load-pty.txt" load_ms)" "" \
    "wc -l" "$(value "$out/loading.txt" peer_median_ms)" " ms" "" none "<=" 1e9
  echo
  echo "Growth of 6 and 7, in ms: in-process (Google Benchmark) and as whole commands beside the peer."
  echo "Reading goes through every line of the file here; the viewer itself stops at 3,500 lines."
  echo
  echo "| Entries or lines | Listing in-process | Listing floor | Listing command | ls -U | Reading in-process | Reading command | wc -l |"
  echo "|---|---|---|---|---|---|---|---|"
  for n in 1000 10000 100000; do
    echo "| $n | $(or_na "$(gb_ms "BM_ListDirectory/$n")") | $(or_na "$(gb_ms "BM_ListingFloor/$n")") | $(or_na "$(value "$out/listing-$n.txt" median_ms)") | $(or_na "$(value "$out/listing-$n.txt" peer_median_ms)") | $(or_na "$(gb_ms "BM_ReadTextLines/$n")") | $(or_na "$(value "$out/loading-$n.txt" median_ms)") | $(or_na "$(value "$out/loading-$n.txt" peer_median_ms)") |"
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
