// Where an animation reads its object files from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The files of the Windows directory: the disk, or memory in a test or a fuzzer.
class FileSource {
  public:
    virtual ~FileSource() = default;
    // At most the first atMost bytes of the file, or nothing and the run time's error number of
    // the failed opening (2 no such file, 3 no such folder, 5 access denied).
    virtual std::optional<std::string> read(const std::string& path, std::size_t atMost,
                                            uint16_t& error) = 0;
};

class DiskFiles : public FileSource {
  public:
    std::optional<std::string> read(const std::string& path, std::size_t atMost,
                                    uint16_t& error) override;

    // Every path asked for, found or not, once each, in the order first asked: the files to
    // follow for a reload, a missing one included, since making it changes the animation.
    const std::vector<std::string>& pathsAsked() const { return asked; }
    void forgetPathsAsked() { asked.clear(); } // before the files are read again

  private:
    std::vector<std::string> asked;
};

// Files held in memory, by their full path.
class MemoryFiles : public FileSource {
  public:
    void add(const std::string& path, std::string contents);
    std::optional<std::string> read(const std::string& path, std::size_t atMost,
                                    uint16_t& error) override;

  private:
    std::map<std::string, std::string> files;
};
