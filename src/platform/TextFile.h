// Text files read line by line as the macro reader expects: CR, CR LF and LF end a line
// (LF CR is two line ends), the first Ctrl-Z ends the file, a last line without a line end
// counts, and a line longer than the asked length is cut with the rest of it skipped.
#pragma once

#include <cstddef>
#include <string>

class TextFile {
  public:
    // False when the file cannot be opened or read (missing, a directory, unreadable).
    bool reset(const std::string& path);
    bool eof() const { return position >= content.size(); }
    std::string readLine(std::size_t maxLength);

  private:
    std::string content; // up to the first Ctrl-Z
    std::size_t position = 0;
};
