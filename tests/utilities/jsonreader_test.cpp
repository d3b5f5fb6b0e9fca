/*
 * Parses literal JSON texts and compares the status and the resulting JsonValue tree with the
 * expected ones. A JsonReader is built from a pool size and a mode for repeated names; Parse then
 * fills the caller's root, which is read through Members, Elements, Find and typed reads that give
 * nullopt for a wrong kind. The status separates malformed text, nesting beyond ten levels and a
 * pool estimate beyond the given size, and the limits act while the text is still being read. A
 * failed parse leaves the root null. Helpers build nested, repetitive or oversized texts whose
 * depth or pool charge can be worked out by hand.
 */
#include "utilities/jsonreader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/printabletestname.h"
#include "utilities/jsonpoolestimate.h"
#include "utilities/jsonwriter.h"

namespace Corvelin::MotionControl::Utilities {
namespace {

using namespace std::string_literals;

// Nested(2) is [[]]: the innermost array is empty, so the depth equals the number of opening
// brackets.
std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// NestedObjects(2) is {"a":{"a":1}}. The innermost value is a number and adds no level of its own.
std::string NestedObjects(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += "{\"a\":";
    }
    text += "1";
    text += std::string(depth, '}');
    return text;
}

// Keeps document order and repeats, so a comparison also shows whether a second occurrence of a
// name was kept or merged.
std::vector<std::string> Names(const JsonValue& object) {
    std::vector<std::string> names;
    for (const JsonMember& member : object.Members()) {
        names.push_back(member.name);
    }
    return names;
}

TEST(JsonReaderTest, ReadsAnObjectInDocumentOrderWithTheKindOfEachValue) {
    JsonValue root;
    // The names run backwards through the alphabet, so a reader that sorted its members would fail
    // the order check below.
    ASSERT_EQ(JsonReader().Parse(R"({"z":"text","y":-7,"x":7,"w":2.5,"v":true,"u":null,"t":[1],"s":{"r":1}})", root),
              JsonReadStatus::Ok);
    ASSERT_TRUE(root.IsObject());
    EXPECT_EQ(Names(root), (std::vector<std::string>{"z", "y", "x", "w", "v", "u", "t", "s"}));

    const std::vector<JsonMember>& members = root.Members();
    EXPECT_EQ(members[0].value.Kind(), JsonValueKind::String);
    EXPECT_EQ(members[0].value.AsText(), "text");
    EXPECT_EQ(members[1].value.Kind(), JsonValueKind::Integer);
    EXPECT_EQ(members[1].value.AsInt64(), -7);
    EXPECT_EQ(members[2].value.Kind(), JsonValueKind::Integer);
    EXPECT_EQ(members[2].value.AsInt64(), 7);
    EXPECT_EQ(members[3].value.Kind(), JsonValueKind::Fractional);
    EXPECT_EQ(members[3].value.AsDouble(), 2.5);
    EXPECT_EQ(members[4].value.Kind(), JsonValueKind::Bool);
    EXPECT_EQ(members[4].value.AsBool(), true);
    EXPECT_TRUE(members[5].value.IsNull());
    EXPECT_TRUE(members[6].value.IsArray());
    ASSERT_TRUE(members[7].value.IsObject());
    // Find gives null for a missing name; the ASSERT ends the test before the next line would
    // follow that pointer.
    ASSERT_NE(members[7].value.Find("r"), nullptr);
    EXPECT_EQ(members[7].value.Find("r")->AsInt64(), 1);
}

TEST(JsonReaderTest, TypedReadsRefuseOtherKindsAndOutOfRangeIntegers) {
    JsonValue root;
    ASSERT_EQ(JsonReader().Parse(
                  R"([-9223372036854775808, 18446744073709551615, 18446744073709551616, 3.0, "3", true, null, {}])",
                  root),
              JsonReadStatus::Ok);
    const std::vector<JsonValue>& e = root.Elements();
    ASSERT_EQ(e.size(), 8u);

    // The smallest int64_t is readable as signed but has no unsigned form, so AsUInt64 gives
    // nullopt and no wrapped value.
    EXPECT_EQ(e[0].AsInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(e[0].AsUInt64(), std::nullopt);
    // 2 to the power of 64 minus 1 is the opposite case: it fits uint64_t only. The next element
    // is larger by one and fits neither.
    EXPECT_EQ(e[1].AsUInt64(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(e[1].AsInt64(), std::nullopt);
    // Reading an integer as double is allowed even where precision is lost: both sides round to 2
    // to the power of 64.
    EXPECT_EQ(e[1].AsDouble(), 18446744073709551615.0);
    // Too large for 64 bits: a fractional number.
    EXPECT_EQ(e[2].Kind(), JsonValueKind::Fractional);
    EXPECT_EQ(e[2].AsUInt64(), std::nullopt);
    // 3.0 is no integer, "3" no number, true no number.
    EXPECT_EQ(e[3].AsInt64(), std::nullopt);
    // The fraction point decides the kind, not the value: 3.0 reads as a double but is refused as
    // an integer.
    EXPECT_EQ(e[3].AsDouble(), 3.0);
    EXPECT_EQ(e[4].AsInt64(), std::nullopt);
    EXPECT_EQ(e[4].AsDouble(), std::nullopt);
    EXPECT_EQ(e[5].AsInt64(), std::nullopt);
    EXPECT_EQ(e[5].AsText(), std::nullopt);
    EXPECT_EQ(e[6].AsBool(), std::nullopt);
    EXPECT_EQ(e[7].AsText(), std::nullopt);
    EXPECT_TRUE(e[7].Members().empty());
    // Members and Elements of the wrong kind are empty; Find finds nothing.
    EXPECT_TRUE(root.Members().empty());
    EXPECT_EQ(root.Find("a"), nullptr);
    EXPECT_TRUE(e[7].Elements().empty());
}

TEST(JsonReaderTest, ReadsScalarsAndArraysAsRoot) {
    const JsonReader reader;
    JsonValue root;
    ASSERT_EQ(reader.Parse(R"([1, "a", [true, {"b": null}]])", root), JsonReadStatus::Ok);
    ASSERT_TRUE(root.IsArray());
    EXPECT_FALSE(root.IsObject());
    ASSERT_EQ(root.Elements().size(), 3u);
    EXPECT_EQ(root.Elements()[1].AsText(), "a");
    // This refers into root's tree, so it may be used only until the next Parse fills root anew.
    const JsonValue& inner = root.Elements()[2];
    ASSERT_EQ(inner.Elements().size(), 2u);
    EXPECT_EQ(inner.Elements()[0].AsBool(), true);
    ASSERT_NE(inner.Elements()[1].Find("b"), nullptr);
    EXPECT_TRUE(inner.Elements()[1].Find("b")->IsNull());

    // Spaces before the value and a line feed after it do not matter.
    ASSERT_EQ(reader.Parse("  42\n", root), JsonReadStatus::Ok);
    EXPECT_EQ(root.AsInt64(), 42);
    ASSERT_EQ(reader.Parse("\"just text\"", root), JsonReadStatus::Ok);
    EXPECT_EQ(root.AsText(), "just text");
    ASSERT_EQ(reader.Parse("[]", root), JsonReadStatus::Ok);
    EXPECT_TRUE(root.IsArray());
    EXPECT_TRUE(root.Elements().empty());
}

TEST(JsonReaderTest, ARepeatedNameKeepsItsFirstPlaceAndTakesItsLastValue) {
    JsonValue root;
    ASSERT_EQ(JsonReader().Parse(R"({"a":1,"b":2,"a":{"c":3}})", root), JsonReadStatus::Ok);
    // The second "a" replaces the value 1 by an object, yet stays ahead of "b", where the name
    // first appeared.
    EXPECT_EQ(Names(root), (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(root.Find("a")->IsObject());
    EXPECT_EQ(root.Find("a")->Find("c")->AsInt64(), 3);
    // Names are matched byte for byte.
    EXPECT_EQ(root.Find("A"), nullptr);
}

TEST(JsonReaderTest, EveryOccurrenceOfARepeatedNameIsKeptWhenAsked) {
    const JsonReader reader(JsonPoolBytes, JsonRepeatedNames::EveryOccurrence);
    JsonValue root;
    ASSERT_EQ(reader.Parse(R"({"a":1,"b":{"c":2,"c":3},"a":{"c":4}})", root), JsonReadStatus::Ok);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(root.Members()[0].value.AsInt64(), 1);
    // The mode applies to nested objects as well: both "c" members inside "b" are kept.
    EXPECT_EQ(Names(*root.Find("b")), (std::vector<std::string>{"c", "c"}));
    EXPECT_EQ(root.Members()[2].value.Find("c")->AsInt64(), 4);
    // With every occurrence kept, Find returns the first one; later ones are reached only through
    // Members.
    EXPECT_EQ(root.Find("a")->AsInt64(), 1);
}

// An object of `count` members, the i-th named nameOf(i) with the value i.
template <typename NameOf>
std::string JsonReaderObjectOf(std::size_t count, NameOf nameOf) {
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i) {
        // The comma goes before each member but the first, so two members named "a" give
        // {"a":0,"a":1}. Names are inserted without escaping and must not contain quotes or
        // backslashes.
        text += (i > 0 ? ",\"" : "\"") + std::string(nameOf(i)) + "\":" + std::to_string(i);
    }
    return text + "}";
}

TEST(JsonReaderTest, EveryOccurrenceKeptIsChargedAsAMemberAndARepeatKeptOnceIsNot) {
    // The exact charge of {"a":1,"a":2,"a":3}: "a" is stored once, and a slot
    // is taken for each member kept.
    struct Case {
        JsonRepeatedNames mode;
        std::size_t pool;
        JsonReadStatus status;
    };
    // Each mode is tried with exactly the bytes it needs and with one fewer. The 2 stands for "a"
    // and its terminator, charged once however often the name appears.
    const Case cases[] = {
        {JsonRepeatedNames::LastValue, JsonPoolSlotBytes + 2, JsonReadStatus::Ok},
        {JsonRepeatedNames::LastValue, JsonPoolSlotBytes + 1, JsonReadStatus::PoolExceeded},
        {JsonRepeatedNames::EveryOccurrence, 3 * JsonPoolSlotBytes + 2, JsonReadStatus::Ok},
        {JsonRepeatedNames::EveryOccurrence, 3 * JsonPoolSlotBytes + 1, JsonReadStatus::PoolExceeded},
    };
    JsonValue root;
    for (const Case& c : cases) {
        EXPECT_EQ(JsonReader(c.pool, c.mode).Parse(R"({"a":1,"a":2,"a":3})", root), c.status)
            << static_cast<int>(c.mode) << " in " << c.pool;
    }

    // A thousand members pass a settings pool, whether they repeat one name
    // or not, when every occurrence is kept; kept once, the repeated name
    // reads as one member with its last value.
    const std::string oneName = JsonReaderObjectOf(1000, [](std::size_t) { return "a"; });
    // Names a0 to a999 differ, so each member takes a slot in either mode; at 32 bytes a slot that
    // is 32000 bytes before any name is counted.
    const std::string manyNames = JsonReaderObjectOf(1000, [](std::size_t i) { return "a" + std::to_string(i); });
    const JsonReader everyOccurrence(JsonPoolBytes, JsonRepeatedNames::EveryOccurrence);
    EXPECT_EQ(everyOccurrence.Parse(oneName, root), JsonReadStatus::PoolExceeded);
    EXPECT_TRUE(root.IsNull());
    EXPECT_EQ(everyOccurrence.Parse(manyNames, root), JsonReadStatus::PoolExceeded);
    const JsonReader lastValue(JsonPoolBytes);
    ASSERT_EQ(lastValue.Parse(oneName, root), JsonReadStatus::Ok);
    EXPECT_EQ(Names(root), std::vector<std::string>{"a"});
    // Values count from 0, so the last of the thousand repeats carries 999.
    EXPECT_EQ(root.Find("a")->AsInt64(), 999);
    EXPECT_EQ(lastValue.Parse(manyNames, root), JsonReadStatus::PoolExceeded);
    // The pool stops the parse early: an unfinished text of repeats is too
    // large rather than malformed.
    EXPECT_EQ(everyOccurrence.Parse(oneName.substr(0, oneName.size() - 1), root), JsonReadStatus::PoolExceeded);
}

// The parameter is a std::string and not a C string because one of the texts has a NUL byte in the
// middle.
class JsonReaderTrailingTextTest : public ::testing::TestWithParam<std::string> {};

TEST_P(JsonReaderTrailingTextTest, IgnoresEverythingAfterTheFirstCompleteValue) {
    JsonValue root;
    ASSERT_EQ(JsonReader().Parse(GetParam(), root), JsonReadStatus::Ok) << GetParam();
    ASSERT_TRUE(root.IsObject());
    ASSERT_EQ(root.Members().size(), 1u);
    EXPECT_EQ(root.Find("a")->AsInt64(), 1);
}

// Each tail would fail if it were read: stray brackets, an open string, bytes that are no UTF-8,
// or a run of opening brackets that goes past the nesting limit. Ok therefore shows that reading
// ended at the closing brace. The s suffix keeps the part after the NUL.
INSTANTIATE_TEST_SUITE_P(Texts, JsonReaderTrailingTextTest,
                         ::testing::Values(R"({"a":1} garbage)", R"({"a":1}})", R"({"a":1}{"b":2})",
                                           R"({"a":1},)", "{\"a\":1}\n\"unterminated", "{\"a\":1}\xff\xfe",
                                           "{\"a\":1}\0tail"s, R"({"a":1}[[[[[[[[[[[[)"));

TEST(JsonReaderTest, TrailingTextAfterScalarRootsIsIgnoredToo) {
    JsonValue root;
    // A number has no closing mark of its own; the space ends it, and 34 is never joined to it.
    ASSERT_EQ(JsonReader().Parse("12 34", root), JsonReadStatus::Ok);
    EXPECT_EQ(root.AsInt64(), 12);
    ASSERT_EQ(JsonReader().Parse("[1]]]", root), JsonReadStatus::Ok);
    EXPECT_EQ(root.Elements().size(), 1u);
    ASSERT_EQ(JsonReader().Parse("true false", root), JsonReadStatus::Ok);
    EXPECT_EQ(root.AsBool(), true);
}

TEST(JsonReaderTest, NestingTenDeepIsReadElevenFails) {
    const JsonReader reader;
    JsonValue root;
    EXPECT_EQ(reader.Parse(Nested(JsonReader::MaxNesting), root), JsonReadStatus::Ok);
    EXPECT_EQ(reader.Parse(NestedObjects(10), root), JsonReadStatus::Ok);
    // Objects and arrays count alike: five of each are open at the innermost point, which makes
    // ten. The failing variant below puts one more array inside and reaches eleven.
    EXPECT_EQ(reader.Parse(R"({"a":[{"b":[{"c":[{"d":[{"e":[]}]}]}]}]})", root), JsonReadStatus::Ok);

    EXPECT_EQ(reader.Parse(Nested(11), root), JsonReadStatus::TooDeep);
    EXPECT_TRUE(root.IsNull());
    EXPECT_EQ(reader.Parse(NestedObjects(11), root), JsonReadStatus::TooDeep);
    EXPECT_EQ(reader.Parse(R"({"a":[{"b":[{"c":[{"d":[{"e":[[]]}]}]}]}]})", root), JsonReadStatus::TooDeep);
    // The depth is found before the end of the text, so a deep and unfinished
    // text is too deep rather than malformed, and a very deep one costs little.
    EXPECT_EQ(reader.Parse(std::string(100000, '['), root), JsonReadStatus::TooDeep);
    // Depth counts open containers, not containers seen.
    EXPECT_EQ(reader.Parse("[" + Nested(9) + "," + Nested(9) + "," + Nested(9) + "]", root), JsonReadStatus::Ok);
}

TEST(JsonReaderTest, FailsWhenThePoolEstimatePassesThePoolSize) {
    JsonValue root;
    // One slot for the member, "a" and "bc" with their terminators: 37 bytes.
    const std::string text = R"({"a":"bc"})";
    // A slot is 32 bytes, "a" takes 2 and "bc" takes 3, which gives 37. One byte less must fail,
    // so the limit itself still counts as fitting.
    EXPECT_EQ(JsonReader(37).Parse(text, root), JsonReadStatus::Ok);
    EXPECT_EQ(JsonReader(36).Parse(text, root), JsonReadStatus::PoolExceeded);
    EXPECT_TRUE(root.IsNull());

    // The root takes no slot; a root string is stored.
    EXPECT_EQ(JsonReader(0).Parse("5", root), JsonReadStatus::Ok);
    EXPECT_EQ(JsonReader(0).Parse("{}", root), JsonReadStatus::Ok);
    // Three characters and the terminator make 4 bytes, with no slot for the root.
    EXPECT_EQ(JsonReader(4).Parse("\"abc\"", root), JsonReadStatus::Ok);
    EXPECT_EQ(JsonReader(3).Parse("\"abc\"", root), JsonReadStatus::PoolExceeded);

    // Array elements take slots; equal texts are stored once; a repeated
    // name takes no second slot.
    EXPECT_EQ(JsonReader(3 * JsonPoolSlotBytes).Parse("[1,[],{}]", root), JsonReadStatus::Ok);
    EXPECT_EQ(JsonReader(3 * JsonPoolSlotBytes - 1).Parse("[1,[],{}]", root), JsonReadStatus::PoolExceeded);
    // The name and the value are the same text, so "a" and its terminator are charged once for
    // both.
    EXPECT_EQ(JsonReader(JsonPoolSlotBytes + 2).Parse(R"({"a":"a"})", root), JsonReadStatus::Ok);
    EXPECT_EQ(JsonReader(JsonPoolSlotBytes + 2).Parse(R"({"a":1,"a":2})", root), JsonReadStatus::Ok);
    EXPECT_EQ(root.Find("a")->AsInt64(), 2);
}

TEST(JsonReaderTest, ArraysOfObjectsWithEqualNamesCountEachNameOnce) {
    // Four channels of two members: 4 elements + 8 members + 1 = 13 slots;
    // texts "Channels", "SerialNumber", "BayNumber" once each.
    std::string text = R"({"Channels":[)";
    for (int bay = 1; bay <= 4; ++bay) {
        // The digit is appended to 4000000 as text, so the bays get the serial numbers 40000001 to
        // 40000004.
        text += (bay > 1 ? "," : "") + R"({"SerialNumber":4000000)"s + std::to_string(bay) +
                R"(,"BayNumber":)" + std::to_string(bay) + "}";
    }
    text += "]}";
    // The second argument is the text lengths with one terminator each: 8 + 1, 12 + 1 and 9 + 1.
    // Charging the names per channel would go past this size, so the exact fit shows that they are
    // shared.
    const std::size_t cost = EstimateJsonPoolBytes(13, 9 + 13 + 10);
    JsonValue root;
    ASSERT_EQ(JsonReader(cost).Parse(text, root), JsonReadStatus::Ok);
    EXPECT_EQ(JsonReader(cost - 1).Parse(text, root), JsonReadStatus::PoolExceeded);

    ASSERT_EQ(JsonReader(SimulationJsonPoolBytes).Parse(text, root), JsonReadStatus::Ok);
    const JsonValue* channels = root.Find("Channels");
    ASSERT_NE(channels, nullptr);
    ASSERT_EQ(channels->Elements().size(), 4u);
    EXPECT_EQ(channels->Elements()[3].Find("SerialNumber")->AsUInt64(), 40000004u);
    EXPECT_EQ(channels->Elements()[3].Find("BayNumber")->AsInt64(), 4);
}

TEST(JsonReaderTest, OversizedSettingsTextsFailBeforeTheirEnd) {
    const JsonReader reader(JsonPoolBytes);
    JsonValue root;
    // The name has 27 characters, so the charge is 32 for the slot, 28 for the name and 10001 for
    // the value: 10061 bytes. With 10240 characters it becomes 10301, which is too much.
    const std::string fits = R"({"deviceDiscovery.connections":")" + std::string(10000, 'x') + "\"}";
    EXPECT_EQ(reader.Parse(fits, root), JsonReadStatus::Ok);
    const std::string tooLong = R"({"deviceDiscovery.connections":")" + std::string(10240, 'x') + "\"}";
    EXPECT_EQ(reader.Parse(tooLong, root), JsonReadStatus::PoolExceeded);

    // An unfinished text that passes the pool first fails on the pool.
    std::string manyElements = "[";
    // 400 elements at 32 bytes need 12800. The text also ends in a comma with no closing bracket,
    // so reading it to the end would give InvalidInput instead.
    for (int i = 0; i < 400; ++i) {
        manyElements += "1,";
    }
    EXPECT_EQ(reader.Parse(manyElements, root), JsonReadStatus::PoolExceeded);
}

struct BytesCase {
    std::string json;     // a JSON string literal, quotes included
    std::string decoded;  // the bytes read
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter in
// place of its default output for a struct. Only the JSON text is shown, not the decoded bytes.
void PrintTo(const BytesCase& c, std::ostream* os) {
    *os << Testing::PrintableTestName(c.json);
}

class JsonReaderStringBytesTest : public ::testing::TestWithParam<BytesCase> {};

TEST_P(JsonReaderStringBytesTest, KeepsEveryByteOfStringsAndNames) {
    const BytesCase& c = GetParam();
    JsonValue root;
    // The same literal serves as name and value, giving a text such as {"x":"x"}, so both paths
    // through the string decoding are checked at once.
    ASSERT_EQ(JsonReader().Parse("{" + c.json + ":" + c.json + "}", root), JsonReadStatus::Ok) << c.json;
    ASSERT_EQ(root.Members().size(), 1u);
    EXPECT_EQ(root.Members()[0].name, c.decoded);
    EXPECT_EQ(root.Members()[0].value.AsText(), c.decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, JsonReaderStringBytesTest,
    ::testing::Values(
        // Bytes of 0x80 and above, whether they form UTF-8 or not.
        BytesCase{"\"caf\xc3\xa9\"", "caf\xc3\xa9"}, BytesCase{"\"caf\xe9\"", "caf\xe9"},
        BytesCase{"\"\x80\xff\xc3\"", "\x80\xff\xc3"}, BytesCase{"\"\xf0\x9f\x98\x80\"", "\xf0\x9f\x98\x80"},
        // Escapes decode to UTF-8, distinct from the raw byte of the same value.
        BytesCase{R"("\u00e9")", "\xc3\xa9"}, BytesCase{"\"\xe9\\u00E9\xe9\"", "\xe9\xc3\xa9\xe9"},
        BytesCase{R"("\u20ac")", "\xe2\x82\xac"}, BytesCase{R"("\ud83d\ude00")", "\xf0\x9f\x98\x80"},
        BytesCase{R"("\u0041\u0000z")", "A\0z"s},
        BytesCase{R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        // An escaped quotation mark next to high bytes does not end the string.
        BytesCase{"\"\xe9\\\"\xe9\"", "\xe9\"\xe9"},
        // Raw control bytes are accepted as they are.
        BytesCase{"\"a\tb\nc\x01\"", "a\tb\nc\x01"}, BytesCase{"\"\"", ""}));

TEST(JsonReaderTest, WriterOutputReadsBackToTheSameBytes) {
    // Mixes characters that need escaping with control bytes, a lone \xe9, a valid two-byte
    // character and \xff, so neither writer nor reader may repair or drop bytes that are no UTF-8.
    const std::string awkward = "q\"b\\s/\b\f\n\r\t\x01\x7f\xe9\xc3\xa9\xff";
    JsonWriter writer;
    writer.SetString(awkward, awkward).SetNumber("f", 0.1f).SetInteger("i", -5);
    JsonValue root;
    ASSERT_EQ(JsonReader().Parse(writer.ToText(JsonWriter::Ending::BraceAndLineFeed), root), JsonReadStatus::Ok);
    ASSERT_EQ(root.Members().size(), 3u);
    EXPECT_EQ(root.Members()[0].name, awkward);
    EXPECT_EQ(root.Members()[0].value.AsText(), awkward);
    // The value is read as a double, which need not equal 0.1f exactly; narrowing it back to float
    // must give the very float that was written.
    EXPECT_EQ(static_cast<float>(*root.Find("f")->AsDouble()), 0.1f);
    EXPECT_EQ(root.Find("i")->AsInt64(), -5);
}

class JsonReaderMalformedTest : public ::testing::TestWithParam<std::string> {};

TEST_P(JsonReaderMalformedTest, RejectsTextsThatAreNotJson) {
    JsonValue root;
    EXPECT_EQ(JsonReader().Parse(GetParam(), root), JsonReadStatus::InvalidInput) << GetParam();
    EXPECT_TRUE(root.IsNull());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonReaderMalformedTest,
    ::testing::Values("", "   \n", "{", R"({"a":1)", R"({"a":})", R"({"a" 1})", "[1,]", R"({"a":1,})", "{'a':1}",
                      "{a:1}", "nul", "True", "\"abc", R"("\x")", R"("\u12")", R"("\ud800")", R"("\udc00x")",
                      "1e400", "-", "/* c */ 1", "\xe9", "\"a\0b\""s, "\0{}"s,
                      "logging.interval=500", "NaN", "Infinity"));

TEST(JsonReaderTest, AFailedParseLeavesTheRootNull) {
    JsonValue root;
    // Fills the root first, so the null found after the second parse shows that old contents are
    // dropped and cannot be taken for the result of the failed text.
    ASSERT_EQ(JsonReader().Parse(R"({"a":1})", root), JsonReadStatus::Ok);
    ASSERT_TRUE(root.IsObject());
    EXPECT_EQ(JsonReader().Parse("{", root), JsonReadStatus::InvalidInput);
    EXPECT_TRUE(root.IsNull());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Utilities
