#!/usr/bin/env bash
# scripts/install into a throw-away prefix puts every file where it belongs, and the installed
# programs run from there as the guide shows them.
set -euo pipefail
build=$1 source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

bash "$source/scripts/install" --from "$build" "$tmp/prefix" >/dev/null
cd "$tmp/prefix"
missing=0
for file in bin/zelmora bin/zelmora-obj \
  share/bash-completion/completions/zelmora share/bash-completion/completions/zelmora-obj \
  share/zsh/site-functions/_zelmora share/zsh/site-functions/_zelmora-obj \
  share/fish/vendor_completions.d/zelmora.fish share/fish/vendor_completions.d/zelmora-obj.fish \
  share/applications/zelmora.desktop share/mime/packages/zelmora.xml \
  share/doc/zelmora/README.md share/doc/zelmora/docs/macro-language.md \
  share/doc/zelmora/examples/zelmora.m3d share/doc/zelmora/examples/cube.3d2 \
  lib/zelmora/zelmora-window.so lib/zelmora/zelmora-root.so lib/zelmora/zelmora-webp.so \
  lib/zelmora/zelmora-mp4.so lib/zelmora/zelmora-text.so; do
  [ -f "$file" ] || { echo "FAIL: $file is not installed"; missing=1; }
done
if [ -f "$build/man/zelmora.1" ]; then
  for file in share/man/man1/zelmora.1 share/man/man1/zelmora-obj.1 share/man/man5/zelmora-macro.5; do
    [ -f "$file" ] || { echo "FAIL: $file is not installed"; missing=1; }
  done
fi
[ -x bin/zelmora ] && [ -x bin/zelmora-obj ] || { echo "FAIL: the programs are not executable"; exit 1; }
[ $missing -eq 0 ] || exit 1

# The README's first macro, beside a cube made by the installed tool.
mkdir "$tmp/hello"
cd "$tmp/hello"
printf '%s\n' '\ select slot 1, load the cube, then turn it and paint it' 'E1 lcube' \
  '>9 W P ry 9 #14 P <' >hello.m3d
"$tmp/prefix/bin/zelmora-obj" make cube cube.3d2
trace=$("$tmp/prefix/bin/zelmora" --display none --ticks 10 --trace - hello.m3d)
grep -q '^LineTo ' <<<"$trace" || { echo "FAIL: the installed zelmora drew no line:"; echo "$trace"; exit 1; }
grep -q '^exit 0$' <<<"$trace" || { echo "FAIL: the run did not end with exit 0"; exit 1; }
"$tmp/prefix/bin/zelmora" check hello.m3d >/dev/null
# The installed examples are a ready Windows directory.
"$tmp/prefix/bin/zelmora" --display none --ticks 3 --windir "$tmp/prefix/share/doc/zelmora/examples"
# The installed program finds its modules in lib/zelmora: a recording's, and the text's, which a
# missing module would turn into a warning.
printf '%s\n' "!TEXTOUT('hello')" >text.m3d
for recording in x.webp x.mp4; do
  errors=$("$tmp/prefix/bin/zelmora" --display none --ticks 3 --record "$recording" text.m3d 2>&1) ||
    { echo "FAIL: the installed zelmora could not record $recording: $errors"; exit 1; }
  [ -z "$errors" ] || { echo "FAIL: recording $recording said: $errors"; exit 1; }
  [ -s "$recording" ] || { echo "FAIL: the installed zelmora wrote no $recording"; exit 1; }
done
echo "installed and ran from $tmp/prefix"
