# Where `cmake --install` puts the programs, their manual pages, the shell completions, the
# examples and the guide, and the Debian package `cpack -G DEB` makes of the same.
include(GNUInstallDirs)

install(TARGETS zelmora zelmora-obj RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual pages are written in scdoc; without it the build has none to install.
find_program(ZELMORA_SCDOC NAMES scdoc)
set(ZELMORA_MAN_PAGES zelmora.1 zelmora-obj.1 zelmora-macro.5)
set(man_outputs "")
if(ZELMORA_SCDOC)
  foreach(page ${ZELMORA_MAN_PAGES})
    set(source ${CMAKE_SOURCE_DIR}/man/${page}.scd)
    set(output ${CMAKE_BINARY_DIR}/man/${page})
    add_custom_command(OUTPUT ${output}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                       COMMAND ${ZELMORA_SCDOC} < ${source} > ${output}
                       DEPENDS ${source}
                       COMMENT "Writing the manual page ${page}"
                       VERBATIM)
    list(APPEND man_outputs ${output})
    string(REGEX REPLACE ".*\\." "" section ${page})
    install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endforeach()
else()
  message(STATUS "scdoc not found: no manual pages (scripts/setup installs it)")
endif()
add_custom_target(zelmora-man ALL DEPENDS ${man_outputs})

# Each shell loads a command's completion by the command's name from its own folder.
foreach(program zelmora zelmora-obj)
  install(FILES completions/${program}.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME ${program})
  install(FILES completions/_${program} DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
  install(FILES completions/${program}.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
endforeach()

# The window mode opens a macro from a file manager: .m3d files get a type the entry handles.
install(FILES packaging/zelmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/zelmora-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME zelmora.xml)

# The guide's links between README.md, docs/ and examples/ hold in the installed tree too.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/zelmora)
install(FILES README.md DESTINATION ${doc_dir})
install(DIRECTORY docs/ DESTINATION ${doc_dir}/docs FILES_MATCHING PATTERN "*.md"
                                                                             PATTERN "*.png"
                                                                             PATTERN "*.gif")
install(DIRECTORY examples/ DESTINATION ${doc_dir}/examples
        PATTERN "make-objects" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                           GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_PACKAGE_NAME zelmora)
set(CPACK_PACKAGE_VENDOR "Zelmora")
set(CPACK_PACKAGE_CONTACT "Zelmora developers <zelmora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scriptable desktop animator of wire-frame 3D objects")
set(CPACK_PACKAGE_DESCRIPTION
    "Zelmora runs macros of one-character commands, one per 20 ms tick, that load, turn and "
    "paint wire-frame 3D objects and draw lines, ellipses, rectangles and text, in a window, on "
    "the X11 desktop, or recorded headless to an animated GIF, an animated WebP or an MP4 "
    "video. zelmora-obj makes the object files from common 3D formats.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY zelmora)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
