#include "utilities/jsonwriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>

#include "support/printabletestname.h"
#include "utilities/jsonpoolestimate.h"
#include "utilities/jsonreader.h"
#include "utilities/jsonvalue.h"

namespace Corvelin::MotionControl::Utilities {
namespace {

using namespace std::string_literals;

std::string Member(std::string_view name, std::string_view printedValue) {
    return "{\n  \""s + std::string(name) + "\": " + std::string(printedValue) + "\n}";
}

TEST(JsonWriterTest, PrintsMembersInInsertionOrderWithTwoBlankIndentation) {
    JsonWriter writer;
    writer.SetString("timestamp", "2024-03-01 12:00:00.000")
        .SetString("level", "Error")
        .SetInteger("count", -3)
        .SetUnsigned("mask", 7)
        .SetNumber("ratio", 0.1f)
        .SetBool("on", true)
        .SetBool("off", false)
        .SetNull("nothing");

    const std::string expected =
        "{\n"
        "  \"timestamp\": \"2024-03-01 12:00:00.000\",\n"
        "  \"level\": \"Error\",\n"
        "  \"count\": -3,\n"
        "  \"mask\": 7,\n"
        "  \"ratio\": 0.100000001,\n"
        "  \"on\": true,\n"
        "  \"off\": false,\n"
        "  \"nothing\": null\n"
        "}";
    EXPECT_EQ(writer.ToText(JsonWriter::Ending::Brace), expected);
    EXPECT_EQ(writer.ToText(JsonWriter::Ending::BraceAndLineFeed), expected + "\n");
    EXPECT_EQ(writer.MemberCount(), 8u);
}

TEST(JsonWriterTest, EmptyObjectPrintsAsBraces) {
    JsonWriter writer;
    EXPECT_EQ(writer.ToText(JsonWriter::Ending::Brace), "{}");
    EXPECT_EQ(writer.ToText(JsonWriter::Ending::BraceAndLineFeed), "{}\n");

    writer.SetInteger("a", 1);
    writer.Clear();
    EXPECT_EQ(writer.ToText(JsonWriter::Ending::BraceAndLineFeed), "{}\n");
    EXPECT_EQ(writer.EstimatedPoolBytes(), 0u);
}

TEST(JsonWriterTest, SettingAPresentNameReplacesTheValueInPlace) {
    // Discrete values whose display texts repeat keep the first place and the
    // later value.
    JsonWriter writer;
    writer.SetInteger("Forward", 1).SetInteger("Reverse", 2).SetInteger("Forward", 3);
    EXPECT_EQ(writer.ToText(JsonWriter::Ending::BraceAndLineFeed),
              "{\n  \"Forward\": 3,\n  \"Reverse\": 2\n}\n");
    EXPECT_EQ(writer.MemberCount(), 2u);

    // Names are compared byte for byte.
    writer.SetInteger("forward", 4);
    EXPECT_EQ(writer.MemberCount(), 3u);
}

struct EscapeCase {
    std::string text;
    std::string printed;  // between the quotation marks
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << Testing::PrintableTestName(c.text);
}

class JsonWriterEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonWriterEscapeTest, EscapesOnlyWhatJsonRequiresInValuesAndNames) {
    const EscapeCase& c = GetParam();
    JsonWriter value;
    value.SetString("k", c.text);
    EXPECT_EQ(value.ToText(JsonWriter::Ending::Brace), Member("k", "\"" + c.printed + "\""));

    JsonWriter name;
    name.SetInteger(c.text, 0);
    EXPECT_EQ(name.ToText(JsonWriter::Ending::Brace), Member(c.printed, "0"));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonWriterEscapeTest,
    ::testing::Values(EscapeCase{"plain text", "plain text"}, EscapeCase{"", ""},
                      EscapeCase{"say \"hi\"", "say \\\"hi\\\""}, EscapeCase{"C:\\dir\\", "C:\\\\dir\\\\"},
                      EscapeCase{"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
                      // A log item has already turned a tab into backslash-t; it
                      // comes out with the backslash doubled.
                      EscapeCase{"a\\tb", "a\\\\tb"},
                      // The other control bytes as \u00XX: a raw one is not JSON.
                      EscapeCase{"\x01\x1f\x7f/", "\\u0001\\u001f\x7f/"},
                      EscapeCase{"nul\0byte"s, "nul\\u0000byte"},
                      // Everything else passes unchanged: the solidus, DEL and
                      // bytes of 0x80 and above (valid UTF-8 or not).
                      EscapeCase{"caf\xc3\xa9 \xe9\xff\x80", "caf\xc3\xa9 \xe9\xff\x80"},
                      // Past the first eight bytes: bytes of 0x80 and above
                      // beside escaped ones, the last byte escaped.
                      EscapeCase{"12345678\xff\x1f\xe9\"abcdefgh\\", "12345678\xff\\u001f\xe9\\\"abcdefgh\\\\"}));

// A log record's texts: whatever bytes they hold, the printed string is
// valid UTF-8 JSON; well-formed UTF-8 passes unchanged and each byte of a
// sequence that is not UTF-8 becomes U+FFFD.
class JsonWriterAppendQuotedTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonWriterAppendQuotedTest, WritesValidUtf8JsonWhateverTheBytes) {
    const EscapeCase& c = GetParam();
    std::string out = "x";
    JsonWriter::AppendQuoted(out, c.text);
    EXPECT_EQ(out, "x\"" + c.printed + "\"");
}

const std::string Replacement = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonWriterAppendQuotedTest,
    ::testing::Values(EscapeCase{"plain text", "plain text"}, EscapeCase{"", ""},
                      EscapeCase{"say \"hi\" C:\\", "say \\\"hi\\\" C:\\\\"},
                      EscapeCase{"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
                      EscapeCase{"\x01\x1f\x7f/", "\\u0001\\u001f\x7f/"}, EscapeCase{"nul\0byte"s, "nul\\u0000byte"},
                      // Well-formed: 2, 3 and 4 bytes, the highest code point.
                      EscapeCase{"\xc2\xb5m 20\xc2\xb0 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf",
                                 "\xc2\xb5m 20\xc2\xb0 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf"},
                      // A Latin-1 degree sign, a stray continuation byte, 0xFF.
                      EscapeCase{"20\xb0" "C", "20" + Replacement + "C"},
                      EscapeCase{"\x80\xff", Replacement + Replacement},
                      // Overlong forms, a surrogate, past U+10FFFF: each byte.
                      EscapeCase{"\xc0\xaf", Replacement + Replacement},
                      EscapeCase{"\xe0\x80\xaf", Replacement + Replacement + Replacement},
                      EscapeCase{"\xed\xa0\x80", Replacement + Replacement + Replacement},
                      EscapeCase{"\xf4\x90\x80\x80", Replacement + Replacement + Replacement + Replacement},
                      // Cut short at the end, and by an ASCII byte.
                      EscapeCase{"a\xe2\x82", "a" + Replacement + Replacement},
                      EscapeCase{"\xe2\x82" "a", Replacement + Replacement + "a"},
                      // A character across the eighth byte, an escape right
                      // after it and a byte that is not UTF-8 right after that.
                      EscapeCase{"abcdefg\xe2\x82\xac\"\xff\x01z 12345678\xf0\x9f\x98\x80",
                                 "abcdefg\xe2\x82\xac\\\"" + Replacement + "\\u0001z 12345678\xf0\x9f\x98\x80"}));

struct NumberCase {
    double value;
    std::string printed;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.printed << " from " << std::hexfloat << c.value;
}

class JsonWriterNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonWriterNumberTest, PrintsNumbersInTheWritersFixedForm) {
    JsonWriter writer;
    writer.SetNumber("v", GetParam().value);
    EXPECT_EQ(writer.ToText(JsonWriter::Ending::Brace), Member("v", GetParam().printed));
}

INSTANTIATE_TEST_SUITE_P(
    Values, JsonWriterNumberTest,
    ::testing::Values(
        // Floats are widened to double before they are printed.
        NumberCase{0.1f, "0.100000001"}, NumberCase{1.1f, "1.100000024"}, NumberCase{123.456f, "123.4560013"},
        NumberCase{-0.5f, "-0.5"}, NumberCase{0.1, "0.1"}, NumberCase{3.1415, "3.1415"},
        NumberCase{3.14159265358979, "3.141592654"}, NumberCase{-2.25, "-2.25"},
        // Integral values have no fraction.
        NumberCase{0.0, "0"}, NumberCase{-0.0, "0"}, NumberCase{3.0, "3"}, NumberCase{-42.0, "-42"},
        NumberCase{9999999.0, "9999999"}, NumberCase{0.9999999999, "1"},
        // Exponent form from 1e7 up and from 1e-5 down.
        NumberCase{1e7, "1e7"}, NumberCase{12345678.9, "1.23456789e7"}, NumberCase{-2.5e10, "-2.5e10"},
        NumberCase{0.00002, "0.00002"}, NumberCase{1e-5, "1e-5"}, NumberCase{1.5e-6, "1.5e-6"},
        NumberCase{1.7976931348623157e308, "1.797693135e308"},
        NumberCase{2.2250738585072014e-308, "2.225073859e-308"},
        // No JSON form: null.
        NumberCase{std::numeric_limits<double>::quiet_NaN(), "null"},
        NumberCase{std::numeric_limits<double>::infinity(), "null"},
        NumberCase{-std::numeric_limits<double>::infinity(), "null"}));

TEST(JsonWriterTest, PrintsIntegersInDecimal) {
    JsonWriter writer;
    writer.SetInteger("min", std::numeric_limits<std::int64_t>::min())
        .SetInteger("max", std::numeric_limits<std::int64_t>::max())
        .SetInteger("zero", 0)
        .SetUnsigned("umax", std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(writer.ToText(JsonWriter::Ending::Brace),
              "{\n"
              "  \"min\": -9223372036854775808,\n"
              "  \"max\": 9223372036854775807,\n"
              "  \"zero\": 0,\n"
              "  \"umax\": 18446744073709551615\n"
              "}");
}

TEST(JsonWriterTest, EstimateCountsASlotPerMemberAndEveryStoredText) {
    JsonWriter writer;
    writer.SetString("a", "bc");  // slot, "a" and "bc" with terminators
    EXPECT_EQ(writer.EstimatedPoolBytes(), JsonPoolSlotBytes + 2 + 3);
    writer.SetInteger("de", 5);  // slot and "de"; numbers are held in the slot
    EXPECT_EQ(writer.EstimatedPoolBytes(), 2 * JsonPoolSlotBytes + 2 + 3 + 3);
    writer.SetBool("de", true).SetNumber("de", 1.5).SetNull("de");  // replacements store no text
    EXPECT_EQ(writer.EstimatedPoolBytes(), 2 * JsonPoolSlotBytes + 2 + 3 + 3);
    // A replaced string stays in the pool, so the estimate never falls.
    writer.SetString("a", "");
    EXPECT_EQ(writer.EstimatedPoolBytes(), 2 * JsonPoolSlotBytes + 2 + 3 + 3 + 1);
    EXPECT_EQ(writer.EstimatedPoolBytes(), EstimateJsonPoolBytes(2, 2 + 3 + 3 + 1));
}

TEST(JsonWriterTest, LogLineFitsThePoolUntilTheMessageIsTooLong) {
    const auto logLine = [](std::size_t messageLength) {
        JsonWriter writer;
        writer.SetString("timestamp", "2024-03-01 12:00:00.000")
            .SetString("level", "Information")
            .SetString("category", "Communication")
            .SetString("message", std::string(messageLength, 'x'));
        return writer.EstimatedPoolBytes();
    };
    // Four slots and the texts: 128 + 10 + 24 + 6 + 12 + 9 + 14 + 8 = 211
    // bytes besides the message and its terminator.
    EXPECT_EQ(logLine(0), 212u);
    EXPECT_LE(logLine(JsonPoolBytes - 212), JsonPoolBytes);
    EXPECT_GT(logLine(JsonPoolBytes - 211), JsonPoolBytes);
    EXPECT_GT(logLine(20000), JsonPoolBytes);
}

// A parsed value on one line, as a sentence shows what the caller wrote:
// every kind, nested, numbers in the writer's form, strings escaped.
TEST(JsonWriterTest, CompactTextWritesAParsedValueOnOneLine) {
    const struct {
        const char* json;
        const char* compact;
    } cases[] = {
        {"null", "null"},
        {"false", "false"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"18446744073709551615", "18446744073709551615"},
        {"1.50", "1.5"},
        {"[]", "[]"},
        {"{}", "{}"},
        {R"( [1, "a\"\n", {"b": null, "c": [true]}] )", R"([1, "a\"\n", {"b": null, "c": [true]}])"},
    };
    for (const auto& c : cases) {
        JsonValue value;
        ASSERT_EQ(JsonReader().Parse(c.json, value), JsonReadStatus::Ok) << c.json;
        EXPECT_EQ(JsonWriter::CompactText(value), c.compact) << c.json;
    }
}

TEST(JsonPoolEstimateTest, SaturatesInsteadOfWrapping) {
    constexpr std::size_t max = std::numeric_limits<std::size_t>::max();
    static_assert(EstimateJsonPoolBytes(0, 0) == 0);
    static_assert(EstimateJsonPoolBytes(3, 10) == 3 * JsonPoolSlotBytes + 10);
    static_assert(JsonStoredTextBytes(4) == 5);
    EXPECT_EQ(EstimateJsonPoolBytes(max / 2, 0), max);
    EXPECT_EQ(EstimateJsonPoolBytes(1, max - 1), max);
    EXPECT_EQ(JsonStoredTextBytes(max), max);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Utilities
