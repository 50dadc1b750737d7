// zelmora-obj: makes, inspects and converts the object files of the Zelmora animator. This file
// holds the command line only; each subcommand lives in ObjCommands.cpp.
#include "cli/HelpFormatter.h"
#include "cli/OutputFormats.h"
#include "cli/PictureOptions.h"
#include "cli/UnknownOption.h"
#include "tools/IsolatedImport.h"
#include "tools/ObjCommands.h"
#include "tools/Sanitized.h"
#include "tools/ToolErrors.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <functional>

namespace {

// Exit code for any other std::exception reaching main, the footer's 1.
constexpr int fileFault = 1;
// Exit code for CLI11 parse errors and UsageProblem; fail adds the --help hint only for this code.
constexpr int usageFault = 2;
// Largest width or height in pixels that render's --size accepts.
constexpr int largestImageSide = 8192;

// The lambda keeps a reference to kind, so the field must outlive parsing; it lives in main's
// Arguments. The IsMember check limits the names to the two that parseKind knows.
void addKindOption(CLI::App* command, std::optional<ObjectKind>& kind, const std::string& what) {
    command
        ->add_option_function<std::string>(
            "--kind", [&kind](const std::string& name) { kind = parseKind(name); },
            "the kind of " + what + " when its name does not say it (.3d2 simple, .3ds compound)")
        ->check(CLI::IsMember({"simple", "compound"}));
}

// expected(3) with a comma delimiter takes "1,2,3" or three separate values, so centre is left
// empty or holds three. The option is returned so that import can set --keep-units to exclude it.
CLI::Option* addCentreOption(CLI::App* command, std::vector<Real>& centre,
                             const std::string& what) {
    return command
        ->add_option("--centre", centre, "X,Y,Z (or X Y Z): where " + what + " goes; default 0,0,0")
        ->expected(3)
        ->delimiter(',');
}

// Help shows the colour it holds before parsing as the default.
void addColourOption(CLI::App* command, const std::string& name, uint32_t& colour,
                     const std::string& description) {
    // Six hex digits and the terminator; a colour of 0x00ff00 shows as "00ff00".
    char byDefault[8];
    std::snprintf(byDefault, sizeof byDefault, "%06x", static_cast<unsigned>(colour));
    command
        ->add_option_function<std::string>(
            name, [&colour](const std::string& text) { colour = *readColour(text); }, description)
        ->default_str(byDefault)
        ->check(ColourValidator());
}

// --extent, and --size, its name before render's --size in pixels took the name: hidden, so that
// scripts written for it keep working.
template <typename Number>
std::pair<CLI::Option*, CLI::Option*> addExtentOption(CLI::App* command, Number& extent,
                                                      const std::string& description) {
    // capture_default_str shows the value that extent holds before parsing as the help default.
    CLI::Option* named =
        command->add_option("--extent", extent, description)->capture_default_str();
    // An empty group hides the option from help. Both options write to the same extent.
    CLI::Option* oldName = command->add_option("--size", extent)->group("");
    return {named, oldName};
}

// An empty vector means --centre was not given. Otherwise addCentreOption's expected(3) has
// supplied three values.
Point3d centreOf(const std::vector<Real>& centre) {
    return centre.empty() ? zeroPoint : Point3d{centre.at(0), centre.at(1), centre.at(2)};
}

// The values the subcommands read; CLI11 fills them while it parses.
struct Arguments {
    // The input path for most subcommands; build reads its text from here.
    std::string file;
    // The output path, or the folder for split.
    std::string out;
    std::vector<std::string> files;
    std::optional<ObjectKind> kind;
    ImportOptions import;
    ShapeOptions shape;
    std::vector<Real> centre;
    // Kept as text until the render action parses each into render.turns.
    std::vector<std::string> turns;
    RenderOptions render;
};

// Each add function registers one subcommand. Its callback, run by CLI11 at the end of parsing,
// only stores the work in action, which main calls after parse returns. The lambdas capture args
// and action by reference, and both live in main.
void addInfo(CLI::App& app, Arguments& args, std::function<void()>& action) {
    CLI::App* info = app.add_subcommand(
        "info", "Show an object file's kind, counts of points, lines and children, its bounds "
                "and the centroid the program turns it about");
    info->add_option("FILE", args.file, "the object file")->required();
    addKindOption(info, args.kind, "FILE");
    info->callback([&] { action = [&] { runInfo(args.file, args.kind); }; });
}

void addDump(CLI::App& app, Arguments& args, std::function<void()>& action) {
    CLI::App* dump = app.add_subcommand(
        "dump", "Print an object file as text (points, lines, children in sections), which "
                "build turns back into the same file");
    dump->add_option("FILE", args.file, "the object file")->required();
    addKindOption(dump, args.kind, "FILE");
    dump->callback([&] { action = [&] { runDump(args.file, args.kind); }; });
}

void addBuild(CLI::App& app, Arguments& args, std::function<void()>& action) {
    CLI::App* build =
        app.add_subcommand("build", "Make an object file from the text form that dump prints");
    build->add_option("TEXT", args.file, "the text file")->required();
    build->add_option("OUT", args.out, "the object file to write (.3d2 or .3ds)")->required();
    addKindOption(build, args.kind, "OUT");
    build->callback([&] { action = [&] { runBuild(args.file, args.out, args.kind); }; });
}

void addImport(CLI::App& app, Arguments& args, std::function<void()>& action) {
    CLI::App* importer = app.add_subcommand(
        "import", "Make an object file from a 3D model (OBJ, STL, PLY, glTF, 3DS, Collada and "
                  "the other formats assimp reads): its points, and the edges of its polygons "
                  "and lines. A model beyond 255 points or 255 lines goes into a .3ds file as up "
                  "to 15 children, or needs --simplify");
    importer->add_option("MODEL", args.file, "the 3D model file")->required();
    importer->add_option("OUT", args.out, "the object file to write (.3d2 or .3ds)")->required();
    addKindOption(importer, args.kind, "OUT");
    // The first option is excluded by --keep-units; the second is the hidden --size, checked in
    // the action.
    const std::pair<CLI::Option*, CLI::Option*> extent =
        addExtentOption(importer, args.import.size,
                        "the largest extent of the imported object, in units of the 1000-unit "
                        "virtual screen (not with --keep-units)");
    CLI::Option* centre = addCentreOption(importer, args.centre, "the middle of the model's box");
    // CLI11 refuses --keep-units together with --extent or --centre and names them.
    importer
        ->add_flag("--keep-units", args.import.keepUnits,
                   "keep the model's own coordinates: neither scale nor move (not with "
                   "--extent or --centre)")
        ->excludes(extent.first)
        ->excludes(centre);
    importer->add_flag("--simplify", args.import.simplify,
                       "merge nearby points (vertex clustering) until the model fits");
    CLI::Option* oldExtent = extent.second;
    // oldExtent is captured by value, because the local pair it came from ends when addImport
    // returns.
    importer->callback([&args, &action, oldExtent] {
        action = [&args, oldExtent] {
            // CLI11 names a hidden option by nothing when it refuses an exclusion.
            if (args.import.keepUnits && oldExtent->count() > 0) {
                throw UsageProblem("--size excludes --keep-units");
            }
            // The centre goes into the import options before importTarget and layOutModelApart
            // read them.
            args.import.centre = centreOf(args.centre);
            // The kind to write is chosen from OUT's name, --kind and the import options.
            const ObjectKind target = importTarget(args.out, args.kind, args.import);
            const LaidOutModel model =
                layOutModelApart(args.file, target, args.import, ImportBounds{});
            writeLaidOutModel(model, args.out);
        };
    });
}

void addExportObj(CLI::App& app, Arguments& args, std::function<void()>& action) {
    CLI::App* exporter = app.add_subcommand(
        "export-obj", "Write an object file as Wavefront OBJ (v and l elements) for 3D tools");
    exporter->add_option("FILE", args.file, "the object file")->required();
    exporter->add_option("OUT", args.out, "the OBJ file to write (.obj)")
        ->required()
        ->check(ExtensionValidator(wavefrontFormats));
    addKindOption(exporter, args.kind, "FILE");
    exporter->callback([&] { action = [&] { runExportObj(args.file, args.out, args.kind); }; });
}

void addCompound(CLI::App& app, Arguments& args, std::function<void()>& action) {
    CLI::App* compound = app.add_subcommand(
        "compound", "Make a compound object file from up to 15 simple object files, its "
                    "children in the order given");
    compound->add_option("OUT", args.out, "the compound object file to write (.3ds)")->required();
    compound->add_option("CHILD", args.files, "the simple object files (.3d2)")->required();
    compound->callback([&] { action = [&] { runCompound(args.out, args.files); }; });
}

void addSplit(CLI::App& app, Arguments& args, std::function<void()>& action) {
    CLI::App* split = app.add_subcommand(
        "split", "Write each child of a compound object file as a simple object file "
                 "DIR/NAME-01.3d2, DIR/NAME-02.3d2 ..., making DIR when needed");
    split->add_option("FILE", args.file, "the compound object file (.3ds)")->required();
    split->add_option("DIR", args.out, "the folder for the children")->required();
    split->callback([&] { action = [&] { runSplit(args.file, args.out); }; });
}

void addMake(CLI::App& app, Arguments& args, std::function<void()>& action) {
    CLI::App* make = app.add_subcommand(
        "make", "Make a ready-made shape: cube, tetrahedron, octahedron, pyramid, prism, "
                "sphere, torus, grid or axes");
    // Only names listed by shapeNames pass.
    make->add_option("SHAPE", args.shape.shape, "the shape")
        ->required()
        ->check(CLI::IsMember(shapeNames()));
    make->add_option("OUT", args.out, "the object file to write (.3d2, or .3ds for one child)")
        ->required();
    addKindOption(make, args.kind, "OUT");
    addExtentOption(make, args.shape.size,
                    "the largest extent of the shape, in units of the 1000-unit virtual screen; "
                    "for axes, their length");
    addCentreOption(make, args.centre, "the middle of the shape's box (for axes, their origin)");
    // Each range stops at 255, the most that the library's counts take.
    make->add_option("--segments", args.shape.segments, "sphere, torus: steps around the z axis")
        ->capture_default_str()
        ->check(CLI::Range(3, 255));
    make->add_option("--rings", args.shape.rings, "sphere: bands from pole to pole")
        ->capture_default_str()
        ->check(CLI::Range(2, 255));
    // No captured default: the description gives the defaults, which differ by shape.
    make->add_option("--sides", args.shape.sides,
                     "pyramid, prism: sides of the base (4, 6); torus: steps around the tube (8)")
        ->check(CLI::Range(3, 255));
    make->add_option("--cells", args.shape.cells, "grid: cells along each side")
        ->capture_default_str()
        ->check(CLI::Range(1, 255));
    make->callback([&] {
        action = [&] {
            // The centre is set here, after parsing, because CLI11 fills args.centre and not the
            // shape options.
            args.shape.centre = centreOf(args.centre);
            runMake(args.shape, args.out, args.kind);
        };
    });
}

void addRender(CLI::App& app, Arguments& args, std::function<void()>& action) {
    CLI::App* render = app.add_subcommand(
        "render", "Draw an object as the program would, through its own projection, into a PNG");
    render->add_option("FILE", args.file, "the object file")->required();
    render->add_option("OUT", args.out, "the PNG file to write (.png)")
        ->required()
        ->check(ExtensionValidator(pictureFormats));
    addKindOption(render, args.kind, "FILE");
    // Render's own --size, in pixels, is unrelated to the hidden extent alias of import and make.
    // Its help default is built from the width and height that RenderOptions holds before parsing.
    render
        ->add_option_function<std::string>(
            "--size",
            [&args](const std::string& text) {
                const PixelSize size = *readPixelSize(text);
                args.render.width = size.width;
                args.render.height = size.height;
            },
            "WIDTHxHEIGHT of the picture in pixels")
        ->default_str(std::to_string(args.render.width) + "x" + std::to_string(args.render.height))
        ->check(SizeValidator(largestImageSide));
    render->add_option("--turn", args.turns,
                       "AXIS:DEGREES, turns the object about its centroid like the macro's r "
                       "command; repeat for more turns, applied in order");
    render->add_flag("--perspective", args.render.perspective,
                     "the perspective projection instead of the parallel one");
    addColourOption(render, "--background", args.render.background,
                    "RRGGBB, the picture's background");
    addColourOption(render, "--colour", args.render.colour, "RRGGBB, the colour of the lines");
    render->callback([&] {
        action = [&] {
            // Turns are appended in the order given on the command line, since they are applied in
            // that order.
            for (const std::string& turn : args.turns) {
                args.render.turns.push_back(parseTurn(turn));
            }
            runRender(args.file, args.out, args.kind, args.render);
        };
    });
}

// CLI11 would only say that a subcommand is required; a misspelt one deserves its name.
void refuseUnknownSubcommand(CLI::App& app, int argc, char** argv) {
    // Nothing to check when no argument is given or the first is an option such as --help or
    // --version; CLI11 handles those. Only argv[1] is examined.
    if (argc < 2 || argv[1][0] == '-') {
        return;
    }
    std::string known;
    // The always-true filter returns every subcommand. The names are joined in registration order,
    // as in "info, dump, build, ...".
    for (const CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
        if (command->get_name() == argv[1]) {
            return;
        }
        known += (known.empty() ? "" : ", ") + command->get_name();
    }
    throw UsageProblem(std::string("no subcommand '") + argv[1] + "': choose one of " + known);
}

// An unknown option first, since the rest of CLI11's complaint usually follows from it.
std::string refusal(const CLI::App& app, int argc, char** argv, const CLI::ParseError& error) {
    // The arguments without the program name, as unknownOptionReason expects.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const std::optional<std::string> unknown = unknownOptionReason(app, arguments)) {
        return *unknown;
    }
    // An argument left over after parsing is named before CLI11's general message is used.
    if (const std::optional<std::string> extra = firstLeftOver(app)) {
        return "unexpected argument " + *extra;
    }
    return error.what();
}

// Prints "zelmora-obj: message" to stderr and returns code, so main can return fail(...) directly.
int fail(int code, const std::string& message) {
    std::fprintf(stderr, "zelmora-obj: %s\n", message.c_str());
    if (code == usageFault) {
        std::fprintf(stderr, "Run with --help for more information.\n");
    }
    return code;
}

} // namespace

#ifdef ZELMORA_ADDRESS_SANITIZED
// Without the address-space bound, a hostile header's allocation of many GiB ends the reading
// under the sanitizer instead of taking the machine's memory.
extern "C" const char* __asan_default_options() {
    // A single allocation larger than 1024 MiB fails under the sanitizer.
    return "max_allocation_size_mb=1024";
}
#endif

// Registers every subcommand, checks the subcommand's name, parses, and only then runs the stored
// action, mapping each exception to an exit code.
int main(int argc, char** argv) {
    CLI::App app{"Makes, inspects and converts the object files of Zelmora: .3d2 files hold a "
                 "simple object, .3ds files a compound one of up to 15 children.",
                 "zelmora-obj"};
    useCleanHelp(app);
    app.set_version_flag("--version", std::string("zelmora-obj ") + ZELMORA_VERSION);
    // Exactly one subcommand, so a successful parse has always set action through that
    // subcommand's callback.
    app.require_subcommand(1);
    app.footer("Exit codes: 0 done, 1 a file is missing, broken, of the wrong kind, too large or "
               "cannot be written, 2 the command line is wrong.");
    Arguments args;
    std::function<void()> action;
    for (const auto add : {addInfo, addDump, addBuild, addImport, addExportObj, addCompound,
                           addSplit, addMake, addRender}) {
        add(app, args, action);
    }
    try {
        // Runs before parse, so a misspelt subcommand is reported by name, not as a missing one.
        refuseUnknownSubcommand(app, argc, argv);
        app.parse(argc, argv);
        action();
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        return fail(usageFault, refusal(app, argc, argv, error));
    } catch (const UsageProblem& problem) {
        return fail(usageFault, problem.what());
    } catch (const std::exception& problem) {
        return fail(fileFault, problem.what());
    }
    return 0;
}
