// A file written under a temporary name beside its target and renamed over the target only by
// commit: whatever fails before, a file that was there stays as it was, and nobody ever sees a
// half-written one. Created with mode 0666 less the umask, like any file the program makes.
// The temporary name is TARGET.tmp-PID-N; such files that a killed writer left behind are
// removed by the next ReplacingFile of the same target, once no process PID exists any more.
#pragma once

#include <cstdio>
#include <string>

class ReplacingFile {
  public:
    explicit ReplacingFile(std::string targetPath); // opens the temporary file, clears stale ones
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile(); // without a commit, the temporary file is removed

    bool isOpen() const { return descriptor >= 0 || stream != nullptr; }

    // A stream over the temporary file, closed by commit.
    std::FILE* openStream();
    // Gives the descriptor to a library that closes it itself; commit then only renames.
    int handOverDescriptor();
    // For a library that opens the file by its name, after handOverDescriptor.
    const std::string& temporaryName() const { return temporaryPath; }

    // Closes what is still open and renames the file into place; false when anything failed,
    // and then the temporary file is gone and the target untouched.
    bool commit();
    void discard();

  private:
    bool closeOwned();

    std::string targetPath;
    std::string temporaryPath;
    int descriptor = -1;
    std::FILE* stream = nullptr;
    bool handedOver = false;
};
