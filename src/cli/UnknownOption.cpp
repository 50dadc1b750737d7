/*
 * Lists every name the app and its subcommands accept, then scans the raw arguments for the first
 * option-shaped word that is not among them. The scan stops at "--" and skips the separate value
 * of a known option that takes one. A suggestion is the advertised long option within two slips of
 * the word, or else the only one the word begins. firstLeftOver reports the first argument CLI11
 * could not place.
 */
#include "cli/UnknownOption.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <numeric>

namespace {

void addOptionsOf(const CLI::App& app, std::vector<KnownOption>& known) {
    for (const CLI::Option* option : app.get_options()) {
        // A type size of 0 marks a flag, which takes no value.
        const bool takesValue = option->get_type_size() != 0;
        // CLI11 hides an option whose group is empty from help, so it is still accepted but never
        // suggested.
        const bool suggested = !option->get_group().empty();
        for (const std::string& name : option->get_lnames()) {
            known.push_back({"--" + name, takesValue, suggested});
        }
        for (const std::string& name : option->get_snames()) {
            known.push_back({"-" + name, takesValue, suggested});
        }
    }
}

// The part of an argument that names an option, or "" when it is a value: a lone "-", a
// negative number.
std::string optionName(const std::string& argument) {
    // "--tick=3" gives "--tick"; a lone "--" has no name.
    if (argument.starts_with("--") && argument.size() > 2) {
        return argument.substr(0, argument.find('='));
    }
    // "-x5" gives "-x"; "-5" and "-" are values, so negative numbers pass.
    if (argument.size() > 1 && argument[0] == '-' &&
        std::isalpha(static_cast<unsigned char>(argument[1]))) {
        return argument.substr(0, 2);
    }
    return {};
}

const KnownOption* find(const std::vector<KnownOption>& known, const std::string& name) {
    const auto found = std::find_if(known.begin(), known.end(),
                                    [&](const KnownOption& option) { return option.name == name; });
    return found == known.end() ? nullptr : &*found;
}

// Levenshtein distance, with a swap of two neighbours counted as one slip.
std::size_t slips(std::string_view a, std::string_view b) {
    // d[i][j] is the number of slips between the first i characters of a and the first j of b.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    std::iota(d[0].begin(), d[0].end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // A swap of neighbours counts as one slip: "tikcs" to "ticks" is 1, not 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

} // namespace

std::vector<KnownOption> knownOptions(const CLI::App& app) {
    std::vector<KnownOption> known;
    addOptionsOf(app, known);
    for (const CLI::App* command : app.get_subcommands()) {
        addOptionsOf(*command, known);
    }
    return known;
}

std::optional<std::string> firstUnknownOption(const std::vector<std::string>& arguments,
                                              const std::vector<KnownOption>& known) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--") {
            break;
        }
        const std::string name = optionName(arguments[i]);
        if (name.empty()) {
            continue;
        }
        const KnownOption* option = find(known, name);
        if (!option) {
            return name;
        }
        // "--ticks 5" skips the 5; "--ticks=5" and "-t5" carry their value, since the name is
        // shorter than the argument.
        const bool valueFollows = option->takesValue && name.size() == arguments[i].size();
        if (valueFollows) {
            ++i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> nearestOption(std::string_view unknown,
                                         const std::vector<KnownOption>& known) {
    const std::string_view word = unknown.substr(unknown.find_first_not_of('-'));
    std::optional<std::string> nearest;
    std::size_t fewest = 3; // more slips than two is another word
    std::vector<std::string> startingSo;
    for (const KnownOption& option : known) {
        // Short names such as "-h" have two characters, so only long names are compared, with
        // their "--" cut off.
        if (!option.suggested || option.name.size() < 3) {
            continue;
        }
        const std::string_view name = std::string_view(option.name).substr(2);
        const std::size_t count = slips(word, name);
        // A slip count must also be below the word's length, otherwise "--ab" would be two slips
        // from any two-letter name; the strict comparison keeps the first of equally near names.
        if (count < fewest && count < word.size()) {
            fewest = count;
            nearest = option.name;
        }
        if (word.size() >= 2 && name.starts_with(word)) {
            startingSo.push_back(option.name);
        }
    }
    // The prefix match is used only when no name is near and exactly one starts with the word, so
    // "--re" suggests nothing when two options begin with "re".
    if (!nearest && startingSo.size() == 1) {
        nearest = startingSo.front();
    }
    return nearest;
}

std::optional<std::string> unknownOptionReason(const CLI::App& app,
                                               const std::vector<std::string>& arguments) {
    const std::vector<KnownOption> known = knownOptions(app);
    const std::optional<std::string> unknown = firstUnknownOption(arguments, known);
    if (!unknown) {
        return std::nullopt;
    }
    const std::optional<std::string> nearest = nearestOption(*unknown, known);
    return "unknown option " + *unknown + (nearest ? "; did you mean " + *nearest + "?" : "");
}

std::optional<std::string> firstLeftOver(const CLI::App& app) {
    // With recursion, arguments left over by the subcommands count too.
    const std::vector<std::string> leftOver = app.remaining(true);
    if (leftOver.empty()) {
        return std::nullopt;
    }
    return leftOver.front();
}
