/*
 * makeRecorder picks the format from the path's extension. GIF is built here; WebP and MP4 come
 * from loadable modules through openRecorderInModule, which may fill missingModule. Any other
 * outcome yields a NoRecorder, so callers always get an object and test isOpen.
 */
#include "platform/Recorder.h"

#include "platform/AsciiCase.h"
#include "platform/GifRecorder.h"
#include "platform/ModuleEntries.h"
#include "platform/ModuleRecorder.h"

#include <algorithm>

namespace {

// Never open: for a name no recorder writes.
class NoRecorder final : public Recorder {
  public:
    bool isOpen() const override { return false; }
    void addFrame(const Surface&, const Rect&) override {}
    bool finish() override { return false; }
    void abandon() override {}
    std::optional<uint64_t> sizeSoFar() const override { return std::nullopt; }
};

// Compares backwards, lowering only the path's characters: "CLIP.GIF" matches ".gif", so
// extensions must be passed in lower case.
bool endsWith(const std::string& path, const std::string& extension) {
    return path.size() >= extension.size() &&
           std::equal(extension.rbegin(), extension.rend(), path.rbegin(),
                      [](char wanted, char given) { return wanted == asciiLower(given); });
}

} // namespace

std::unique_ptr<Recorder> makeRecorder(const std::string& path, const Surface& surface,
                                       const std::vector<uint32_t>& drawingColours,
                                       std::string& missingModule) {
    if (endsWith(path, ".gif")) {
        return std::make_unique<GifRecorder>(path, surface, drawingColours);
    }
    std::unique_ptr<Recorder> recorder;
    if (endsWith(path, ".webp")) {
        recorder =
            openRecorderInModule(webpModule, "the WebP recording", path, surface, missingModule);
    } else if (endsWith(path, ".mp4")) {
        recorder =
            openRecorderInModule(mp4Module, "the MP4 recording", path, surface, missingModule);
    }
    // A module that cannot be loaded leaves recorder empty, and that also ends in a NoRecorder.
    return recorder ? std::move(recorder) : std::make_unique<NoRecorder>();
}
