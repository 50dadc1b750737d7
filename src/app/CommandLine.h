// The program's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Options {
    std::string macroFile; // a macro named on the command line; empty: from ZELMORA.INI
    std::string windowsDirectory;
    std::string display; // none, window, root, desktop; empty: window when a display can be opened
    std::optional<unsigned long> windowId; // another program's X11 window to draw into
    int width = 640;
    int height = 480;
    bool sizeGiven = false; // else root, desktop and another's window take the screen's size
    bool fullscreen = false;
    std::optional<uint64_t> ticks;
    std::optional<bool> realTime; // unset: real time except with the none display
    std::string record;
    std::string recordFormat = "gif"; // of the recordings the window's G key starts
    std::string png;
    std::string trace;
    bool errors = false;       // every macro error on standard error, not each distinct one once
    bool quiet = false;        // no macro errors on standard error
    bool watch = false;        // a save of the macro or its files starts it again
    bool keepDrawings = false; // a restart keeps what the desktop shows
    std::optional<uint64_t> seed;
    uint32_t background = 0x000000;
    std::string wallpaper;
    std::string font;
    bool check = false; // zelmora check: the macros' mistakes, no run
    std::vector<std::string> checkMacros;
};

// Fills `options`; returns an exit code when the program should end at once (0 after --help
// or --version, 2 after a bad command line, with its reason on standard error).
std::optional<int> parseCommandLine(int argc, char** argv, Options& options);

// An X11 window's id, in decimal or hexadecimal after 0x; nullopt when the text is none.
std::optional<unsigned long> readWindowId(const std::string& text);

// Writes why the command line cannot be followed, with a pointer to --help, to standard error;
// returns the exit code that goes with it.
int badCommandLine(std::string_view reason, std::string_view help = "zelmora --help");
// Writes which of the program's modules a run needs and cannot load, and why, to standard error;
// returns the exit code of a run that cannot start.
int missingModule(std::string_view reason);
