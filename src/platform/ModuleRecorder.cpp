/*
 * Loads the named module, calls its recorder-opening entry and returns what that entry made. Null
 * means the module failed to load, so the caller must still check isOpen on any recorder returned.
 */
#include "platform/ModuleRecorder.h"

#include "platform/Module.h"
#include "platform/ModuleEntries.h"

std::unique_ptr<Recorder> openRecorderInModule(const char* fileName, const std::string& format,
                                               const std::string& path, const Surface& surface,
                                               std::string& missingModule) {
    std::optional<Module> module = Module::load(format, fileName, openRecorderEntry, missingModule);
    if (!module) {
        return nullptr;
    }
    std::unique_ptr<Recorder> made;
    module->entry<OpenRecorder>()(path, surface, made);
    return made;
}
