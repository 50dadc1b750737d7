// Help that reads cleanly: CLI11 puts "Excludes: --other" between an option's name and its
// description, where it runs into the text, so the descriptions say it in words instead; and it
// follows the last group with an empty line when a hidden option comes after it.
#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

class HelpFormatter : public CLI::Formatter {
  public:
    std::string make_option_opts(const CLI::Option* option) const override {
        std::string opts = CLI::Formatter::make_option_opts(option);
        const std::size_t excludes = opts.find(" " + get_label("Excludes") + ":");
        return excludes == std::string::npos ? opts : opts.substr(0, excludes);
    }

    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        std::string help = CLI::Formatter::make_help(app, std::move(name), mode);
        const std::size_t twoEmptyLines = help.find("\n\n\n");
        if (twoEmptyLines != std::string::npos) {
            help.erase(twoEmptyLines, 1);
        }
        return help;
    }
};

// Gives `app` and its subcommands made after this call the clean help.
inline void useCleanHelp(CLI::App& app) {
    app.formatter(std::make_shared<HelpFormatter>());
}
