# fish completion for zelmora

function __zelmora_checking
    contains -- check (commandline -opc)
end

complete -c zelmora -f
complete -c zelmora -n 'not __zelmora_checking' -a '(__fish_complete_suffix .m3d)'
complete -c zelmora -n '__fish_use_subcommand' -a check -d "report the macros' mistakes"
complete -c zelmora -n '__zelmora_checking' -a '(__fish_complete_suffix .m3d)'
complete -c zelmora -s h -l help -d 'print the options and exit'
complete -c zelmora -n 'not __zelmora_checking' -l version -d 'print the version and exit'
complete -c zelmora -l windir -x -a '(__fish_complete_directories)' -d 'the Windows directory'
complete -c zelmora -n 'not __zelmora_checking' -l display -x -a 'none window root desktop' -d 'where the desktop is shown'
complete -c zelmora -n 'not __zelmora_checking' -l window-id -x -d 'draw into this X11 window'
complete -c zelmora -n 'not __zelmora_checking' -l size -x -d 'the desktop size, WxH'
complete -c zelmora -n 'not __zelmora_checking' -l fullscreen -d 'window display: full screen'
complete -c zelmora -n 'not __zelmora_checking' -l ticks -x -d 'close after N ticks'
complete -c zelmora -n 'not __zelmora_checking' -l fast -d 'run ticks back to back'
complete -c zelmora -n 'not __zelmora_checking' -l realtime -d 'one tick every 20 ms'
complete -c zelmora -n 'not __zelmora_checking' -l record -r -a '(__fish_complete_suffix .gif; __fish_complete_suffix .webp; __fish_complete_suffix .mp4)' -d 'record every tick'
complete -c zelmora -n 'not __zelmora_checking' -l record-format -x -a 'gif webp mp4' -d 'the format of the G key recordings'
complete -c zelmora -n 'not __zelmora_checking' -l png -r -a '(__fish_complete_suffix .png)' -d 'write the last picture'
complete -c zelmora -n 'not __zelmora_checking' -l trace -r -F -d 'write the trace (- standard output)'
complete -c zelmora -n 'not __zelmora_checking' -l errors -d 'write every macro error'
complete -c zelmora -n 'not __zelmora_checking' -l quiet -d 'write no macro errors'
complete -c zelmora -n 'not __zelmora_checking' -l watch -d 'start again on each save (--watch=keep keeps the drawings)'
complete -c zelmora -n 'not __zelmora_checking' -l seed -x -d 'seed of the random numbers'
complete -c zelmora -n 'not __zelmora_checking' -l background -x -d 'the desktop colour RRGGBB'
complete -c zelmora -n 'not __zelmora_checking' -l wallpaper -r -a '(__fish_complete_suffix .png)' -d 'a PNG picture under the drawings'
complete -c zelmora -n 'not __zelmora_checking' -l font -r -a '(__fish_complete_suffix .ttf)' -d 'the TrueType font'
