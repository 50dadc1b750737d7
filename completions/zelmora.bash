# bash completion for zelmora

# _zelmora_files EXTENSION...: folders to walk into, and the files of those extensions.
_zelmora_files() {
    local extension IFS=$'\n'
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -d -- "$cur"))
    for extension in "$@"; do
        COMPREPLY+=($(compgen -f -X "!*.$extension" -- "$cur"))
    done
}

_zelmora() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local options="--help --version --windir --display --window-id --size --fullscreen --ticks
        --fast --realtime --record --record-format --png --trace --errors --quiet --watch --watch=keep --seed
        --background --wallpaper --font"
    local word check=""
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        [ "$word" = check ] && check=1
    done
    [ -n "$check" ] && options="--help --windir"

    case $prev in
        --display) COMPREPLY=($(compgen -W "none window root desktop" -- "$cur")); return ;;
        --windir) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- "$cur")); return ;;
        --record) _zelmora_files gif webp mp4; return ;;
        --record-format) COMPREPLY=($(compgen -W "gif webp mp4" -- "$cur")); return ;;
        --png | --wallpaper) _zelmora_files png; return ;;
        --font) _zelmora_files ttf otf; return ;;
        --trace) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --window-id | --size | --ticks | --seed | --background) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    _zelmora_files m3d
    if [ -z "$check" ] && [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY+=($(compgen -W "check" -- "$cur"))
    fi
}
complete -F _zelmora zelmora
