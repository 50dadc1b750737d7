// Every file of Debian's assimp-testmodels through `zelmora-obj import`: models of some fifty
// formats, broken ones among them, and the textures and notes that come with them. Each ends
// with exit 0, or exit 1 and one line on standard error; none by a signal, none past the tool's
// own bounds (10 s of reading, 1 GiB of address space). Prints what became of the files of each
// format (file name extension).
//
// Runs in a Release build only: an AddressSanitizer build of the tool lifts its address-space
// bound, and broken headers in these files then ask for many GiB. Peak memory is ru_maxrss,
// which wait4 reports for the ended tool.
#include "support/TempFolder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <map>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path modelFolder = "/usr/share/assimp/models";
constexpr long memoryBoundKiB = 1024 * 1024;
// A child past this is killed: the tool's own time bound must have failed. Generous, for a
// loaded machine; reached only when something is broken.
constexpr int patienceMilliseconds = 30'000;
// Should the tool's own bound fail, this keeps the machine's memory safe; the peak check then
// fails the test.
constexpr rlim_t safetyNet = rlim_t{4} << 30;
constexpr unsigned workers = 2;

#ifdef NDEBUG
constexpr bool releaseBuild = true;
#else
constexpr bool releaseBuild = false;
#endif

enum class Outcome { imported, refused, failed };

struct Result {
    Outcome outcome = Outcome::failed;
    std::string detail; // what went wrong, when it failed
    long peakKiB = 0;
    double seconds = 0;
};

std::vector<fs::path> modelFiles() {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(modelFolder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string formatOf(const fs::path& file) {
    std::string extension = file.extension().string();
    if (extension.empty()) {
        return "(none)";
    }
    extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tool, with standard error into a file and the safety net on its address space. Between
// fork and exec only calls that are safe there: the test runs several children at once.
pid_t startTool(const std::vector<std::string>& words, const std::string& errorPath) {
    std::vector<char*> argv;
    for (const std::string& word : words) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child != 0) {
        return child;
    }
    const rlimit net{safetyNet, safetyNet};
    ::setrlimit(RLIMIT_AS, &net);
    const int nowhere = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const int errors = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(nowhere, STDIN_FILENO);
    ::dup2(nowhere, STDOUT_FILENO);
    ::dup2(errors, STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Waits on a process descriptor, which becomes readable when the child ends.
bool endsInTime(pid_t child) {
    const int handle = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    if (handle < 0) {
        return true; // wait4 then waits as long as it takes
    }
    pollfd watched{handle, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&watched, 1, patienceMilliseconds);
    } while (ready < 0 && errno == EINTR);
    ::close(handle);
    return ready > 0;
}

Result importOne(const fs::path& model, const TempFolder& folder) {
    const std::string errorPath = folder.file("stderr");
    const auto start = std::chrono::steady_clock::now();
    // --simplify: a model too large for the object file is simplified rather than refused.
    const pid_t child = startTool(
        {ZELMORA_OBJ_BINARY, "import", model.string(), folder.file("out.3ds"), "--simplify"},
        errorPath);
    Result result;
    if (child < 0) {
        result.detail = "cannot start the tool";
        return result;
    }
    const bool inTime = endsInTime(child);
    if (!inTime) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peakKiB = usage.ru_maxrss;
    const std::string errors = readFile(errorPath);
    const bool oneLine = !errors.empty() && errors.find('\n') == errors.size() - 1 &&
                         errors.rfind("zelmora-obj: ", 0) == 0;
    if (!inTime) {
        result.detail = "still running after " + std::to_string(patienceMilliseconds) + " ms";
    } else if (WIFSIGNALED(status)) {
        result.detail = "ended by signal " + std::to_string(WTERMSIG(status));
    } else if (result.peakKiB > memoryBoundKiB) {
        result.detail = "peak of " + std::to_string(result.peakKiB) + " KiB";
    } else if (WEXITSTATUS(status) == 0 && errors.empty()) {
        result.outcome = Outcome::imported;
    } else if (WEXITSTATUS(status) == 1 && oneLine) {
        result.outcome = Outcome::refused;
    } else {
        result.detail =
            "exit " + std::to_string(WEXITSTATUS(status)) + ", standard error: " + errors;
    }
    return result;
}

// Two children at a time, each worker in a folder of its own.
std::vector<Result> importAll(const std::vector<fs::path>& files) {
    std::vector<Result> results(files.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        const TempFolder folder;
        for (std::size_t i = next++; i < files.size(); i = next++) {
            results[i] = importOne(files[i], folder);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < workers; ++i) {
        threads.emplace_back(work);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return results;
}

struct Tally {
    int files = 0;
    int imported = 0;
    int refused = 0;
    int failed = 0;

    void add(Outcome outcome) {
        ++files;
        ++(outcome == Outcome::imported  ? imported
           : outcome == Outcome::refused ? refused
                                         : failed);
    }
};

void printTally(const std::string& format, const Tally& tally) {
    std::cout << std::left << std::setw(20) << format << std::right << std::setw(6) << tally.files
              << std::setw(10) << tally.imported << std::setw(9) << tally.refused << std::setw(8)
              << tally.failed << "\n";
}

TEST(ModelFilesTest, EveryFileImportsOrIsRefusedWithinTheBounds) {
    if (!fs::is_directory(modelFolder)) {
        GTEST_SKIP() << modelFolder << " is missing: the package assimp-testmodels holds these "
                     << "files (scripts/setup installs it)";
    }
    if (!releaseBuild) {
        GTEST_SKIP() << "the real models run in a Release build";
    }
    const std::vector<fs::path> files = modelFiles();
    ASSERT_FALSE(files.empty());
    const std::vector<Result> results = importAll(files);

    std::map<std::string, Tally> byFormat;
    Tally total;
    std::size_t largest = 0;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Result& result = results[i];
        byFormat[formatOf(files[i])].add(result.outcome);
        total.add(result.outcome);
        largest = result.peakKiB > results[largest].peakKiB ? i : largest;
        longest = result.seconds > results[longest].seconds ? i : longest;
        EXPECT_NE(result.outcome, Outcome::failed) << files[i] << ": " << result.detail;
    }
    std::cout << std::left << std::setw(20) << "format" << std::right << std::setw(6) << "files"
              << std::setw(10) << "imported" << std::setw(9) << "refused" << std::setw(8)
              << "failed"
              << "\n";
    for (const auto& [format, tally] : byFormat) {
        printTally(format, tally);
    }
    printTally("all", total);
    std::cout << "largest peak " << results[largest].peakKiB << " KiB (" << files[largest].string()
              << "), longest run " << std::fixed << std::setprecision(2) << results[longest].seconds
              << " s (" << files[longest].string() << ")\n";
}

} // namespace
