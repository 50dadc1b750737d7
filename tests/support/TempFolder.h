// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>

class TempFolder {
  public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& path() const { return folder; }
    std::string file(const std::string& name) const { return (folder / name).string(); }

    // Writes `content` byte for byte into the named file inside the folder; returns its path.
    std::string write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const; // whole file, empty when missing

  private:
    std::filesystem::path folder;
};
