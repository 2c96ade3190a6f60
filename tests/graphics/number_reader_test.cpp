// The free-format number reader: how values are split and what each parser
// accepts.
#include "graphics/number_reader.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <string>
#include <vector>

using geometry_data::number_reader;
using geometry_data::parse_float;
using geometry_data::parse_int32;
using geometry_data::parse_result;

namespace {

std::vector<std::string> values_of(std::string_view text) {
    number_reader reader(text);
    std::vector<std::string> values;
    number_reader::token t{};
    while (reader.next(t)) values.emplace_back(t.text);
    return values;
}

TEST(NumberReader, SeparatorsInAnyMixGiveTheSameValues) {
    const std::vector<std::string> expected = {"1", "-2.5", "3e2", "-4"};
    for (const char* text : {"1,-2.5,3e2,-4", "1 -2.5 3e2 -4", "1\n-2.5\n3e2\n-4\n", "1\r\n-2.5\r\n3e2\r\n-4",
                             "  1 ,\t-2.5,\n 3e2 \n\n, -4  ", "1, -2.5,\r\n3e2\t-4,"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(values_of(text), expected);
    }
}

TEST(NumberReader, TwoCommasInARowLeaveAnEmptyValueInBetween) {
    EXPECT_EQ(values_of("1,,2"), (std::vector<std::string>{"1", "", "2"}));
    EXPECT_EQ(values_of("1, ,2"), (std::vector<std::string>{"1", "", "2"}));
    EXPECT_EQ(values_of(",1"), (std::vector<std::string>{"", "1"}));
}

TEST(NumberReader, NothingButSeparatorsHoldsNoValue) {
    EXPECT_TRUE(values_of("").empty());
    EXPECT_TRUE(values_of(" \r\n\t ").empty());
    // One trailing comma closes the last value; it opens no new one.
    EXPECT_EQ(values_of("7,\n"), (std::vector<std::string>{"7"}));
}

TEST(NumberReader, TellsTheLineEachValueStartsOn) {
    number_reader reader("1 2\n3\r\n\n4,5");
    std::vector<int> lines;
    number_reader::token t{};
    while (reader.next(t)) lines.push_back(t.line);
    EXPECT_EQ(lines, (std::vector<int>{1, 1, 2, 4, 4}));
}

TEST(NumberParse, FloatsAreTheNearestFloatToTheDecimal) {
    struct row {
        const char* text;
        float value;
    };
    for (const row& r : std::vector<row>{{"0", 0.0f},
                                         {"-0", -0.0f},
                                         {"+1.5", 1.5f},
                                         {"1.", 1.0f},
                                         {".25", 0.25f},
                                         {"-.5", -0.5f},
                                         {"0.1", 0.1f},
                                         {"1.45", 1.45f},
                                         {"-3.4028235e38", -3.4028235e38f},
                                         {"2E-3", 0.002f},
                                         {"1e+2", 100.0f},
                                         // Too small for a float: rounds to zero, as storing it would.
                                         {"1e-60", 0.0f}}) {
        SCOPED_TRACE(r.text);
        float f = 99;
        ASSERT_EQ(parse_float(r.text, f), parse_result::ok);
        EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(r.value));
    }
}

TEST(NumberParse, RejectsWhatIsNotAPlainDecimalNumber) {
    for (const char* text : {"", "abc", "1.2.3", "--1", "+-1", "1e", "1e+", ".", "-", "0x10", "inf", "nan",
                             "1,5", "\"1\"", "1f", "e5", "１"}) {
        SCOPED_TRACE(text);
        float f = 0;
        int32_t i = 0;
        EXPECT_EQ(parse_float(text, f), parse_result::not_a_number);
        EXPECT_EQ(parse_int32(text, i), parse_result::not_a_number);
    }
}

TEST(NumberParse, FloatsBeyondTheFloatRangeDoNotFit) {
    for (const char* text : {"3.5e38", "-1e39", "1e400", "1e99999"}) {
        SCOPED_TRACE(text);
        float f = 0;
        EXPECT_EQ(parse_float(text, f), parse_result::out_of_range);
    }
}

TEST(NumberParse, ColoursAreSigned32BitIntegersRoundedHalvesToEven) {
    struct row {
        const char* text;
        parse_result result;
        int32_t value;
    };
    for (const row& r : std::vector<row>{{"0", parse_result::ok, 0},
                                         {"-16777216", parse_result::ok, -16777216},
                                         {"+16711680", parse_result::ok, 16711680},
                                         {"2147483647", parse_result::ok, std::numeric_limits<int32_t>::max()},
                                         {"-2147483648", parse_result::ok, std::numeric_limits<int32_t>::min()},
                                         {"2.5", parse_result::ok, 2},
                                         {"3.5", parse_result::ok, 4},
                                         {"1e3", parse_result::ok, 1000},
                                         {"2147483648", parse_result::out_of_range, 0},
                                         {"4294967295", parse_result::out_of_range, 0},
                                         {"-2147483649", parse_result::out_of_range, 0},
                                         {"1e400", parse_result::out_of_range, 0}}) {
        SCOPED_TRACE(r.text);
        int32_t i = 12345;
        ASSERT_EQ(parse_int32(r.text, i), r.result);
        if (r.result == parse_result::ok) {
            EXPECT_EQ(i, r.value);
        }
    }
}

TEST(NumberParse, QuotedValuesStayPrintableAndShort) {
    EXPECT_EQ(geometry_data::quote_token("abc"), "\"abc\"");
    EXPECT_EQ(geometry_data::quote_token(std::string("a\0b\x7f", 4)), "\"a?b?\"");
    EXPECT_EQ(geometry_data::quote_token(std::string(40, '9')), "\"" + std::string(24, '9') + "...\"");
}

}  // namespace
