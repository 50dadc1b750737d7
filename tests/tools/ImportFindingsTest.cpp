// What fuzzing found in the import, kept in tests/tools/import-findings/ as model files (the
// fuzz input without its first byte, which picked the extension): each goes through the real
// tool, which imports it or refuses it with one line that names it. So far every finding is a
// fault of the model library's readers, which the tool contains by reading apart.
#include "ToolTestSupport.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const fs::path findings = fs::path(ZELMORA_SOURCE_DIR) / "tests/tools/import-findings";

std::vector<std::string> findingNames() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(findings)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ImportFindingTest : public ToolTest, public testing::WithParamInterface<std::string> {};

TEST_P(ImportFindingTest, ImportsOrIsRefusedWithOneLine) {
    const std::string model = (findings / GetParam()).string();
    const ToolRun run = runTool({"import", model, path("finding.3ds"), "--simplify"});
    if (run.exitCode == 0) {
        EXPECT_EQ(run.errors, "");
        return;
    }
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(run.errors.rfind("zelmora-obj: " + model + ": ", 0), 0u) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Findings, ImportFindingTest, testing::ValuesIn(findingNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](unsigned char c) { return std::isalnum(c) == 0; }, '_');
                             return name;
                         });

} // namespace
