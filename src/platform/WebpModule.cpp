// zelmora-webp.so: the WebP recordings, with libwebp.
#include "platform/ModuleEntries.h"
#include "platform/WebpRecorder.h"

// Hands back a WebpRecorder for path, sized from surface; a recorder that failed to start is still
// returned, marked failed.
ZELMORA_MODULE_ENTRY void zelmora_open_recorder(const std::string& path, const Surface& surface,
                                                std::unique_ptr<Recorder>& recorder) {
    recorder = std::make_unique<WebpRecorder>(path, surface);
}
