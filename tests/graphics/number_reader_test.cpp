// The free-format number reader: how values are split and what each parser
// accepts.
#include "common/bits.hpp"
#include "graphics/number_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using geometry_data::number_reader;
using geometry_data::parse_float;
using geometry_data::parse_int32;
using geometry_data::parse_result;

namespace {

// Takes tokens until `next` answers false and copies each text into a string of its own, so the
// list does not lean on the reader, which ends with this function.
std::vector<std::string> values_of(std::string_view text) {
    number_reader reader(text);
    std::vector<std::string> values;
    number_reader::token t{};
    while (reader.next(t)) values.emplace_back(t.text);
    return values;
}

TEST(NumberReader, SeparatorsInAnyMixGiveTheSameValues) {
    const std::vector<std::string> expected = {"1", "-2.5", "3e2", "-4"};
    // Blanks and line breaks around a comma merge with it into one separator, and a comma at the
    // very end adds no value.
    for (const char* text : {"1,-2.5,3e2,-4", "1 -2.5 3e2 -4", "1\n-2.5\n3e2\n-4\n", "1\r\n-2.5\r\n3e2\r\n-4",
                             "  1 ,\t-2.5,\n 3e2 \n\n, -4  ", "1, -2.5,\r\n3e2\t-4,"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(values_of(text), expected);
    }
}

TEST(NumberReader, TwoCommasInARowLeaveAnEmptyValueInBetween) {
    EXPECT_EQ(values_of("1,,2"), (std::vector<std::string>{"1", "", "2"}));
    // A blank between the commas does not count as content: the value is still empty, not " ".
    EXPECT_EQ(values_of("1, ,2"), (std::vector<std::string>{"1", "", "2"}));
    // A comma closes a value even when nothing came before it, so a leading one yields an empty
    // first value.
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

// A source handing out a text `block` bytes at a time.
struct piecewise_source {
    std::string text;
    std::size_t block;
    // How much has been handed out; it only moves forward, so a source serves one reading.
    std::size_t at = 0;

    // Gives the smallest of the block size, the room offered and what is left. Once the text is
    // used up that is 0, which tells the reader that the text has ended.
    std::size_t operator()(char* into, std::size_t room) {
        const std::size_t n = std::min({block, room, text.size() - at});
        text.copy(into, n, at);
        at += n;
        return n;
    }
};

// Takes the reader by reference so that one loop serves both a reader over memory and one over a
// block source.
std::vector<std::pair<std::string, int>> values_and_lines(number_reader& reader) {
    std::vector<std::pair<std::string, int>> found;
    number_reader::token t{};
    while (reader.next(t)) found.emplace_back(std::string(t.text), t.line);
    return found;
}

TEST(NumberReader, ReadsTheSameValuesInBlocksAsFromMemory) {
    // Puts the hard spots into one text: CR LF, an empty value, a comma at the start of a line and
    // a value far over the length limit. The values are 1, -2.5, 3e2, an empty one, -4, 7, the
    // cut-off eights and 9.
    const std::string text = " 1,-2.5 ,\r\n3e2\t\t,, -4\n\n,7 ,\n" + std::string(3000, '8') + ",9";
    number_reader whole(text);
    const auto expected = values_and_lines(whole);
    ASSERT_EQ(expected.size(), 8u);
    EXPECT_EQ(expected[6].first.size(), number_reader::longest_value + 1);  // cut off
    EXPECT_EQ(expected[7], (std::pair<std::string, int>{"9", 5}));
    // Small blocks split numbers and CR LF pairs at their borders; the largest is longer than the
    // whole text.
    for (std::size_t block : {1, 2, 3, 7, 1000, 100000}) {
        SCOPED_TRACE(block);
        piecewise_source source{text, block};
        // `std::ref` lets the reader advance this very source instead of a copy. The source is
        // declared first and so outlives the reader.
        number_reader pieces(number_reader::block_source(std::ref(source)));
        EXPECT_EQ(values_and_lines(pieces), expected);
    }
}

TEST(NumberReader, AValueTooLongIsCutOffAndIsNoNumber) {
    // One character over the limit, the length the reader gives a value it has cut off. The
    // parsers refuse it by length, so a shortened number is never taken for the real one.
    const std::string digits(number_reader::longest_value + 1, '1');
    float f = 0;
    int32_t i = 0;
    EXPECT_EQ(parse_float(digits, f), parse_result::not_a_number);
    EXPECT_EQ(parse_int32(digits, i), parse_result::not_a_number);
    // Rests on the limit being at least 40: 39 ones are about 1.1e38 and still fit a float, 40
    // ones do not.
    EXPECT_EQ(parse_float(digits.substr(1), f), parse_result::out_of_range);  // as long as a value may be
}

TEST(NumberReader, ReadsNoFurtherThanTheValuesTakenNeed) {
    // An endless text of values: three are taken after one block.
    int calls = 0;
    number_reader reader([&calls](char* into, std::size_t room) {
        ++calls;
        // Fills all the room with "5 5 5 ..." and never answers 0, so a reader that wanted the
        // whole text first would not come back.
        for (std::size_t k = 0; k < room; ++k) into[k] = k % 2 ? ' ' : '5';
        return room;
    });
    number_reader::token t{};
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(reader.next(t));
        EXPECT_EQ(t.text, "5");
    }
    EXPECT_EQ(calls, 1);
    // One endless value is cut off within two blocks of the first.
    int long_calls = 0;
    number_reader one_value([&long_calls](char* into, std::size_t room) {
        ++long_calls;
        // No separator ever comes, so only the length limit can end this value.
        std::fill_n(into, room, '7');
        return room;
    });
    ASSERT_TRUE(one_value.next(t));
    EXPECT_EQ(t.text.size(), number_reader::longest_value + 1);
    EXPECT_LE(long_calls, 2);
}

TEST(NumberParse, FloatsAreTheNearestFloatToTheDecimal) {
    struct row {
        const char* text;
        float value;
    };
    // Covers digits on just one side of the point, either case of the exponent letter, signed
    // zeros and the largest float. One exponent, -32147483647, does not even fit 32 bits, yet the
    // result is a zero and not an error.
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
                                         {"1e-60", 0.0f},
                                         // ...even too small for any floating type.
                                         {"1.17549435e-32147483647", 0.0f},
                                         {"-0.0001e-99999", -0.0f}}) {
        SCOPED_TRACE(r.text);
        // A start value that no row expects, so a parser that answers ok without storing anything
        // fails.
        float f = 99;
        ASSERT_EQ(parse_float(r.text, f), parse_result::ok);
        // Bits again, so that "-0" has to keep its sign.
        EXPECT_EQ(zarvo_test::bit_cast<uint32_t>(f), zarvo_test::bit_cast<uint32_t>(r.value));
    }
}

TEST(NumberParse, RejectsWhatIsNotAPlainDecimalNumber) {
    // Hexadecimal, "inf" and "nan" are forms that `strtod` would take. "1,5" goes straight to the
    // parsers here; the reader would have split it at the comma.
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
    // Well-formed numbers that are too large, so the answer differs from that for bad text.
    // Leading zeros do not help: 0.001e99999 is still 1e99996. Numbers that are too small are not
    // refused but become zero.
    for (const char* text : {"3.5e38", "-1e39", "1e400", "1e99999", "0.001e99999", "-12345.678e4000"}) {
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
    // Both ends of the range are taken and the integers just beyond are refused. 4294967295 is
    // refused too, although its 32 bits would fit: such a colour must be written as -1. The halves
    // go to the even neighbour, 2.5 to 2 and 3.5 to 4.
    for (const row& r : std::vector<row>{{"0", parse_result::ok, 0},
                                         {"-16777216", parse_result::ok, -16777216},
                                         {"+16711680", parse_result::ok, 16711680},
                                         {"2147483647", parse_result::ok, std::numeric_limits<int32_t>::max()},
                                         {"-2147483648", parse_result::ok, std::numeric_limits<int32_t>::min()},
                                         {"2.5", parse_result::ok, 2},
                                         {"3.5", parse_result::ok, 4},
                                         {"1e3", parse_result::ok, 1000},
                                         {"-1e-99999", parse_result::ok, 0},
                                         {"2147483648", parse_result::out_of_range, 0},
                                         {"4294967295", parse_result::out_of_range, 0},
                                         {"-2147483649", parse_result::out_of_range, 0},
                                         {"1e400", parse_result::out_of_range, 0}}) {
        SCOPED_TRACE(r.text);
        int32_t i = 12345;
        ASSERT_EQ(parse_int32(r.text, i), r.result);
        // The value is compared only after ok; the zeros in the out-of-range rows are fillers.
        if (r.result == parse_result::ok) {
            EXPECT_EQ(i, r.value);
        }
    }
}

TEST(NumberParse, QuotedValuesStayPrintableAndShort) {
    EXPECT_EQ(geometry_data::quote_token("abc"), "\"abc\"");
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // That byte and the delete character each become a question mark.
    EXPECT_EQ(geometry_data::quote_token(std::string("a\0b\x7f", 4)), "\"a?b?\"");
    // After 24 characters the rest gives way to three dots inside the quotes, which keeps a
    // message short even for a value that was cut off.
    EXPECT_EQ(geometry_data::quote_token(std::string(40, '9')), "\"" + std::string(24, '9') + "...\"");
}

}  // namespace
