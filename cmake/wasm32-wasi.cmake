# WebAssembly for WASI with Debian's clang-16, wasi-libc and the wasm32 builds of libc++ (the
# packages lld-16, wasi-libc, libc++-16-dev-wasm32, libc++abi-16-dev-wasm32 and
# libclang-rt-16-dev-wasm32). Debian puts their headers beside the host's in /usr/include, so the
# include path is spelt out: the host's headers must never be found by mistake.
set(CMAKE_SYSTEM_NAME WASI)
# CMake ships no platform file for WASI; ours (cmake/Platform/WASI.cmake) says what it is.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(CMAKE_C_COMPILER clang-16)
set(CMAKE_CXX_COMPILER clang++-16)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_AR llvm-ar-16 CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib-16 CACHE FILEPATH "")

set(wasi_headers /usr/include/wasm32-wasi)
execute_process(COMMAND clang-16 -print-resource-dir OUTPUT_VARIABLE clang_resources
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CMAKE_C_FLAGS_INIT "-nostdinc -isystem ${clang_resources}/include -isystem ${wasi_headers}")
set(CMAKE_CXX_FLAGS_INIT
    "-nostdinc -isystem ${wasi_headers}/c++/v1 -isystem ${clang_resources}/include -isystem ${wasi_headers}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -Wno-unused-command-line-argument")

# A static library is all a WebAssembly module links; no shared libraries exist here.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
