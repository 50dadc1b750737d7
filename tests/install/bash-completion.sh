#!/usr/bin/env bash
# The bash completions complete lines as a user types them, in a folder of each file kind.
set -uo pipefail
export LC_ALL=C
source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
touch hello.m3d cube.3d2 house.3ds picture.png movie.gif house.obj notes.txt
mkdir parts

# line|expected: the words typed (the last one being completed) and the completions, sorted.
cases=(
  'zelmora --display w|window'
  'zelmora --display |desktop none root window'
  'zelmora --dis|--display'
  'zelmora --w|--wallpaper --watch --watch=keep --windir --window-id'
  'zelmora ch|check'
  'zelmora check --|--help --windir'
  'zelmora |check hello.m3d parts'
  'zelmora --record |movie.gif parts'
  'zelmora --wallpaper |parts picture.png'
  'zelmora-obj |build compound dump export-obj import info make render split'
  'zelmora-obj --|--help --version'
  'zelmora-obj make c|cube'
  'zelmora-obj make |axes cube grid octahedron prism pyramid sphere tetrahedron torus'
  'zelmora-obj make --extent 300 s|sphere'
  'zelmora-obj make --size 300 s|sphere'
  'zelmora-obj make cube |cube.3d2 house.3ds parts'
  'zelmora-obj make --s|--segments --sides'
  'zelmora-obj make --e|--extent'
  'zelmora-obj info |cube.3d2 house.3ds parts'
  'zelmora-obj info --kind |compound simple'
  'zelmora-obj import |house.3ds house.obj parts'
  'zelmora-obj render cube.3d2 |parts picture.png'
  'zelmora-obj render --t|--turn'
  'zelmora-obj split house.3ds |parts'
)

failures=0
for case in "${cases[@]}"; do
  line=${case%%|*}
  expected=${case#*|}
  got=$(bash --norc -c '
    source "$1/completions/zelmora.bash"
    source "$1/completions/zelmora-obj.bash"
    read -ra COMP_WORDS <<<"$2"
    [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    if [ "${COMP_WORDS[0]}" = zelmora ]; then _zelmora; else _zelmora_obj; fi
    printf "%s\n" "${COMPREPLY[@]}" | sort -u | paste -sd " "' _ "$source" "$line" 2>&1)
  if [ "$got" != "$expected" ]; then
    echo "FAIL: '$line' completes to '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
done
echo "${#cases[@]} lines, $failures failed"
[ $failures -eq 0 ]
