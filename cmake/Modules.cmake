# The program's modules: shared libraries of what only some runs need (the window, drawing on
# X11 windows, the WebP and MP4 recordings, the text's glyphs), loaded by the program when a run
# needs them (src/platform/Module.h), so that a run without them never maps SDL2, Xlib, libwebp,
# FFmpeg or FreeType.
# They lie beside the program in the build tree, and in ZELMORA_MODULE_DIR of the installation.
include(GNUInstallDirs) # CMAKE_INSTALL_BINDIR, which the program's path to its modules starts from
set(ZELMORA_MODULE_DIR lib/zelmora)
file(RELATIVE_PATH module_folder_from_program /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${ZELMORA_MODULE_DIR})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/Module.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             ZELMORA_MODULE_FOLDER="${module_folder_from_program}")

# A module shows only its entry functions (ZELMORA_MODULE_ENTRY) and holds its own copy of the
# code it shares with the program: nothing of the program's is resolved at load time.
function(zelmora_pic_code name)
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON
                                           CXX_VISIBILITY_PRESET hidden
                                           VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# The platform code the modules share with the program.
set(shared_sources Frontends TextPanel Font FreeTypeGlyphs ReplacingFile)
list(TRANSFORM shared_sources PREPEND ${CMAKE_SOURCE_DIR}/src/platform/)
list(TRANSFORM shared_sources APPEND .cpp)
add_library(zel_module_shared STATIC ${shared_sources})
zelmora_pic_code(zel_module_shared)
target_link_libraries(zel_module_shared PUBLIC Freetype::Freetype)

# The window frontend apart from its module, for the tests that drive it in their own process.
add_library(zel_window_frontend STATIC ${CMAKE_SOURCE_DIR}/src/platform/SdlFrontend.cpp
                                       ${CMAKE_SOURCE_DIR}/src/platform/XErrorGuard.cpp)
zelmora_pic_code(zel_window_frontend)
target_link_libraries(zel_window_frontend PUBLIC SDL2::SDL2 X11::X11)

# zelmora_module(NAME SOURCES file... LIBRARIES library...) makes zelmora-NAME.so.
function(zelmora_module name)
  cmake_parse_arguments(module "" "" "SOURCES;LIBRARIES" ${ARGN})
  set(target zelmora-${name})
  add_library(${target} MODULE ${module_SOURCES})
  zelmora_pic_code(${target})
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_libraries(${target} PRIVATE ${module_LIBRARIES} zel_module_shared)
  # Only the libraries it uses are needed; every symbol is resolved when the module is linked,
  # except a sanitizer's, which its runtime in the program gives.
  target_link_options(${target} PRIVATE -Wl,--as-needed)
  if(NOT ZELMORA_SANITIZE AND NOT ZELMORA_FUZZ)
    target_link_options(${target} PRIVATE -Wl,-z,defs)
  endif()
  add_dependencies(zelmora ${target})
  install(TARGETS ${target} LIBRARY DESTINATION ${ZELMORA_MODULE_DIR})
endfunction()

set(platform ${CMAKE_SOURCE_DIR}/src/platform)
zelmora_module(window SOURCES ${platform}/WindowModule.cpp LIBRARIES zel_window_frontend)
zelmora_module(root SOURCES ${platform}/RootModule.cpp ${platform}/RootFrontend.cpp
                            ${platform}/XErrorGuard.cpp LIBRARIES X11::X11)
zelmora_module(webp SOURCES ${platform}/WebpModule.cpp ${platform}/WebpRecorder.cpp
               LIBRARIES PkgConfig::WEBP)
zelmora_module(text SOURCES ${platform}/TextModule.cpp)
zelmora_module(mp4 SOURCES ${platform}/Mp4Module.cpp ${platform}/Mp4Recorder.cpp
               LIBRARIES PkgConfig::FFMPEG)
