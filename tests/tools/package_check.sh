#!/bin/sh
# package_check.sh CPACK BUILD_DIR VERSION: builds the Debian package into a temporary folder and checks
# its files, its declared dependencies, and that the program unpacked from it answers.
set -eu
cpack=$1 build=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_check: $*" >&2; exit 1; }
"$cpack" --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
deb=$(ls "$work"/tablaturoskope_"$version"_*.deb) || fail "no package built"
files=$(dpkg-deb -c "$deb")
echo "$files" | grep -q ' \./usr/bin/tablaturoskope$' || fail "package lacks usr/bin/tablaturoskope"
echo "$files" | grep -q ' \./usr/share/man/man1/tablaturoskope\.1$' || fail "package lacks the manual page"
depends=$(dpkg-deb -f "$deb" Depends)
# Every library the binary itself links has its package among the dependencies (the libraries
# those link are their packages' own dependencies).
needed=$(readelf -d "$build/tablaturoskope" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for lib in $(ldd "$build/tablaturoskope" | awk '$3 ~ /^\// { print $1, $3 }' |
    while read -r name path; do echo "$needed" | grep -qx "$name" && echo "$path"; done); do
  pkg=$({ dpkg -S "$lib" || dpkg -S "$(readlink -f "$lib")"; } 2>/dev/null | head -1 | cut -d: -f1)
  [ -n "$pkg" ] || fail "no Debian package owns $lib"
  echo "$depends" | grep -q "\b$pkg\b" || fail "Depends '$depends' lacks $pkg (for $lib)"
done
# The sound library and SDL2 are opened at run time, so they are recommended rather than linked.
for lib in libasound2 libsdl2-2.0-0; do
  dpkg-deb -f "$deb" Recommends | grep -q "\b$lib\b" || fail "Recommends lacks $lib"
done
dpkg-deb -x "$deb" "$work/root"
answer=$("$work/root/usr/bin/tablaturoskope" --version </dev/null)
[ "$answer" = "tablaturoskope $version" ] || fail "--version said '$answer'"
echo "package: $(basename "$deb"), Depends: $depends"
