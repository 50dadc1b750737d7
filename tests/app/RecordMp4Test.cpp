// Recording to MP4: what ffprobe reads back is what browsers need, H.264 in yuv420p, at 50
// frames a second, one frame per tick.
#include "support/MacroRun.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

struct PipeClose {
    void operator()(std::FILE* pipe) const { pclose(pipe); }
};

// ffprobe's KEY=VALUE lines about the video stream and the file, or nothing when it is missing.
std::string probe(const std::string& path) {
    const std::string command = "ffprobe -v error -select_streams v:0 -show_entries "
                                "stream=codec_name,pix_fmt,avg_frame_rate,nb_frames,width,height "
                                "-show_entries format=duration -of default=nw=1 '" +
                                path + "' 2>&1";
    const std::unique_ptr<std::FILE, PipeClose> pipe(popen(command.c_str(), "r"));
    std::string text;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        text += buffer;
    }
    return text;
}

bool haveFfprobe() {
    return std::system("ffprobe -version >/dev/null 2>&1") == 0;
}

struct Mp4Case {
    std::string name;
    std::vector<std::string> arguments; // before the macro
    std::string macro;                  // empty: the demo
    std::string expected;
};

class RecordingMp4 : public testing::TestWithParam<Mp4Case> {};

TEST_P(RecordingMp4, IsH264InYuv420At50FramesASecond) {
    if (!haveFfprobe()) {
        GTEST_SKIP() << "ffprobe (Debian package ffmpeg) is not installed";
    }
    const Mp4Case& row = GetParam();
    MacroRun macro;
    const std::string mp4 = macro.folder().file("out.mp4");
    std::vector<std::string> arguments{"--display", "none", "--seed", "1", "--record", mp4};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    if (row.macro.empty()) {
        arguments.push_back(std::string(ZELMORA_SOURCE_DIR) + "/examples/zelmora.m3d");
    } else {
        macro.file("zelmora.m3d", row.macro);
        arguments.push_back(macro.folder().file("zelmora.m3d"));
    }
    const ProgramRun run = runProgram(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(probe(mp4), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, RecordingMp4,
    testing::Values(Mp4Case{"Demo",
                            {"--ticks", "300"},
                            "",
                            "codec_name=h264\nwidth=640\nheight=480\npix_fmt=yuv420p\n"
                            "avg_frame_rate=50/1\nnb_frames=300\nduration=6.000000\n"},
                    // Odd sides grow by a black column and row: 4:2:0 needs even ones.
                    Mp4Case{"OddSidesOneTick",
                            {"--ticks", "1", "--size", "81x61"},
                            "!LINE(0,0,80,60)",
                            "codec_name=h264\nwidth=82\nheight=62\npix_fmt=yuv420p\n"
                            "avg_frame_rate=50/1\nnb_frames=1\nduration=0.020000\n"}),
    [](const testing::TestParamInfo<Mp4Case>& info) { return info.param.name; });

} // namespace
