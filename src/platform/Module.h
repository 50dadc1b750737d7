// A shared library of the program's own holding what only some runs need (the window, the X11
// desktop, a recording format, the text's font renderer): loaded when a run needs it, so that
// the other runs never map it nor the libraries it links. A module is looked for beside the
// program's executable (the build tree), then in the module folder of its installation, both found
// from the executable's own path: never in the working directory nor through the environment.
// A module once loaded stays until the process ends, so what its code made may outlive the
// Module that found it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

class Module {
  public:
    // The module `fileName` with its function `entry`, for `user` ("the window"); or nothing,
    // with `failure` saying "the window needs FILE: " and why: where it was looked for, or what
    // the dynamic loader said.
    static std::optional<Module> load(const std::string& user, const std::string& fileName,
                                      const char* entry, std::string& failure);

    // The entry function, of its type in ModuleEntries.h.
    template <typename Function>
    Function* entry() const {
        return reinterpret_cast<Function*>(entryAddress);
    }

  private:
    struct Closer {
        void operator()(void* handle) const;
    };

    static std::unique_ptr<void, Closer> open(const std::string& fileName, std::string& failure);

    Module(std::unique_ptr<void, Closer> handle, void* entryAddress)
        : handle(std::move(handle)), entryAddress(entryAddress) {}

    std::unique_ptr<void, Closer> handle;
    void* entryAddress;
};
