# bash completion for zelmora-obj

# _zelmora_obj_files EXTENSION...: folders to walk into, and the files of those extensions.
_zelmora_obj_files() {
    local extension IFS=$'\n'
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -d -- "$cur"))
    for extension in "$@"; do
        COMPREPLY+=($(compgen -f -X "!*.$extension" -- "$cur"))
    done
}

_zelmora_obj() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local subcommands="info dump build import export-obj compound split make render"
    local shapes="cube tetrahedron octahedron pyramid prism sphere torus grid axes"
    local objects=(3d2 3ds 3D2 3DS)
    local models=(obj stl ply gltf glb 3ds dae fbx off x OBJ STL PLY GLTF GLB 3DS DAE FBX)

    # The subcommand, and how many arguments (not options) follow it before the cursor.
    local command="" arguments=0 i word
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [ -z "$command" ]; then
            [[ $word == -* ]] || command=$word
        elif [[ $word == --* ]]; then
            case $word in
                --kind | --size | --extent | --centre | --segments | --rings | --sides | --cells | --turn | \
                    --background | --colour) ((i++)) ;;
            esac
        else
            ((arguments++))
        fi
    done

    if [ -z "$command" ]; then
        [[ $cur == -* ]] && subcommands="--help --version"
        COMPREPLY=($(compgen -W "$subcommands" -- "$cur"))
        return
    fi
    case $prev in
        --kind) COMPREPLY=($(compgen -W "simple compound" -- "$cur")); return ;;
        --turn) COMPREPLY=($(compgen -W "x: y: z:" -- "$cur")); compopt -o nospace 2>/dev/null; return ;;
        --size | --extent | --centre | --segments | --rings | --sides | --cells | --background | \
            --colour) return ;;
    esac
    if [[ $cur == -* ]]; then
        local options="--help"
        case $command in
            info | dump | build | export-obj) options+=" --kind" ;;
            import) options+=" --kind --extent --centre --keep-units --simplify" ;;
            make) options+=" --kind --extent --centre --segments --rings --sides --cells" ;;
            render) options+=" --kind --size --turn --perspective --background --colour" ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    case $command:$arguments in
        make:0) COMPREPLY=($(compgen -W "$shapes" -- "$cur")) ;;
        import:0) _zelmora_obj_files "${models[@]}" ;;
        build:0) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- "$cur")) ;;
        export-obj:1) _zelmora_obj_files obj OBJ ;;
        render:1) _zelmora_obj_files png PNG ;;
        split:1) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- "$cur")) ;;
        compound:* | split:0) _zelmora_obj_files 3ds 3DS 3d2 3D2 ;;
        *) _zelmora_obj_files "${objects[@]}" ;;
    esac
}
complete -F _zelmora_obj zelmora-obj
