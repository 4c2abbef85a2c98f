#!/bin/sh
# install_check.sh CMAKE BUILD_DIR VERSION: installs the build into a temporary prefix and checks
# the program and its manual page there.
set -eu
cmake=$1 build=$2 version=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "install_check: $*" >&2; exit 1; }
[ -x "$prefix/bin/tablaturoskope" ] || fail "no bin/tablaturoskope"
[ -f "$prefix/share/man/man1/tablaturoskope.1" ] || fail "no share/man/man1/tablaturoskope.1"
cmp -s "$prefix/share/man/man1/tablaturoskope.1" "$(dirname "$0")/../../docs/tablaturoskope.1" ||
  fail "installed manual page differs from docs/tablaturoskope.1"
answer=$("$prefix/bin/tablaturoskope" --version </dev/null)
[ "$answer" = "tablaturoskope $version" ] || fail "--version said '$answer'"
MANPATH="$prefix/share/man" man -w tablaturoskope >/dev/null 2>&1 ||
  fail "man does not find the page under $prefix/share/man"
echo "installed: bin/tablaturoskope, share/man/man1/tablaturoskope.1"
