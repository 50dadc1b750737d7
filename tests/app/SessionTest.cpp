// The program as a macro author works in it without a window: runs that would show nothing
// forever are refused, a long run says how far it is on a terminal, and --watch starts the
// macro again when one of its files is saved.
#include "support/ObjectFiles.h"
#include "support/PngPixels.h"
#include "support/RunningProgram.h"
#include "support/TempFolder.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using testing::HasSubstr;
using testing::Not;

namespace {

const EnvironmentChanges noDisplay{{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};

struct DeadEnd {
    const char* name;
    std::vector<std::string> arguments;
    const char* says;
};

class DeadEndTest : public testing::TestWithParam<DeadEnd> {};

TEST_P(DeadEndTest, IsRefusedAtOnceWith2AndSaysWhatToAdd) {
    TempFolder windows;
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.push_back(windows.write("hello.m3d", "rx5\n"));
    RunningProgram program(arguments, noDisplay);
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_THAT(program.errors(), HasSubstr(GetParam().says));
    EXPECT_THAT(program.errors(), HasSubstr("--ticks N"));
}

INSTANTIATE_TEST_SUITE_P(
    HeadlessWithoutEnd, DeadEndTest,
    testing::Values(DeadEnd{"NoDisplay", {}, "no display: neither DISPLAY nor WAYLAND_DISPLAY"},
                    DeadEnd{"DisplayNone", {"--display", "none"}, "--display none shows nothing"},
                    DeadEnd{"Recording",
                            {"--display", "none", "--record", "x.gif"},
                            "--display none shows nothing"}),
    [](const testing::TestParamInfo<DeadEnd>& info) { return info.param.name; });

// The processor time the program has had, in clock ticks of /proc.
long processorTime(pid_t program) {
    std::ifstream stat("/proc/" + std::to_string(program) + "/stat");
    std::string field;
    long total = 0;
    for (int index = 1; index <= 15 && stat >> field; ++index) {
        if (index == 14 || index == 15) { // utime, stime
            total += std::stol(field);
        }
    }
    return total;
}

// Many ticks of drawing and an error each pass, so that a run lasts.
constexpr char busyMacro[] = "!RECTANGLE(0,0,600,400) !ELLIPSE(V1,0,300,300) V1=V1+1 rx5\n";

TEST(ProgressLine, IsAbsentWhenStandardErrorIsNoTerminal) {
    TempFolder windows;
    RunningProgram program(
        {"--display", "none", "--ticks", "1000000000", windows.write("busy.m3d", busyMacro)}, {});
    // Half a second of work is five times the progress line's interval.
    ASSERT_TRUE(eventually([&] { return processorTime(program.id()) >= 50; }));
    program.signal(SIGINT);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_THAT(program.errors(), Not(HasSubstr("tick")));
    EXPECT_THAT(program.errors(), HasSubstr("busy.m3d:1:56: Invalid object reference"));
}

// The program with a pseudo-terminal as its standard streams.
class OnTerminal {
  public:
    explicit OnTerminal(const std::vector<std::string>& arguments) {
        child = forkpty(&terminal, nullptr, nullptr, nullptr);
        if (child == 0) {
            execZelmora(arguments);
        }
    }
    OnTerminal(const OnTerminal&) = delete;
    OnTerminal& operator=(const OnTerminal&) = delete;
    ~OnTerminal() {
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        ::close(terminal);
    }

    // Everything written so far, read without waiting.
    const std::string& shown() {
        pollfd readable{terminal, POLLIN, 0};
        char buffer[4096];
        while (::poll(&readable, 1, 0) > 0 && (readable.revents & POLLIN) != 0) {
            const ssize_t count = ::read(terminal, buffer, sizeof buffer);
            if (count <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(count));
        }
        return text;
    }
    void signal(int number) const { ::kill(child, number); }
    int exitCode() {
        int status = 0;
        ::waitpid(child, &status, 0);
        child = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    int terminal = -1;
    pid_t child = -1;
    std::string text;
};

TEST(ProgressLine, ShowsTicksSpeedAndRecordingOnATerminalAndIsClearedAtTheEnd) {
    TempFolder windows;
    OnTerminal program({"--display", "none", "--ticks", "1000000000", "--record",
                        windows.file("busy.gif"), windows.write("busy.m3d", busyMacro)});
    ASSERT_TRUE(eventually([&] {
        return program.shown().find("x real time, recording") != std::string::npos;
    })) << program.shown();
    EXPECT_THAT(program.shown(), HasSubstr("zelmora: tick "));
    EXPECT_THAT(program.shown(), HasSubstr(" of 1000000000, "));
    program.signal(SIGINT);
    EXPECT_EQ(program.exitCode(), 0);
    // The line is erased before the program's last words.
    const std::string& shown = program.shown();
    EXPECT_THAT(shown, HasSubstr("\r\x1b[K"));
    EXPECT_THAT(shown.substr(shown.rfind("\r\x1b[K")), HasSubstr("repeated"));
}

// --watch without a display: each save runs the macro again for its ticks and writes its
// picture anew; the program waits for saves in between.
class WatchTest : public testing::Test {
  protected:
    uint32_t pictureColour() const {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        if (!readPng(picture, width, height, pixels) || pixels.empty()) {
            return 1; // no colour the desktop has
        }
        return pixels[static_cast<std::size_t>(5 * width + 5)];
    }

    TempFolder windows;
    std::string picture = windows.file("last.png");
};

TEST_F(WatchTest, EachSaveRunsTheMacroAgainAndWritesItsPictureAnew) {
    const std::string path = windows.write("w.m3d", "!RECTANGLE(0,0,10,10)\n");
    RunningProgram program(
        {"--display", "none", "--watch", "--ticks", "3", "--size", "40x30", "--png", picture, path},
        {});
    ASSERT_TRUE(eventually([&] { return pictureColour() == 0xFFFFFF; })) << program.errors();

    // Written in place: the rectangle filled by a text's white is replaced by the background.
    {
        std::ofstream inPlace(path, std::ios::trunc);
        inPlace << "!LINE(0,0,1,1)\n";
    }
    EXPECT_TRUE(eventually([&] { return pictureColour() == 0x000000; })) << program.errors();

    // Written beside and renamed over, as many editors save.
    windows.write("w.m3d.new", "!RECTANGLE(0,0,10,10)\n");
    std::filesystem::rename(windows.file("w.m3d.new"), path);
    EXPECT_TRUE(eventually([&] { return pictureColour() == 0xFFFFFF; })) << program.errors();

    program.signal(SIGINT);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_THAT(program.errors(), HasSubstr("a file was saved: starting w.m3d again"));
}

TEST_F(WatchTest, AMissingObjectFileIsFollowedAndMakingItStartsAgain) {
    const std::string path = windows.write("w.m3d", "E1 lbox P\n");
    RunningProgram program(
        {"--display", "none", "--watch", "--ticks", "3", "--trace", windows.file("t"), path}, {});
    ASSERT_TRUE(eventually(
        [&] { return program.errors().find("w.m3d:1:4: Can not load") != std::string::npos; }));
    ASSERT_TRUE(eventually([&] { return !windows.read("t").empty(); }));
    writeSegment(windows.file("box.3d2"), Point3d{0, 0, 0}, Point3d{100, 0, 0});
    EXPECT_TRUE(eventually([&] { return windows.read("t").find("LineTo") != std::string::npos; }))
        << program.errors() << windows.read("t");
    program.signal(SIGINT);
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
