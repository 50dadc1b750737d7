#!/usr/bin/env bash
# The desktop entry of the window mode is valid and opens a macro; the MIME type it handles is
# the one the .m3d files get.
set -euo pipefail
source=$2
command -v desktop-file-validate >/dev/null || { echo "SKIPPED: desktop-file-validate not found"; exit 77; }
entry=$source/packaging/zelmora.desktop
desktop-file-validate "$entry"
grep -qx 'Exec=zelmora %f' "$entry" || { echo "FAIL: the entry does not run zelmora %f"; exit 1; }
type=$(sed -n 's/^MimeType=\([^;]*\);$/\1/p' "$entry")
grep -q "<mime-type type=\"$type\">" "$source/packaging/zelmora-mime.xml" ||
  { echo "FAIL: no MIME type $type is defined"; exit 1; }
grep -q '<glob pattern="\*.m3d"/>' "$source/packaging/zelmora-mime.xml" ||
  { echo "FAIL: .m3d is not given the type"; exit 1; }
