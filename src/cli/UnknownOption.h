// What to say when CLI11 refuses a command line because of an option it does not know or an
// argument too many: CLI11 would list every argument it could not place, the valid ones after a
// misspelt option among them, and suggest nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

struct KnownOption {
    std::string name;        // "--ticks" or "-h"
    bool takesValue = false; // so that the word after it is its value, not an option
    bool suggested = true;   // false for hidden aliases, which stay valid but are not advertised
};

// The options of `app` and of the subcommands it has parsed.
std::vector<KnownOption> knownOptions(const CLI::App& app);

// The first argument that looks like an option and is none of `known`, without any "=value".
std::optional<std::string> firstUnknownOption(const std::vector<std::string>& arguments,
                                              const std::vector<KnownOption>& known);

// The advertised option nearest to `unknown` when it is a likely slip: at most two letters
// apart, or the start of one option's name only.
std::optional<std::string> nearestOption(std::string_view unknown,
                                         const std::vector<KnownOption>& known);

// "unknown option --tick; did you mean --ticks?" for the first unknown option of `arguments`
// (argv without the program's name), in the terms of `app` and the subcommands it has parsed;
// nullopt when every option is known.
std::optional<std::string> unknownOptionReason(const CLI::App& app,
                                               const std::vector<std::string>& arguments);

// The first argument `app` and its subcommands could not place, such as a second macro.
std::optional<std::string> firstLeftOver(const CLI::App& app);
