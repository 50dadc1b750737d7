# CMake ships no platform file for WASI and warns when none is found. The generic defaults are
# what the web build wants (static libraries; the module's .wasm suffix is set on its target),
# so this file only needs to exist.
