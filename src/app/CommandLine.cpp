#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <regex>

namespace {

constexpr int largestSide = 16384;

// "WxH" with both sides in 1 ... 16384.
std::string parseSize(const std::string& text, Options& options) {
    static const std::regex form("([0-9]{1,6})[xX]([0-9]{1,6})");
    std::smatch match;
    if (!std::regex_match(text, match, form)) {
        return "--size: expected WIDTHxHEIGHT, such as 640x480, not '" + text + "'";
    }
    const int width = std::stoi(match[1]);
    const int height = std::stoi(match[2]);
    if (width < 1 || height < 1 || width > largestSide || height > largestSide) {
        return "--size: each side must lie in 1 ... " + std::to_string(largestSide) + ", not '" +
               text + "'";
    }
    options.width = width;
    options.height = height;
    return {};
}

std::string parseColour(const std::string& text, Options& options) {
    static const std::regex form("#?([0-9a-fA-F]{6})");
    std::smatch match;
    if (!std::regex_match(text, match, form)) {
        return "--background: expected a colour RRGGBB such as 003366, not '" + text + "'";
    }
    options.background = static_cast<uint32_t>(std::stoul(match[1], nullptr, 16));
    return {};
}

// A whole number of at most 18 digits, so that it fits without wrapping.
std::string nonNegativeWhole(const std::string& text) {
    static const std::regex form("[0-9]{1,18}");
    return std::regex_match(text, form) ? std::string()
                                        : "expected a whole number from 0, not '" + text + "'";
}

int badCommandLine(const std::string& reason) {
    std::fprintf(stderr, "zelmora: %s (see zelmora --help)\n", reason.c_str());
    return 2;
}

} // namespace

std::optional<int> parseCommandLine(int argc, char** argv, Options& options) {
    CLI::App cli{"Zelmora: a scriptable desktop animator. Runs a macro of one-character "
                 "commands, one character per 20 ms tick, drawing wire-frame 3D objects, "
                 "lines, ellipses, rectangles and text on the desktop.",
                 "zelmora"};
    cli.set_version_flag("--version", std::string("zelmora ") + ZELMORA_VERSION);
    std::string size;
    std::string background;
    bool fast = false;
    bool realTime = false;
    int64_t ticks = 0;
    int64_t seed = 0;

    cli.add_option("MACRO", options.macroFile,
                   "a macro file; its folder becomes the Windows directory and ZELMORA.INI is "
                   "not consulted for the name");
    cli.add_option("--windir", options.windowsDirectory,
                   "the Windows directory: ZELMORA.INI, the macro and the object files "
                   "(default $ZELMORA_WINDIR, else the current folder)");
    cli.add_option("--display", options.display,
                   "where the desktop is shown: none, window or root (default window when a "
                   "display can be opened, else none)")
        ->check(CLI::IsMember({"none", "window", "root"}));
    cli.add_option("--size", size, "the desktop's size in pixels, WxH (default 640x480)");
    cli.add_flag("--fullscreen", options.fullscreen,
                 "window display: full screen, the desktop as large as the display");
    auto* ticksOption =
        cli.add_option("--ticks", ticks,
                       "close the program after N timer ticks, as if its icon were closed")
            ->check(nonNegativeWhole);
    auto* fastOption =
        cli.add_flag("--fast", fast, "run ticks back to back (default with --display none)");
    auto* realTimeOption =
        cli.add_flag("--realtime", realTime, "one tick every 20 ms (default with a display)");
    fastOption->excludes(realTimeOption);
    cli.add_option("--record", options.record,
                   "record every tick into an animated GIF, 2/100 s a tick");
    cli.add_option("--png", options.png,
                   "write the desktop after the last tick, before the shut-down repaint");
    cli.add_option("--trace", options.trace,
                   "write the trace of steps, drawing calls and errors ('-': standard output)");
    cli.add_flag("--errors", options.errors,
                 "write each macro error to standard error as zelmora: LINE:COL: MESSAGE");
    auto* seedOption =
        cli.add_option("--seed", seed, "seed of the random numbers (default: time of day)")
            ->check(nonNegativeWhole);
    cli.add_option("--background", background, "the desktop's colour RRGGBB (default 000000)");
    cli.add_option("--wallpaper", options.wallpaper,
                   "a PNG picture shown centred on the desktop, under the drawings");
    cli.add_option("--font", options.font,
                   "the TrueType font of the text functions (default DejaVu Sans Bold)");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return cli.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return cli.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return cli.exit(version);
    } catch (const CLI::ParseError& error) {
        return badCommandLine(error.what());
    }

    std::string problem;
    if (!size.empty()) {
        problem = parseSize(size, options);
    }
    if (problem.empty() && !background.empty()) {
        problem = parseColour(background, options);
    }
    if (!problem.empty()) {
        return badCommandLine(problem);
    }
    if (*ticksOption) {
        options.ticks = static_cast<uint64_t>(ticks);
    }
    if (*seedOption) {
        options.seed = static_cast<uint64_t>(seed);
    }
    if (fast) {
        options.realTime = false;
    } else if (realTime) {
        options.realTime = true;
    }
    return std::nullopt;
}
