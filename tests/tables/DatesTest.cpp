/*
 * Checks the conversion between Gregorian dates and day numbers, where 1 January 2000 is 2451545
 * and day 0 is 24 November of year -4713. It first checks julToGreg and gregToJul directly, then
 * through a table and its engine. The table and engine hand the date back in 16-bit fields.
 */
#include "tables/Dates.h"

#include "tables/LineTable.h"
#include "tables/MemoryTableEngine.h"

#include <gtest/gtest.h>

namespace {

struct Date {
    int32_t month;
    int32_t day;
    int32_t year;
    bool operator==(const Date&) const = default;
};

Date dateOf(int32_t jul) {
    Date date{};
    julToGreg(jul, date.month, date.day, date.year);
    return date;
}

int32_t dayOf(const Date& date) {
    return gregToJul(date.month, date.day, date.year);
}

TEST(DateConversion, KnownDatesAndTheirDayNumbers) {
    struct Case {
        Date date;
        int32_t jul;
    };
    // The cases cover day 0, year 1, 15 October 1582 and 31 December 32767, the last date whose
    // year fits in an int16_t.
    const Case cases[] = {
        {{1, 1, 2000}, 2451545},     {{11, 24, -4713}, 0},      {{3, 2, 2001}, 2451971},
        {{12, 31, 32767}, 13689325}, {{10, 15, 1582}, 2299161}, {{1, 1, 1}, 1721426},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dayOf(c.date), c.jul) << c.jul;
        EXPECT_EQ(dateOf(c.jul), c.date) << c.jul;
    }
}

TEST(DateConversion, DaysAndMonthsOutOfRangeRollOver) {
    // 30 February 2001 rolls over to 2 March, the same number as in the table above. Month 13 is
    // January of the next year, and day 0 is the last day of the month before.
    EXPECT_EQ(dayOf({2, 30, 2001}), 2451971);
    EXPECT_EQ(dayOf({13, 1, 2000}), dayOf({1, 1, 2001}));
    EXPECT_EQ(dayOf({1, 0, 2000}), dayOf({12, 31, 1999}));
}

TEST(DateConversion, LeapYearsFollowTheGregorianRules) {
    struct Case {
        int32_t year;
        int32_t daysFromFebruary28ToMarch1;
    };
    // 2000 and 1600 are multiples of 400 and so leap years. 1900 is a multiple of 100 and not one.
    // 2004 is a plain multiple of 4, and 2001 is none of these.
    const Case cases[] = {{2000, 2}, {1900, 1}, {2004, 2}, {2001, 1}, {1600, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(dayOf({3, 1, c.year}) - dayOf({2, 28, c.year}), c.daysFromFebruary28ToMarch1)
            << c.year;
    }
}

TEST(DateConversion, EveryDateOfYears1To9999HasTheNextDayNumber) {
    static constexpr int32_t monthLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Counts days by hand from 1 January of year 1, so each valid date must map to one more than
    // the date before it and back again. ASSERT stops at the first mismatch instead of reporting
    // millions.
    int32_t expected = dayOf({1, 1, 1});
    for (int32_t year = 1; year <= 9999; ++year) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        for (int32_t month = 1; month <= 12; ++month) {
            const int32_t days = monthLengths[month - 1] + (month == 2 && leap ? 1 : 0);
            for (int32_t day = 1; day <= days; ++day) {
                const Date date{month, day, year};
                ASSERT_EQ(dayOf(date), expected) << year << "-" << month << "-" << day;
                ASSERT_EQ(dateOf(expected), date) << expected;
                ++expected;
            }
        }
    }
}

TEST(DateConversion, EveryDayNumberFrom0To13689325ComesBack) {
    // Covers every number up to 13689325, which is 31 December 32767 in the table above.
    for (int32_t jul = 0; jul <= 13689325; ++jul) {
        ASSERT_EQ(dayOf(dateOf(jul)), jul);
    }
}

TEST(DateConversion, ExtremeInputsGiveAValueWithoutOverflowing) {
    int32_t month = 0;
    int32_t day = 0;
    int32_t year = 0;
    // These calls only need to return; no result is checked, and SUCCEED merely records a pass.
    julToGreg(INT32_MAX, month, day, year);
    julToGreg(INT32_MIN, month, day, year);
    gregToJul(INT32_MAX, INT32_MAX, INT32_MAX);
    gregToJul(INT32_MIN, INT32_MIN, INT32_MIN);
    SUCCEED();
}

struct ShortDate {
    int16_t month;
    int16_t day;
    int16_t year;
    bool operator==(const ShortDate&) const = default;
};

// dateToGregorian of a table or an engine, its outputs starting as `start`.
template <typename Converter>
ShortDate shortDateOf(Converter& converter, int32_t dt, ShortDate start = {}) {
    // The outputs arrive pre-filled with `start`, so a converter that writes nothing hands `start`
    // back unchanged.
    converter.dateToGregorian(dt, start.month, start.day, start.year);
    return start;
}

TEST(DateConversion, TablesHandDatesToTheirEngine) {
    const auto table = LineRows::create("AT");
    int32_t dt = 0;
    // The table forwards to its engine and gives the same number gregToJul gives for 1 January
    // 2000.
    table->gregorianToDate(1, 1, 2000, dt);
    EXPECT_EQ(dt, 2451545);
    EXPECT_EQ(shortDateOf(*table, 0), (ShortDate{11, 24, -4713}));
}

TEST(DateConversion, AYearBeyond16BitsKeepsItsLowBits) {
    MemoryTableEngine engine;
    // This is one day past 31 December 32767. Year 32768 does not fit in an int16_t, and its low
    // 16 bits, 0x8000, read as -32768.
    const int32_t january1Of32768 = 13689326;
    EXPECT_EQ(shortDateOf(engine, january1Of32768), (ShortDate{1, 1, -32768}));
}

TEST(DateConversion, ATableWithoutEngineLeavesItsArguments) {
    const auto table = LineRows::create("AT");
    // With the engine gone, neither call writes anything, so 77 and the pre-filled 5, 6, 7 remain.
    table->engine.reset();
    int32_t dt = 77;
    table->gregorianToDate(1, 1, 2000, dt);
    EXPECT_EQ(dt, 77);
    EXPECT_EQ(shortDateOf(*table, dt, {5, 6, 7}), (ShortDate{5, 6, 7}));
}

} // namespace
