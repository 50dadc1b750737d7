// Recording to WebP: lossless, so the last frame is the last picture pixel for pixel; idle
// ticks merge into longer frames while the timing stays 20 ms a tick.
#include "support/MacroRun.h"
#include "support/PngPixels.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <webp/demux.h>

namespace {

struct Animation {
    int frames = 0;
    int endMilliseconds = 0;     // the last frame's timestamp: when it ends
    bool timedByTicks = true;    // every frame ends on a tick
    std::vector<uint32_t> final; // 0x00RRGGBB
};

struct DecoderDelete {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

std::optional<Animation> decodeWebp(const std::string& bytes) {
    const WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) {
        return std::nullopt;
    }
    options.color_mode = MODE_BGRA; // little-endian: each pixel reads as 0xAARRGGBB
    const std::unique_ptr<WebPAnimDecoder, DecoderDelete> decoder(
        WebPAnimDecoderNew(&data, &options));
    WebPAnimInfo info;
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info)) {
        return std::nullopt;
    }
    Animation animation;
    uint8_t* pixels = nullptr;
    while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
        if (!WebPAnimDecoderGetNext(decoder.get(), &pixels, &animation.endMilliseconds)) {
            return std::nullopt;
        }
        ++animation.frames;
        animation.timedByTicks = animation.timedByTicks && animation.endMilliseconds % 20 == 0;
    }
    const std::size_t count = static_cast<std::size_t>(info.canvas_width) * info.canvas_height;
    const auto* argb = reinterpret_cast<const uint32_t*>(pixels);
    for (std::size_t i = 0; i < count && pixels != nullptr; ++i) {
        animation.final.push_back(argb[i] & 0xFFFFFF);
    }
    return animation;
}

struct WebpCase {
    std::string name;
    std::string macro; // empty: the demo
    int ticks;
    int mostFrames;
};

class RecordingWebp : public testing::TestWithParam<WebpCase> {};

TEST_P(RecordingWebp, EndsWithTheLastPictureAfterTwentyMillisecondsATick) {
    const WebpCase& row = GetParam();
    MacroRun macro;
    const std::string webp = macro.folder().file("out.WebP"); // the extension in any case
    const std::string png = macro.folder().file("out.png");
    const std::vector<std::string> outputs{"--seed", "1", "--record", webp, "--png", png};
    const ProgramRun run =
        row.macro.empty() ? runProgram({"--display", "none", "--ticks", std::to_string(row.ticks),
                                        "--seed", "1", "--record", webp, "--png", png,
                                        std::string(ZELMORA_SOURCE_DIR) + "/examples/zelmora.m3d"})
                          : macro.run(row.macro, row.ticks, outputs);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto animation = decodeWebp(macro.folder().read("out.WebP"));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->endMilliseconds, 20 * row.ticks);
    EXPECT_TRUE(animation->timedByTicks);
    EXPECT_GE(animation->frames, 1);
    EXPECT_LE(animation->frames, row.mostFrames);
    EXPECT_EQ(animation->final, pngPixels(png));
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, RecordingWebp,
    testing::Values(
        // One drawing on the first pass, then blanks: every later tick changes nothing.
        WebpCase{"IdleTicksMerge", "?0 = V1 [ !RECTANGLE(10,10,60,40) V1=1 ]          ", 50, 3},
        WebpCase{"Demo", "", 300, 300}),
    [](const testing::TestParamInfo<WebpCase>& info) { return info.param.name; });

} // namespace
