/*
 * Pins down how text is split, trimmed, parsed into named values, converted to and from numbers,
 * and copied into fixed buffers. Most tests run a table of inputs through one shared const object
 * and print the input when a check fails. Output arguments are given a known value beforehand, so
 * the tests can tell a result that was written from one left alone. The locale test changes
 * process-wide state and relies on a guard object to put it back.
 */
#include "utilities/stringutilities.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Corvelin::MotionControl::Utilities {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StringUtilitiesTest : public ::testing::Test {
protected:
    // Starts from an empty map, so the result depends on the text alone; merging into a filled map
    // has its own test.
    NamedValues Parse(const std::string& text) const {
        NamedValues values;
        strings_.GetNamedValues(text, values);
        return values;
    }

    std::vector<std::string> SplitText(const std::string& text, const std::string& separator) const {
        std::vector<std::string> pieces;
        strings_.Split(text, separator, pieces);
        return pieces;
    }

    // Being const, it lets the tests compile only while the methods they call are const too.
    const StringUtilities strings_{};
};

TEST_F(StringUtilitiesTest, GetNamedValuesFollowsTheTransportStringRules) {
    struct Case {
        const char* text;
        NamedValues expected;
    };
    // An item without '=' is stored under the empty key, and a later item replaces an earlier one
    // with the same key, so "x,y" leaves only "y". Only the first '=' divides an item: "a=b=c"
    // gives "b=c". Blanks around keys and values go, and blank items add nothing.
    const Case cases[] = {
        {"type=serialport,port=/dev/ttyUSB0", {{"port", "/dev/ttyUSB0"}, {"type", "serialport"}}},
        {" address = 10.0.0.5 , port=40303 ", {{"address", "10.0.0.5"}, {"port", "40303"}}},
        {"42", {{"", "42"}}},
        {"type=simulated,42", {{"", "42"}, {"type", "simulated"}}},
        {"a=1,a=2", {{"a", "2"}}},
        {"x,y", {{"", "y"}}},
        {"a=", {{"a", ""}}},
        {"=5", {{"", "5"}}},
        {"a=b=c", {{"a", "b=c"}}},
        {"Type=ipv4", {{"Type", "ipv4"}}},
        {"\ta\r\n=\v1\f", {{"a", "1"}}},
        {"", {}},
        {" , , ", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(StringUtilitiesTest, GetNamedValuesAddsToTheCallersMap) {
    NamedValues values{{"keep", "1"}, {"port", "old"}};
    // This overload takes items that are already split. It still trims them, replaces "port" and
    // leaves "keep" alone.
    strings_.GetNamedValues(std::vector<std::string>{"port = new ", "extra"}, values);
    EXPECT_EQ(values, (NamedValues{{"", "extra"}, {"keep", "1"}, {"port", "new"}}));
}

TEST_F(StringUtilitiesTest, GetNamedValueIsExactAndLeavesTheOutputWhenMissing) {
    const NamedValues values = Parse("Type=ipv4,port=40303");
    std::string value = "unchanged";
    EXPECT_FALSE(strings_.GetNamedValue("type", values, value));
    EXPECT_EQ(value, "unchanged");
    EXPECT_TRUE(strings_.GetNamedValue("Type", values, value));
    EXPECT_EQ(value, "ipv4");
}

TEST_F(StringUtilitiesTest, ConvertToBool) {
    struct Case {
        const char* text;
        bool expected;
    };
    // Words match in any letter case but with no surrounding blanks. Other text is read as a base
    // 2 number up to the first character that doesn't fit: "10" is 2 and so true, "1abc" is 1,
    // while "2" has no binary digit and counts as false. Unknown words therefore succeed with
    // false.
    const Case cases[] = {
        {"YES", true},     {"Enabled", true},  {"ON", true},    {"t", true},       {"y", true},
        {"Active", true},  {"TRUE", true},     {"1", true},     {"10", true},      {"11", true},
        {"-1", true},      {"1abc", true},     {"Off", false},  {"INACTIVE", false}, {"f", false},
        {"n", false},      {"Disabled", false}, {"0", false},   {"2", false},      {"abc", false},
        {" yes", false},   {"yes ", false},    {"", false},     {"maybe", false},
    };
    for (const auto& c : cases) {
        // Starting from the opposite value makes a conversion that reports success without writing
        // fail the check.
        bool value = !c.expected;
        EXPECT_TRUE(strings_.ConvertToBool(c.text, value)) << '"' << c.text << '"';
        EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
    }
}

TEST_F(StringUtilitiesTest, ConvertToBoolFailsWhenTheBinaryNumberOverflows) {
    // 2^31 and 2^32 do not fit a signed 32-bit integer; 2^31 - 1 does.
    const std::string twoToThe31 = "1" + std::string(31, '0');
    for (const std::string& text : {twoToThe31, "1" + std::string(32, '0'), "1" + std::string(80, '0')}) {
        bool value = false;
        EXPECT_FALSE(strings_.ConvertToBool(text, value)) << text;
        EXPECT_FALSE(value);
    }
    bool value = false;
    EXPECT_TRUE(strings_.ConvertToBool(std::string(31, '1'), value));
    EXPECT_TRUE(value);
    // The negative range reaches one further, so -2^31 fits although 2^31 was rejected above.
    EXPECT_TRUE(strings_.ConvertToBool("-" + twoToThe31, value));
    EXPECT_TRUE(value);
}

TEST_F(StringUtilitiesTest, ConvertToLong) {
    struct Case {
        const char* text;
        bool succeeds;
        std::int32_t expected;
    };
    // A leading zero selects octal: "010" is 8, and "08" stops before the 8 and gives 0. The octal
    // pair 017777777777 and 020000000000 is 2^31 - 1 and 2^31, the two sides of the limit. Signs,
    // blanks and other non-digits fail, yet empty text succeeds with 0.
    const Case cases[] = {
        {"123", true, 123},          {"010", true, 8},          {"08", true, 0},
        {"0", true, 0},              {"", true, 0},             {"2147483647", true, 2147483647},
        {"017777777777", true, 2147483647},
        {"2147483648", false, 0},    {"020000000000", false, 0}, {"99999999999999999999999", false, 0},
        {"-5", false, 0},            {" 5", false, 0},           {"5 ", false, 0},
        {"0x10", false, 0},          {"+5", false, 0},           {"1.0", false, 0},
    };
    for (const auto& c : cases) {
        std::int32_t value = -77;
        EXPECT_EQ(strings_.ConvertToLong(c.text, value), c.succeeds) << '"' << c.text << '"';
        EXPECT_EQ(value, c.succeeds ? c.expected : -77) << '"' << c.text << '"';
    }
}

TEST_F(StringUtilitiesTest, ConvertToFloat) {
    struct Case {
        const char* text;
        float expected;
    };
    // Leading blanks are skipped and text after the number is ignored. The hexadecimal form 0x1p-2
    // means 1 * 2^-2, or 0.25.
    const Case successes[] = {
        {"2.5", 2.5f},  {"  2.5e3x", 2500.0f}, {"1.5 mm", 1.5f}, {"-0.25", -0.25f},
        {"0x1p-2", 0.25f}, {"+7", 7.0f},       {"inf", std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : successes) {
        float value = 0.0f;
        EXPECT_TRUE(strings_.ConvertToFloat(c.text, value)) << '"' << c.text << '"';
        EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
    }

    float value = 0.0f;
    // NaN compares unequal even to itself, so it can't go in the table above.
    EXPECT_TRUE(strings_.ConvertToFloat("nan", value));
    EXPECT_TRUE(std::isnan(value));

    // 1e39 exceeds the largest float, about 3.4e38, and 1e-50 is below the smallest; both fail
    // instead of giving infinity or zero.
    for (const char* text : {"abc", "", " ", "1e39", "-1e39", "1e-50", ".", "e5"}) {
        float unchanged = 3.0f;
        EXPECT_FALSE(strings_.ConvertToFloat(text, unchanged)) << '"' << text << '"';
        EXPECT_EQ(unchanged, 3.0f) << '"' << text << '"';
    }
}

// Restores the C locale for numbers, whatever a test switched to.
class NumericLocaleGuard {
public:
    // Declaring the deleted copy constructor suppresses the implicit default one, so it has to be
    // requested.
    NumericLocaleGuard() = default;
    ~NumericLocaleGuard() { std::setlocale(LC_NUMERIC, "C"); }
    NumericLocaleGuard(const NumericLocaleGuard&) = delete;
    NumericLocaleGuard& operator=(const NumericLocaleGuard&) = delete;
};

TEST_F(StringUtilitiesTest, NumberConversionsIgnoreTheProcessLocale) {
    // Created before the switch so that the skip below also restores the locale; later tests in
    // the process would otherwise inherit it.
    const NumericLocaleGuard guard;
    bool switched = false;
    // Locale names differ between systems. A null return means the name was not accepted and the
    // locale is unchanged, so the next one is tried.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            switched = true;
            break;
        }
    }
    if (!switched) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    float value = 0.0f;
    // A parser that followed the comma locale would stop at the point and return 2.
    EXPECT_TRUE(strings_.ConvertToFloat("2.5", value));
    EXPECT_EQ(value, 2.5f);
    EXPECT_EQ(strings_.ConvertFloatToString(0.5f), "0.5");
}

TEST_F(StringUtilitiesTest, ConvertFloatToStringUsesNineSignificantDigits) {
    struct Case {
        float value;
        const char* expected;
    };
    // Nine digits are enough to tell any two floats apart, and they expose the stored value:
    // 123456789 is held as 123456792. Trailing zeros are dropped. Ten-digit values switch to
    // exponent form, as does 0.0001f, which is stored slightly below 1e-4.
    const Case cases[] = {
        {0.1f, "0.100000001"},  {1.0f, "1"},          {100.0f, "100"},
        {0.5f, "0.5"},          {-2.5f, "-2.5"},      {1e10f, "1e+10"},
        {1234567890.0f, "1.23456794e+09"},            {0.0f, "0"},
        {123456789.0f, "123456792"}, {0.0001f, "9.99999975e-05"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strings_.ConvertFloatToString(c.value), c.expected) << c.expected;
    }
}

TEST_F(StringUtilitiesTest, CopyStringStaysInsideTheBuffer) {
    char buffer[10];
    // The X filler shows every byte a copy touches, including any past the terminator.
    const auto fill = [&buffer] { std::fill(std::begin(buffer), std::end(buffer), 'X'); };

    fill();
    // The size counts the terminator, so 4 leaves room for three characters.
    strings_.CopyString(buffer, "abcdef", 4);
    EXPECT_EQ(std::string(buffer, 10), std::string("abc\0XXXXXX", 10));

    fill();
    // The rest of the buffer isn't padded with zeros, even though the size would allow it.
    strings_.CopyString(buffer, "ab", 8);
    EXPECT_EQ(std::string(buffer, 10), std::string("ab\0XXXXXXX", 10));

    fill();
    strings_.CopyString(buffer, "abc", 4);
    EXPECT_EQ(std::string(buffer, 10), std::string("abc\0XXXXXX", 10));

    fill();
    strings_.CopyString(buffer, "abc", 1);
    EXPECT_EQ(std::string(buffer, 10), std::string("\0XXXXXXXXX", 10));

    fill();
    // A zero size, a null source and a null destination must each do nothing; one check after the
    // three calls covers them all.
    strings_.CopyString(buffer, "abc", 0);
    strings_.CopyString(buffer, nullptr, 10);
    strings_.CopyString(nullptr, "abc", 10);
    EXPECT_EQ(std::string(buffer, 10), std::string(10, 'X'));
}

TEST_F(StringUtilitiesTest, SplitDropsEmptyPiecesAndTrims) {
    EXPECT_THAT(SplitText("  a , b ,c ", ","), ElementsAre("a", "b", "c"));
    EXPECT_THAT(SplitText("a,,b,", ","), ElementsAre("a", "b"));
    // The separator matches as a whole, so the single colon stays in "b:c".
    EXPECT_THAT(SplitText("a::b:c", "::"), ElementsAre("a", "b:c"));
    EXPECT_THAT(SplitText("name=value\nother=2\n", "\n"), ElementsAre("name=value", "other=2"));
    // Pieces are trimmed before the empty ones are dropped, so blank pieces vanish as well.
    EXPECT_THAT(SplitText(" , \t, ", ","), IsEmpty());
    EXPECT_THAT(SplitText("", ","), IsEmpty());
    // An empty separator cannot advance through the text: it yields the text.
    EXPECT_THAT(SplitText(" a,b ", ""), ElementsAre("a,b"));

    // Split appends to the caller's vector and doesn't clear it.
    std::vector<std::string> pieces{"kept"};
    strings_.Split("x", ",", pieces);
    EXPECT_THAT(pieces, ElementsAre("kept", "x"));
}

TEST_F(StringUtilitiesTest, TrimWhitespaceRemovesTheSixCLocaleBlanksAtBothEnds) {
    // The byte 0xA0, a no-break space in Latin-1, is not among the blanks removed.
    const std::pair<std::string, std::string> cases[] = {
        {"   x  ", "x"}, {" \t\n\v\f\rx y\r\f\v\n\t ", "x y"}, {" \t ", ""}, {"", ""}, {"\xA0x\xA0", "\xA0x\xA0"},
    };
    for (const auto& [text, expected] : cases) {
        std::string trimmed = text;
        strings_.TrimWhitespace(trimmed);
        EXPECT_EQ(trimmed, expected);
    }
}

TEST_F(StringUtilitiesTest, SmallHelpers) {
    // '@' and '[' are the ASCII neighbours of 'A' and 'Z', so they catch a range that is off by
    // one; bytes above ASCII stay as they are.
    EXPECT_EQ(strings_.GetLowercaseEquivalent("AbC-Z@[\xC4\xD6"), "abc-z@[\xC4\xD6");
    EXPECT_EQ(strings_.GetTrueString(), "1");
    EXPECT_EQ(strings_.GetFalseString(), "0");
    EXPECT_TRUE(strings_.IsAllDigits(""));
    EXPECT_TRUE(strings_.IsAllDigits("0123456789"));
    EXPECT_FALSE(strings_.IsAllDigits("12a"));
    // The literal is split because "\012" would be read as one octal escape. The embedded NUL must
    // count as a non-digit, not as the end.
    EXPECT_FALSE(strings_.IsAllDigits(std::string("1\0" "2", 3)));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Utilities
