// docs/object-files.md shows sessions of the tool; this runs them, in the order of the page and
// in one folder, so that the page cannot drift from the tool. A fenced block right after
// "<!-- file: NAME -->" is written as that file; in a "console" block, a line "$ COMMAND" is run
// by the shell and the lines up to the next "$ " are its output, standard error included; "$?"
// is the exit code of the command before.
#include "ToolTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

const std::string page = std::string(ZELMORA_SOURCE_DIR) + "/docs/object-files.md";

struct PageItem {
    int line = 0; // where it stands on the page
    bool isFile = false;
    std::string name; // the file's name, or the command
    std::string text; // the file's content, or the expected output
};

std::vector<std::string> pageLines() {
    std::ifstream in(page);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

void addConsoleSteps(const std::vector<std::string>& block, int firstLine,
                     std::vector<PageItem>& items) {
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (block[i].rfind("$ ", 0) == 0) {
            items.push_back({firstLine + static_cast<int>(i), false, block[i].substr(2), ""});
        } else if (!items.empty()) {
            items.back().text += block[i] + "\n";
        }
    }
}

std::vector<PageItem> pageItems() {
    const std::vector<std::string> lines = pageLines();
    std::vector<PageItem> items;
    std::string fileName;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind("<!-- file: ", 0) == 0) {
            fileName = line.substr(11, line.find(" -->") - 11);
            continue;
        }
        if (line.rfind("```", 0) != 0) {
            continue;
        }
        const std::string language = line.substr(3);
        std::vector<std::string> block;
        const int firstLine = static_cast<int>(i) + 2;
        for (++i; i < lines.size() && lines[i] != "```"; ++i) {
            block.push_back(lines[i]);
        }
        if (!fileName.empty()) {
            std::string content;
            for (const std::string& blockLine : block) {
                content += blockLine + "\n";
            }
            items.push_back({firstLine, true, fileName, content});
            fileName.clear();
        } else if (language == "console") {
            addConsoleSteps(block, firstLine, items);
        }
    }
    return items;
}

std::string searchPath() {
    const char* inherited = std::getenv("PATH");
    return "PATH=" + std::filesystem::path(ZELMORA_OBJ_BINARY).parent_path().string() + ":" +
           std::filesystem::path(ZELMORA_BINARY).parent_path().string() + ":" +
           (inherited != nullptr ? inherited : "/usr/bin:/bin");
}

TEST_F(ToolTest, ObjectFilesPageShowsWhatTheToolDoes) {
    const std::vector<PageItem> items = pageItems();
    ASSERT_GT(items.size(), 20u) << "the sessions of " << page;
    int previousExitCode = 0; // for a "$ echo $?" on the page
    for (const PageItem& item : items) {
        SCOPED_TRACE(page + ":" + std::to_string(item.line) + ": " + item.name);
        if (item.isFile) {
            write(item.name, item.text);
            continue;
        }
        const std::string script = "cd '" + folder.path().string() +
                                   "' || exit 99; exec 2>&1; (exit " +
                                   std::to_string(previousExitCode) + "); " + item.name;
        const ToolRun run = runChild({"/bin/sh", "-c", script}, {searchPath()});
        EXPECT_EQ(run.output, item.text);
        previousExitCode = run.exitCode;
    }
}

} // namespace
