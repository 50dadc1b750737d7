#include "platform/Module.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#include <vector>

#ifndef ZELMORA_MODULE_FOLDER
#error "ZELMORA_MODULE_FOLDER: the installed module folder relative to the program's folder"
#endif

namespace {

// The kernel's own record of the running executable, which no one but the program can change.
std::string ownExecutable() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

bool isFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Beside the program first: a build tree's modules before an installed program's.
std::vector<std::string> moduleCandidates(const std::string& executable,
                                          const std::string& fileName) {
    const std::filesystem::path folder = std::filesystem::path(executable).parent_path();
    return {(folder / fileName).string(),
            (folder / ZELMORA_MODULE_FOLDER / fileName).lexically_normal().string()};
}

} // namespace

std::unique_ptr<void, Module::Closer> Module::open(const std::string& fileName,
                                                   std::string& failure) {
    const std::string executable = ownExecutable();
    if (executable.empty()) {
        failure = "the program cannot find its own executable (/proc/self/exe)";
        return nullptr;
    }
    const std::vector<std::string> candidates = moduleCandidates(executable, fileName);
    for (const std::string& candidate : candidates) {
        if (!isFile(candidate)) {
            continue;
        }
        // A path with a slash: the loader takes this file and searches nowhere else for it.
        // Once loaded, a module and its libraries stay until the process ends: some of those
        // (SDL2's, FFmpeg's) leave handlers and thread-exit work behind that must not outlive
        // their code, and a leak checker at exit names only frames of libraries still there.
        std::unique_ptr<void, Closer> handle(
            dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
        if (!handle) {
            failure = dlerror();
        }
        return handle;
    }
    failure = "not found beside " + executable + " nor in " +
              std::filesystem::path(candidates.back()).parent_path().string();
    return nullptr;
}

std::optional<Module> Module::load(const std::string& user, const std::string& fileName,
                                   const char* entry, std::string& failure) {
    std::string why;
    std::unique_ptr<void, Closer> handle = open(fileName, why);
    void* const entryAddress = handle ? dlsym(handle.get(), entry) : nullptr;
    if (handle && entryAddress == nullptr) {
        why = std::string("it has no function ") + entry;
    }
    if (entryAddress == nullptr) {
        failure = user + " needs " + fileName + ": " + why;
        return std::nullopt;
    }
    return Module(std::move(handle), entryAddress);
}

void Module::Closer::operator()(void* handle) const {
    dlclose(handle);
}
