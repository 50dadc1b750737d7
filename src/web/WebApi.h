// The C interface of zelmora.wasm: a page (or node) adds the files of the Windows directory,
// starts an animation from macro text, runs ticks and reads the desktop's pixels and the macro's
// errors. Pointers are offsets into the module's memory; zel_alloc gives room to copy bytes in.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

struct ZelPlayground;

void* zel_alloc(std::size_t size);
void zel_free(void* memory);

ZelPlayground* zel_new(void);
void zel_delete(ZelPlayground* playground);

// A file of the Windows directory, by its name there ("cube.3d2"); again replaces it.
void zel_add_file(ZelPlayground* playground, const char* name, const uint8_t* bytes,
                  std::size_t size);

// A fresh animation of the macro on a black desktop of width x height; the files stay.
// 0, or -1 for a size the desktop cannot have.
int zel_start(ZelPlayground* playground, const uint8_t* macro, std::size_t size, int width,
              int height, uint64_t seed);

// Runs up to `ticks` ticks, one step each. Returns the ticks run; fewer when the macro exited,
// which zel_exit_code then tells (-1 while it has not).
int zel_run(ZelPlayground* playground, int ticks);
int zel_exit_code(const ZelPlayground* playground);
const char* zel_exit_message(const ZelPlayground* playground);

// The desktop as width x height pixels 0x00RRGGBB, row by row from the top.
const uint32_t* zel_pixels(const ZelPlayground* playground);
int zel_width(const ZelPlayground* playground);
int zel_height(const ZelPlayground* playground);

// A GIF recording, in memory, of the playground started last, with the recorder of the desktop
// program: the same bytes as its --record for the same macro, seed, size and ticks. It starts
// from the desktop as it is; every tick zel_run runs from then on is a frame. 0 on success.
int zel_record_start(void);
// Ends the recording: its length in bytes, 0 when there is none.
int zel_record_finish(void);
// The recording's bytes, valid until the next zel_record_start.
const uint8_t* zel_record_bytes(void);

// The macro's errors since the start, in order; line and column 1-based.
int zel_error_count(const ZelPlayground* playground);
int zel_error_line(const ZelPlayground* playground, int index);
int zel_error_column(const ZelPlayground* playground, int index);
const char* zel_error_message(const ZelPlayground* playground, int index);

// The checker's diagnostics of a macro, as `zelmora check` gives them, without running it; object
// files are read from the files added. Returns their count; each is then read by its index, line
// and column 1-based, severity 0 for an error and 1 for a warning, rule as the user names it.
int zel_check(ZelPlayground* playground, const uint8_t* macro, std::size_t size);
int zel_diagnostic_line(const ZelPlayground* playground, int index);
int zel_diagnostic_column(const ZelPlayground* playground, int index);
int zel_diagnostic_severity(const ZelPlayground* playground, int index);
const char* zel_diagnostic_message(const ZelPlayground* playground, int index);
const char* zel_diagnostic_rule(const ZelPlayground* playground, int index);
}
