#!/usr/bin/env bash
# The manual pages and the completions name exactly the options and subcommands the programs'
# --help lists: names only, so that the texts can change freely.
set -euo pipefail
build=$1 source=$2
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The long options --help lists, one a line.
help_options() {
  "$@" --help | awk '/^Options:/ { on = 1; next } /^[^ ]/ { on = 0 }
    on && /^  -/ { n = split($1, names, ","); for (i = 1; i <= n; i++) if (names[i] ~ /^--/) print names[i] }'
}

help_subcommands() {
  "$1" --help | awk '/^Subcommands:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  [a-z]/ { print $1 }'
}

# The long options a page defines: those on the lines that begin with an option.
page_options() {
  grep -E '^\*-' "$1" | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u
}

# The subcommands of a page: the "## name" headings of its COMMANDS section.
page_subcommands() {
  awk '/^# / { on = ($0 == "# COMMANDS"); next } on' "$1" | sed -nE 's/^## ([a-z][a-z-]*)$/\1/p'
}

compare() {
  local what=$1 expected=$2 found=$3 missing extra
  missing=$(comm -23 <(sort -u <<<"$expected") <(sort -u <<<"$found") | tr '\n' ' ')
  extra=$(comm -13 <(sort -u <<<"$expected") <(sort -u <<<"$found") | tr '\n' ' ')
  [ -z "$missing" ] || fail "$what lacks $missing"
  [ -z "$extra" ] || fail "$what names $extra, which --help does not list"
}

# mentions FILE NAME...: each name stands in the file as a word; fish names a long option
# without its dashes, after -l.
mentions() {
  local file=$1 name pattern
  shift
  for name in $(printf '%s\n' "$@" | sort -u); do
    pattern=$name
    [[ $file == *.fish && $name == --* ]] && pattern="-l ${name#--}"
    grep -qE -- "(^|[^a-z0-9-])$pattern([^a-z0-9-]|$)" "$file" || fail "$(basename "$file") lacks $name"
  done
}

zelmora=$build/zelmora
obj=$build/zelmora-obj
subcommands=$(help_subcommands "$zelmora")
options=$(help_options "$zelmora")
for command in $subcommands; do
  options+=$'\n'$(help_options "$zelmora" "$command")
done
obj_subcommands=$(help_subcommands "$obj")
obj_options=$(help_options "$obj")
for command in $obj_subcommands; do
  obj_options+=$'\n'$(help_options "$obj" "$command")
done
[ -n "$obj_subcommands" ] && grep -q -- --display <<<"$options" || fail "no options read from --help"

compare "man/zelmora.1.scd" "$options" "$(page_options "$source/man/zelmora.1.scd")"
compare "man/zelmora.1.scd's commands" "$subcommands" "$(page_subcommands "$source/man/zelmora.1.scd")"
compare "man/zelmora-obj.1.scd" "$obj_options" "$(page_options "$source/man/zelmora-obj.1.scd")"
compare "man/zelmora-obj.1.scd's commands" "$obj_subcommands" \
  "$(page_subcommands "$source/man/zelmora-obj.1.scd")"

completions=$source/completions
for file in zelmora.bash _zelmora zelmora.fish; do
  mentions "$completions/$file" $options $subcommands
done
for file in zelmora-obj.bash _zelmora-obj zelmora-obj.fish; do
  mentions "$completions/$file" $obj_options $obj_subcommands
done
[ $failures -eq 0 ]
