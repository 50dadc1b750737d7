#!/usr/bin/env bash
# cpack -G DEB makes a package of the installed tree with its library dependencies. The package
# is only unpacked and read here: installing it needs root and changes the machine.
set -euo pipefail
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v $tool >/dev/null || { echo "SKIPPED: $tool not found (scripts/setup installs it)"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The package and cpack's staging stay in the temporary folder, out of the build.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; exit 1; }
packages=("$tmp"/zelmora_*.deb)
[ -f "${packages[0]}" ] || { echo "FAIL: no zelmora_*.deb in $(ls "$tmp")"; exit 1; }
package=${packages[0]}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

[ "$(dpkg-deb -f "$package" Package)" = zelmora ] || fail "the package is not named zelmora"
depends=$(dpkg-deb -f "$package" Depends)
for library in libc6 libpng libwebp libavcodec libavformat libswscale libfreetype libsdl2 libx11 \
  libassimp; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

dpkg-deb -x "$package" "$tmp/root"
for file in usr/bin/zelmora usr/bin/zelmora-obj \
  usr/share/man/man1/zelmora.1 usr/share/man/man1/zelmora-obj.1 usr/share/man/man5/zelmora-macro.5 \
  usr/share/bash-completion/completions/zelmora usr/share/zsh/site-functions/_zelmora \
  usr/share/fish/vendor_completions.d/zelmora.fish usr/share/applications/zelmora.desktop \
  usr/share/mime/packages/zelmora.xml usr/share/doc/zelmora/README.md \
  usr/share/doc/zelmora/examples/zelmora.m3d \
  usr/lib/zelmora/zelmora-window.so usr/lib/zelmora/zelmora-root.so usr/lib/zelmora/zelmora-webp.so \
  usr/lib/zelmora/zelmora-mp4.so usr/lib/zelmora/zelmora-text.so; do
  [ -f "$tmp/root/$file" ] || fail "the package lacks /$file"
done
"$tmp/root/usr/bin/zelmora" --version >/dev/null || fail "the packaged zelmora does not run"
# The unpacked program finds its modules in the package's usr/lib/zelmora.
errors=$("$tmp/root/usr/bin/zelmora" --display none --ticks 3 --record "$tmp/x.webp" \
  "$tmp/root/usr/share/doc/zelmora/examples/zelmora.m3d" 2>&1) ||
  fail "the packaged zelmora could not record a WebP: $errors"
[ $failures -eq 0 ]
