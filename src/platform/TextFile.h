// Text files read line by line as the macro reader expects: CR, CR LF and LF end a line
// (LF CR is two line ends), the first Ctrl-Z ends the file, a last line without a line end
// counts, and a line longer than the asked length is cut with the rest of it skipped.
// The file is read as the lines are asked for, so a huge file costs no more memory than a line.
#pragma once

#include <cstddef>
#include <fstream>
#include <istream>
#include <string>

// The same rules over any stream (a file, or a macro held in memory).
bool atTextEnd(std::istream& in); // the end of the stream or its first Ctrl-Z
std::string readTextLine(std::istream& in, std::size_t maxLength);

class TextFile {
  public:
    // False when the file cannot be opened or read (missing, a directory, unreadable).
    bool reset(const std::string& path);
    bool eof(); // no line left: the end of the file, its first Ctrl-Z or a failed read
    std::string readLine(std::size_t maxLength);

  private:
    std::ifstream in;
    bool ended = true;
};
