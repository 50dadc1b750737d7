// Recorders of the formats whose encoders live in the program's modules, loaded by the first
// recording of their format, so that no other run maps the encoder's libraries.
#pragma once

#include "platform/Recorder.h"

#include <memory>
#include <string>

// A recorder made by the module `fileName`. Null when the
// module cannot be loaded, with `missingModule` saying why, beginning with `format`'s name
// ("the MP4 recording needs zelmora-mp4.so: ...").
std::unique_ptr<Recorder> openRecorderInModule(const char* fileName, const std::string& format,
                                               const std::string& path, const Surface& surface,
                                               std::string& missingModule);
