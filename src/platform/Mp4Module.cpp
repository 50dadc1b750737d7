// zelmora-mp4.so: the MP4 recordings, with FFmpeg's libraries.
#include "platform/ModuleEntries.h"
#include "platform/Mp4Recorder.h"

ZELMORA_MODULE_ENTRY void zelmora_open_recorder(const std::string& path, const Surface& surface,
                                                std::unique_ptr<Recorder>& recorder) {
    recorder = std::make_unique<Mp4Recorder>(path, surface);
}
