# fish completion for zelmora-obj

set -l __zelmora_obj_commands info dump build import export-obj compound split make render
set -l __zelmora_obj_objects '(__fish_complete_suffix .3d2; __fish_complete_suffix .3ds)'

complete -c zelmora-obj -f
complete -c zelmora-obj -s h -l help -d 'print the options and exit'
complete -c zelmora-obj -n __fish_use_subcommand -l version -d 'print the version and exit'
complete -c zelmora-obj -n __fish_use_subcommand -a info -d "show an object file's kind, counts and bounds"
complete -c zelmora-obj -n __fish_use_subcommand -a dump -d 'print an object file as text'
complete -c zelmora-obj -n __fish_use_subcommand -a build -d 'make an object file from the text dump prints'
complete -c zelmora-obj -n __fish_use_subcommand -a import -d 'make an object file from a 3D model'
complete -c zelmora-obj -n __fish_use_subcommand -a export-obj -d 'write an object file as Wavefront OBJ'
complete -c zelmora-obj -n __fish_use_subcommand -a compound -d 'make a compound object file from simple ones'
complete -c zelmora-obj -n __fish_use_subcommand -a split -d 'write each child of a compound object file'
complete -c zelmora-obj -n __fish_use_subcommand -a make -d 'make a ready-made shape'
complete -c zelmora-obj -n __fish_use_subcommand -a render -d 'draw an object into a PNG'

complete -c zelmora-obj -n '__fish_seen_subcommand_from info dump export-obj render split compound' -a "$__zelmora_obj_objects"
complete -c zelmora-obj -n '__fish_seen_subcommand_from build' -F
complete -c zelmora-obj -n '__fish_seen_subcommand_from import' -F
complete -c zelmora-obj -n '__fish_seen_subcommand_from make' -a 'cube tetrahedron octahedron pyramid prism sphere torus grid axes'
complete -c zelmora-obj -n '__fish_seen_subcommand_from make build import' -a "$__zelmora_obj_objects"
complete -c zelmora-obj -n '__fish_seen_subcommand_from render' -a '(__fish_complete_suffix .png)'
complete -c zelmora-obj -n '__fish_seen_subcommand_from split' -a '(__fish_complete_directories)'

complete -c zelmora-obj -n '__fish_seen_subcommand_from info dump build import export-obj make render' -l kind -x -a 'simple compound' -d 'the kind of the object file'
complete -c zelmora-obj -n '__fish_seen_subcommand_from import make' -l extent -x -d 'the largest extent'
complete -c zelmora-obj -n '__fish_seen_subcommand_from render' -l size -x -d 'WIDTHxHEIGHT of the picture'
complete -c zelmora-obj -n '__fish_seen_subcommand_from import make' -l centre -x -d 'X,Y,Z where the middle goes'
complete -c zelmora-obj -n '__fish_seen_subcommand_from import' -l keep-units -d "keep the model's coordinates"
complete -c zelmora-obj -n '__fish_seen_subcommand_from import' -l simplify -d 'merge nearby points until the model fits'
complete -c zelmora-obj -n '__fish_seen_subcommand_from make' -l segments -x -d 'sphere, torus: steps around the z axis'
complete -c zelmora-obj -n '__fish_seen_subcommand_from make' -l rings -x -d 'sphere: bands from pole to pole'
complete -c zelmora-obj -n '__fish_seen_subcommand_from make' -l sides -x -d 'pyramid, prism: sides of the base; torus: steps around the tube'
complete -c zelmora-obj -n '__fish_seen_subcommand_from make' -l cells -x -d 'grid: cells along each side'
complete -c zelmora-obj -n '__fish_seen_subcommand_from render' -l turn -x -a 'x: y: z:' -d 'AXIS:DEGREES, a turn about the centroid'
complete -c zelmora-obj -n '__fish_seen_subcommand_from render' -l perspective -d 'the perspective projection'
complete -c zelmora-obj -n '__fish_seen_subcommand_from render' -l background -x -d 'RRGGBB, the background'
complete -c zelmora-obj -n '__fish_seen_subcommand_from render' -l colour -x -d 'RRGGBB, the colour of the lines'
