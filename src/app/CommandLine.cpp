/*
 * Builds the CLI11 parser for the main options and the check subcommand, parses argv into Options,
 * and turns help, version and parse failures into an exit code for the caller to end with. Each
 * option's check runs before its callback inside cli.parse, so the callbacks that dereference
 * readPixelSize and readColour need those checks to have refused unreadable text. Ticks, seed,
 * watch mode, fast and realtime are parsed into locals first and copied into Options only after a
 * successful parse. A refused command line gets one reason on standard error and exit code 2.
 */
#include "app/CommandLine.h"

#include "cli/HelpFormatter.h"
#include "cli/OutputFormats.h"
#include "cli/PictureOptions.h"
#include "cli/UnknownOption.h"
#include "platform/WindowKeys.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace {

// The upper bound of each side that SizeValidator accepts for --size.
constexpr int largestSide = 16384;

// A whole number of at most 18 digits, so that it fits without wrapping.
std::string nonNegativeWhole(const std::string& text) {
    // Eighteen nines are below the largest int64_t, so the ticks and seed locals cannot overflow;
    // a nineteenth digit could. A sign, a space or an empty text is refused because only digits
    // pass.
    const bool whole = !text.empty() && text.size() <= 18 &&
                       text.find_first_not_of("0123456789") == std::string::npos;
    // An empty string is CLI11's sign that a check passed; any other text is the message shown.
    return whole ? std::string() : "expected a whole number from 0, not '" + text + "'";
}

// An unknown option first, since the rest of CLI11's complaint usually follows from it.
std::string refusal(const CLI::App& cli, int argc, char** argv, const CLI::ParseError& error) {
    // argv[0] is the program name, so only the arguments after it are searched.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const std::optional<std::string> unknown = unknownOptionReason(cli, arguments)) {
        return *unknown;
    }
    // When no unknown option is found, a left-over argument is named together with the one-macro
    // rule.
    if (const std::optional<std::string> extra = firstLeftOver(cli)) {
        return "unexpected argument " + *extra + ": zelmora runs one macro at a time";
    }
    // Otherwise CLI11's own message is used unchanged.
    return error.what();
}

} // namespace

// X11 ids have 29 bits; 0 is no window.
std::optional<unsigned long> readWindowId(const std::string& text) {
    // With the 0x or 0X prefix the text is read in base 16, and only the digits after the prefix
    // are checked, so a bare "0x" leaves no digits and is refused.
    const bool hexadecimal = text.starts_with("0x") || text.starts_with("0X");
    const std::string digits = hexadecimal ? text.substr(2) : text;
    const char* allowed = hexadecimal ? "0123456789abcdefABCDEF" : "0123456789";
    // std::stoul would accept leading spaces and a sign; the character check keeps them out, so
    // stoul sees only digits of the chosen base.
    if (digits.empty() || digits.size() > 10 ||
        digits.find_first_not_of(allowed) != std::string::npos) {
        return std::nullopt;
    }
    const unsigned long id = std::stoul(digits, nullptr, hexadecimal ? 16 : 10);
    // "0" is refused because 0 means no window, and "0x20000000" is refused because it needs a
    // 30th bit; "0x3a00007" passes.
    if (id == 0 || id > 0x1FFFFFFF) {
        return std::nullopt;
    }
    return id;
}

// string_view need not end in a null character, so each part is printed with its explicit length
// through %.*s.
int badCommandLine(std::string_view reason, std::string_view help) {
    std::fprintf(stderr, "zelmora: %.*s (see %.*s)\n", static_cast<int>(reason.size()),
                 reason.data(), static_cast<int>(help.size()), help.data());
    return 2;
}

// The same exit code as a bad command line, but the message has no pointer to --help.
int missingModule(std::string_view reason) {
    std::fprintf(stderr, "zelmora: %.*s\n", static_cast<int>(reason.size()), reason.data());
    return 2;
}

// Returns nullopt when the parse succeeds and the run should go on. The options must be declared
// before cli.parse, because their callbacks write into `options` during the parse.
std::optional<int> parseCommandLine(int argc, char** argv, Options& options) {
    CLI::App cli{"Zelmora: a scriptable desktop animator. Runs a macro of one-character "
                 "commands, one character per 20 ms tick, drawing wire-frame 3D objects, "
                 "lines, ellipses, rectangles and text on the desktop.",
                 "zelmora"};
    useCleanHelp(cli);
    cli.set_version_flag("--version", std::string("zelmora ") + ZELMORA_VERSION);
    // The help output ends with the keys a window understands.
    cli.footer(std::string("Keys in the window:\n") + windowKeysHelp);
    bool fast = false;
    bool realTime = false;
    // These two are copied into the optional fields only when given, so an absent --ticks leaves
    // no limit while "--ticks 0" gives a limit of zero.
    int64_t ticks = 0;
    int64_t seed = 0;

    cli.add_option("MACRO", options.macroFile,
                   "a macro file; its folder becomes the Windows directory and ZELMORA.INI is "
                   "not consulted for the name");
    cli.add_option("--windir", options.windowsDirectory,
                   "the Windows directory: ZELMORA.INI, the macro and the object files "
                   "(default $ZELMORA_WINDIR, else the current folder)");
    // Kept so that --window-id can exclude it.
    auto* displayOption =
        cli.add_option("--display", options.display,
                       "where the desktop is shown: none; window, a window of its own; root, the "
                       "X11 root window; desktop, a screen-sized window below all others, which "
                       "compositing window managers show (default window when a display can be "
                       "opened, else none)")
            ->check(CLI::IsMember({"none", "window", "root", "desktop"}));
    // readWindowId runs twice: once in the check below to refuse the text, and again in this
    // callback to store the id.
    cli.add_option_function<std::string>(
           "--window-id",
           [&options](const std::string& text) { options.windowId = readWindowId(text); },
           "draw into this X11 window of another program, such as a screensaver's (decimal or "
           "0x hexadecimal; default $XSCREENSAVER_WINDOW when --display is not given); the "
           "desktop is the window's size unless --size says otherwise (not with --display)")
        ->check([](const std::string& text) {
            return readWindowId(text)
                       ? std::string()
                       : "expected a window id such as 0x3a00007, not '" + text + "'";
        })
        ->option_text("ID")
        ->excludes(displayOption);
    // The callback dereferences readPixelSize's result without testing it, so SizeValidator, which
    // runs first, has to refuse any text readPixelSize cannot read.
    cli.add_option_function<std::string>(
           "--size",
           [&options](const std::string& text) {
               const PixelSize size = *readPixelSize(text);
               options.width = size.width;
               options.height = size.height;
               // Recorded so that a root, desktop or foreign-window display does not replace the
               // given size with the screen's.
               options.sizeGiven = true;
           },
           "the desktop's size in pixels, WxH (default 640x480; with --display root or desktop "
           "the screen's, with --window-id the window's)")
        ->check(SizeValidator(largestSide));
    cli.add_flag("--fullscreen", options.fullscreen,
                 "window display: full screen, the desktop as large as the display");
    // Kept so that after the parse the code can ask whether --ticks was given.
    auto* ticksOption =
        cli.add_option("--ticks", ticks,
                       "close the program after N timer ticks, as if its icon were closed")
            ->check(nonNegativeWhole);
    auto* fastOption =
        cli.add_flag("--fast", fast,
                     "run ticks back to back (default with --display none; not with --realtime)");
    auto* realTimeOption = cli.add_flag(
        "--realtime", realTime, "one tick every 20 ms (default with a display; not with --fast)");
    // Giving both flags fails the parse.
    fastOption->excludes(realTimeOption);
    cli.add_option("--record", options.record,
                   "record every tick, 20 ms each, into an animated GIF (.gif), a lossless "
                   "animated WebP (.webp) or an H.264 video (.mp4) at 50 frames a second")
        ->check(ExtensionValidator(recordingFormats));
    // default_str sets only the default shown in the help; the stored default is the "gif" that
    // Options starts with.
    cli.add_option("--record-format", options.recordFormat,
                   "the format of the recordings the window's G key starts")
        ->check(CLI::IsMember(outputFormats::recordingExtensionsWithoutDot()))
        ->default_str("gif");
    cli.add_option("--png", options.png,
                   "write the desktop as a PNG picture (.png) after the last tick, before the "
                   "shut-down repaint")
        ->check(ExtensionValidator(pictureFormats));
    cli.add_option("--trace", options.trace,
                   "write the trace of steps, drawing calls and errors ('-': standard output)");
    auto* errorsOption = cli.add_flag(
        "--errors", options.errors,
        "write every macro error to standard error as zelmora: LINE:COL: MESSAGE (by default "
        "each distinct error once, as MACRO:LINE:COL: MESSAGE; not with --quiet)");
    auto* quietOption = cli.add_flag("--quiet", options.quiet,
                                     "write no macro errors to standard error (not with --errors)");
    // With --errors and --quiet together, the parse fails.
    errorsOption->excludes(quietOption);
    // Stays empty when --watch is absent; a bare --watch gives "true" and --watch=keep gives
    // "keep".
    std::string watchMode;
    cli.add_flag("--watch", watchMode,
                 "follow the macro, ZELMORA.INI and the object files: start again from a fresh "
                 "state on each save (--watch=keep keeps the drawings on the desktop)")
        ->check([](const std::string& mode) {
            // A bare --watch gives "true".
            return mode == "true" || mode == "keep" ? std::string()
                                                    : "takes no value or =keep, not '" + mode + "'";
        })
        ->option_text("[=keep]");
    auto* seedOption =
        cli.add_option("--seed", seed, "seed of the random numbers (default: time of day)")
            ->check(nonNegativeWhole);
    cli.add_option_function<std::string>(
           "--background",
           [&options](const std::string& text) { options.background = *readColour(text); },
           "the desktop's colour RRGGBB (default 000000)")
        ->check(ColourValidator());
    cli.add_option("--wallpaper", options.wallpaper,
                   "a PNG picture shown centred on the desktop, under the drawings");
    cli.add_option("--font", options.font,
                   "the TrueType font of the text functions (default DejaVu Sans Bold)");

    // The subcommand has its own MACRO list, and its --windir writes the same field as the main
    // --windir.
    CLI::App* check = cli.add_subcommand(
        "check", "report the macros' mistakes without running them, one a line as "
                 "FILE:LINE:COL: error|warning: MESSAGE [rule], and a count; exit code 0 when "
                 "no errors are found, 1 when one is");
    check->footer(""); // the window's keys are no business of a check
    check->add_option("MACRO", options.checkMacros,
                      "macro files; none: the macro ZELMORA.INI names in the Windows directory");
    check->add_option("--windir", options.windowsDirectory,
                      "the Windows directory when no macro is given (default $ZELMORA_WINDIR, "
                      "else the current folder)");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // cli.exit prints the help or the version and returns the code CLI11 gives it, 0 for these
        // requests.
        return cli.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return cli.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return cli.exit(version);
    } catch (const CLI::ParseError& error) {
        // The pointer names the help of the subcommand that was reached when parsing failed:
        // "zelmora check --bogus" points to "zelmora check --help".
        return badCommandLine(refusal(cli, argc, argv, error),
                              check->parsed() ? "zelmora check --help" : "zelmora --help");
    }
    options.check = check->parsed();
    // The option is true once it has been given at least once.
    if (*ticksOption) {
        // nonNegativeWhole has already refused negative values, so the cast keeps the number.
        options.ticks = static_cast<uint64_t>(ticks);
    }
    if (*seedOption) {
        options.seed = static_cast<uint64_t>(seed);
    }
    // A bare --watch, given as "true", turns watching on but does not keep drawings; only "keep"
    // sets both.
    options.watch = !watchMode.empty();
    options.keepDrawings = watchMode == "keep";
    // The two flags exclude each other, so at most one of them is true. With neither, realTime
    // stays unset and the display decides later.
    if (fast) {
        options.realTime = false;
    } else if (realTime) {
        options.realTime = true;
    }
    return std::nullopt;
}
