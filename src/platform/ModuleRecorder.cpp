#include "platform/ModuleRecorder.h"

#include "platform/Module.h"
#include "platform/ModuleEntries.h"

#include <utility>

namespace {

class ModuleRecorder final : public Recorder {
  public:
    ModuleRecorder(Module module, std::unique_ptr<Recorder> made)
        : module(std::move(module)), made(std::move(made)) {}

    bool isOpen() const override { return made->isOpen(); }
    void addFrame(const Surface& surface, const Rect& changed) override {
        made->addFrame(surface, changed);
    }
    bool finish() override { return made->finish(); }
    void abandon() override { made->abandon(); }
    std::optional<uint64_t> sizeSoFar() const override { return made->sizeSoFar(); }

  private:
    Module module; // goes after the recorder made by its code
    std::unique_ptr<Recorder> made;
};

} // namespace

std::unique_ptr<Recorder> openRecorderInModule(const char* fileName, const std::string& format,
                                               const std::string& path, const Surface& surface,
                                               std::string& missingModule) {
    std::optional<Module> module = Module::load(format, fileName, openRecorderEntry, missingModule);
    if (!module) {
        return nullptr;
    }
    std::unique_ptr<Recorder> made;
    module->entry<OpenRecorder>()(path, surface, made);
    return keptLoaded<ModuleRecorder>(std::move(*module), std::move(made));
}
