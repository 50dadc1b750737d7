// What the user hears of a macro's errors in each voice, and what a window shows of them.
#include "app/ErrorReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// report() gives an ErrorReport whose callback appends to lines and whose macro path is
// dir/hello.m3d. The callback captures this, so the Heard must outlive the report.
struct Heard {
    std::vector<std::string> lines;

    ErrorReport report(ErrorVoice voice) {
        ErrorReport report(voice, [this](const std::string& line) { lines.push_back(line); });
        report.setMacroPath("dir/hello.m3d");
        return report;
    }
};

const MacroError badAxis{2, 5, "Bad Axis found - q"};
const MacroError noObject{1, 1, "Invalid object reference"};

// Two passes of a macro with two errors, then the comma the place command misses.
std::vector<std::string> heardOverTwoPasses(ErrorVoice voice, std::string& summary) {
    Heard heard;
    ErrorReport report = heard.report(voice);
    for (int pass = 0; pass < 2; ++pass) {
        report.report(noObject);
        report.report(badAxis);
    }
    // The ending error is reported once, after both passes, so it is not a repeat.
    report.reportEnding(MacroError{3, 1, "Error - , expected"});
    summary = report.repeatSummary();
    return heard.lines;
}

TEST(ErrorReport, DistinctVoiceNamesEachErrorOnceAsCompilersDoAndCountsTheRepeats) {
    std::string summary;
    EXPECT_THAT(heardOverTwoPasses(ErrorVoice::distinct, summary),
                ElementsAre("dir/hello.m3d:1:1: Invalid object reference",
                            "dir/hello.m3d:2:5: Bad Axis found - q",
                            "dir/hello.m3d:3:1: Error - , expected"));
    // Each of the two errors came once more in the second pass, which makes 2 errors with 2
    // repeats in all.
    EXPECT_EQ(summary, "zelmora: 2 errors above repeated 2 more times (--errors shows each)");
}

// The every voice prefixes each line with zelmora: instead of the path, and the ending error is
// not among its lines.
TEST(ErrorReport, EveryVoiceWritesEachOccurrenceAsBeforeAndNoSummary) {
    std::string summary;
    EXPECT_THAT(
        heardOverTwoPasses(ErrorVoice::every, summary),
        ElementsAre("zelmora: 1:1: Invalid object reference", "zelmora: 2:5: Bad Axis found - q",
                    "zelmora: 1:1: Invalid object reference", "zelmora: 2:5: Bad Axis found - q"));
    EXPECT_EQ(summary, "");
}

TEST(ErrorReport, QuietVoiceSaysNothing) {
    std::string summary;
    EXPECT_THAT(heardOverTwoPasses(ErrorVoice::quiet, summary), IsEmpty());
    EXPECT_EQ(summary, "");
}

// An error is matched by its place as well as its message. Here 1:1 and 1:4 are two errors, and
// the second 1:4 is the only repeat.
TEST(ErrorReport, SameMessageAtAnotherPlaceIsAnotherError) {
    Heard heard;
    ErrorReport report = heard.report(ErrorVoice::distinct);
    report.report(MacroError{1, 1, "Invalid object reference"});
    report.report(MacroError{1, 4, "Invalid object reference"});
    report.report(MacroError{1, 4, "Invalid object reference"});
    EXPECT_EQ(heard.lines.size(), 2u);
    EXPECT_EQ(report.repeatSummary(),
              "zelmora: 1 error above repeated 1 more time (--errors shows each)");
}

// forget clears what was seen, so the second report is new and there is no repeat to summarize.
TEST(ErrorReport, AfterForgetAnErrorIsNewAgain) {
    Heard heard;
    ErrorReport report = heard.report(ErrorVoice::distinct);
    report.report(badAxis);
    report.forget();
    report.report(badAxis);
    EXPECT_EQ(heard.lines.size(), 2u);
    EXPECT_EQ(report.repeatSummary(), "");
}

// Five reports of three errors are made. latest(2) gives the two raised most recently, the older
// first: third, then noObject with its total of 3.
TEST(ErrorReport, LatestListsTheErrorsRaisedLastWithTheirCounts) {
    Heard heard;
    ErrorReport report = heard.report(ErrorVoice::quiet);
    const MacroError third{4, 2, "[ expected"};
    for (const MacroError& error : {noObject, badAxis, noObject, third, noObject}) {
        report.report(error);
    }
    const std::vector<ErrorReport::Seen> latest = report.latest(2);
    ASSERT_EQ(latest.size(), 2u);
    EXPECT_EQ(latest[0].error.message, third.message);
    EXPECT_EQ(latest[1].error.message, noObject.message);
    EXPECT_EQ(latest[1].count, 3u);
}

TEST(ErrorOverlay, ShowsTheErrorItsLineAndACaretUnderItsColumn) {
    // The tab in the line shows as one space, and the caret sits under column 5 after four spaces.
    // A count of 12 adds "(12 times)", and a count of 1 adds nothing.
    const ErrorReport::Seen seen{badAxis, 12, 1};
    EXPECT_THAT(errorOverlayLines(seen, "E1 R1q30\tx"),
                ElementsAre("2:5 Bad Axis found - q  (12 times)", "E1 R1q30 x", "    ^"));
    const ErrorReport::Seen once{MacroError{1, 1, "Invalid object reference"}, 1, 1};
    EXPECT_THAT(errorOverlayLines(once, "rx30"),
                ElementsAre("1:1 Invalid object reference", "rx30", "^"));
}

} // namespace
