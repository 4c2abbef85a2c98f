#!/bin/sh
# build_run_check.sh BUILD_SH: runs `build.sh run` from a copy of the script, with stand-ins for
# cmake, dpkg-query and the program, and checks that it builds the program target alone, lets
# the build's progress through, and then starts the program.
set -eu
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "build_run_check: $*" >&2; exit 1; }

mkdir -p "$work/bin" "$work/src/build/release"
cp "$script" "$work/src/build.sh"
cat >"$work/bin/cmake" <<'STUB'
#!/bin/sh
echo "$*" >>"$CALLS"
case "$1" in --build) echo "[ 42%] Building CXX object src/app/clock.cpp.o" ;; esac
STUB
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
printf 'install ok installed'
STUB
cat >"$work/src/build/release/tablaturoskope" <<'STUB'
#!/bin/sh
echo "program started"
STUB
chmod +x "$work/bin/cmake" "$work/bin/dpkg-query" "$work/src/build/release/tablaturoskope"

out=$(CALLS="$work/calls" PATH="$work/bin:$PATH" sh -c '"$0" run 2>&1' "$work/src/build.sh") ||
  fail "build.sh run failed: $out"
builds=$(grep -- '^--build' "$work/calls") || fail "no build was run: $(cat "$work/calls")"
[ "$(echo "$builds" | wc -l)" -eq 1 ] || fail "more than one build: $builds"
echo "$builds" | grep -q -- '--target tablaturoskope\( \|$\)' ||
  fail "the build is not of the program target alone: $builds"
echo "$out" | grep -q '\[ 42%\] Building' || fail "the build's progress is hidden: $out"
echo "$out" | grep -q 'program started' || fail "the program was not started: $out"
echo "build.sh run: $builds"
