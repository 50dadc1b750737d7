#!/usr/bin/env bash
# Each manual page the build wrote renders without a warning from man or groff.
set -euo pipefail
build=$1
command -v man >/dev/null || { echo "SKIPPED: man not found (package man-db)"; exit 77; }
[ -f "$build/man/zelmora.1" ] || { echo "SKIPPED: no manual pages built (scdoc not found)"; exit 77; }
failures=0
for page in zelmora.1 zelmora-obj.1 zelmora-macro.5; do
  file=$build/man/$page
  warnings=$(MANWIDTH=80 man -l "$file" 2>&1 >/dev/null)
  warnings+=$(groff -ww -z -t -man "$file" 2>&1)
  if [ -n "$warnings" ]; then
    echo "FAIL: $page:"
    echo "$warnings"
    failures=$((failures + 1))
  fi
  MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q '^NAME' || { echo "FAIL: $page shows no NAME"; failures=$((failures + 1)); }
done
[ $failures -eq 0 ]
