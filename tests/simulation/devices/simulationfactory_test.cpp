/*
 * Tests how the simulation factory turns a JSON description into a controller, or into a refusal
 * text when it can't. Most cases use a fake factory with test part numbers, which also records the
 * descriptions it reads and the controllers it builds. The real product table is checked with a
 * factory that has no tick source, so a product is read in full but nothing is built. The closing
 * tests cover two helpers on their own: the serial number prefix match and the conversion of JSON
 * values to numbers and text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "simulation/devices/simulationfactory.h"
#include "simulation/simulationdescription.h"
#include "support/fakesimulationfactory.h"
#include "utilities/jsonreader.h"

namespace Corvelin::MotionControl::Simulation::Devices {
namespace {

using ::testing::HasSubstr;
using Testing::FakeSimulationFactory;
using Testing::TestSimulatedController;

// One row of the table test. The name becomes part of the test's name, so it must be unique and
// made of letters and digits; the refusal needs to be only a part of the text the factory returns.
struct DescriptionCase {
    const char* name;
    std::string description;
    const char* refusal;  // nullptr: a controller is built
};

// Wraps ready-made channel entries, joined by commas, in a description with serial number 5. The
// entries are inserted unchecked, so a case can pass malformed ones such as a bare 5.
std::string Rack(const std::string& partNumber, const std::string& channels) {
    return R"({"PartNumber":")" + partNumber + R"(","SerialNumber":5,"Channels":[)" + channels + "]}";
}

// Built by a function because another test below looks up one of these rows by its name.
std::vector<DescriptionCase> DescriptionCases() {
    // The root object is the first level and the ten arrays bring it to eleven, one more than
    // allowed.
    const std::string deep = R"({"a":[[[[[[[[[[1]]]]]]]]]]})";
    // Complete apart from its size: it has both required members, so only the 5000 padding
    // characters can cause the refusal.
    const std::string pad = R"({"PartNumber":"TESTSINGLE","SerialNumber":1,"Pad":")" + std::string(5000, 'x') + "\"}";
    // Has no serial number, yet the expected refusal is about size. The size check must therefore
    // come before the search for members.
    const std::string huge = R"({"PartNumber":"TESTSINGLE","Pad":")" + std::string(1 << 20, 'x') + "\"}";
    // The same entry is used several times in one rack, and that rack is built: repeated serial
    // and bay numbers are accepted.
    const std::string bay = R"({"SerialNumber":9,"BayNumber":1})";
    const std::string staged = R"({"SerialNumber":9,"BayNumber":1,"ActuatorType":"STAGE-A"})";
    // Some rules are easy to miss in the rows. Text behind a complete object is ignored, null
    // counts as missing, and names and part numbers must match in case and blanks. Channel entries
    // are numbered from 1 in refusals, and an entry that is not an object is reported as lacking
    // its bay number. A universal channel needs digits after its prefix: 1261 is accepted but 126
    // alone is refused. A known part without a builder gets its own text, different from that of
    // an unknown part.
    return {
        {"Single", R"({"PartNumber":"TESTSINGLE","SerialNumber":27000001})", nullptr},
        {"TrailingTextIgnored", R"({"PartNumber":"TESTSINGLE","SerialNumber":1} junk)", nullptr},
        {"NotJson", "nope", "the description is not JSON"},
        {"Empty", "", "the description is not JSON"},
        {"CutShort", R"({"PartNumber":"TESTSINGLE",)", "the description is not JSON"},
        {"ArrayRoot", R"([{"PartNumber":"TESTSINGLE","SerialNumber":1}])", "the description is not a JSON object"},
        {"ElevenDeep", deep, "the description nests deeper than 10"},
        {"PastThePool", pad, "the description passes 4096 bytes"},
        {"OneMegabyte", huge, "the description passes 4096 bytes"},
        {"PartNumberMissing", R"({"SerialNumber":1})", "missing \"PartNumber\""},
        {"PartNumberNull", R"({"PartNumber":null,"SerialNumber":1})", "missing \"PartNumber\""},
        {"SerialNumberMissing", R"({"PartNumber":"TESTSINGLE"})", "missing \"SerialNumber\""},
        {"SerialNumberNull", R"({"PartNumber":"TESTSINGLE","SerialNumber":null})", "missing \"SerialNumber\""},
        {"UnknownPart", R"({"PartNumber":"FOO","SerialNumber":1})", "unknown \"PartNumber\" \"FOO\""},
        {"PartInOtherCase", R"({"PartNumber":"testsingle","SerialNumber":1})", "unknown \"PartNumber\""},
        {"PartWithBlanks", R"({"PartNumber":" TESTSINGLE","SerialNumber":1})", "unknown \"PartNumber\""},
        {"KeyInOtherCase", R"({"partnumber":"TESTSINGLE","SerialNumber":1})", "missing \"PartNumber\""},
        {"NotBuiltYet", R"({"PartNumber":"TESTNOTYET","SerialNumber":1})",
         "\"PartNumber\" \"TESTNOTYET\" cannot be simulated yet"},
        {"StageKnown", R"({"PartNumber":"TESTSTAGE","SerialNumber":1,"ActuatorType":"STAGE-B"})", nullptr},
        {"StageMissing", R"({"PartNumber":"TESTSTAGE","SerialNumber":1})", "missing \"ActuatorType\""},
        {"StageRefused", R"({"PartNumber":"TESTSTAGE","SerialNumber":1,"ActuatorType":"NOPE"})",
         "unknown \"ActuatorType\" \"NOPE\""},
        {"RackOfThree", Rack("TESTRACK", bay + "," + bay + "," + bay), nullptr},
        {"RackChannelsMissing", R"({"PartNumber":"TESTRACK","SerialNumber":5})",
         "\"Channels\" must be an array of 3 entries"},
        {"RackChannelsNotArray", R"({"PartNumber":"TESTRACK","SerialNumber":5,"Channels":{}})",
         "\"Channels\" must be an array of 3 entries"},
        {"RackTooFew", Rack("TESTRACK", bay + "," + bay), "\"Channels\" must be an array of 3 entries"},
        {"RackTooMany", Rack("TESTRACK", bay + "," + bay + "," + bay + "," + bay),
         "\"Channels\" must be an array of 3 entries"},
        {"RackBayMissing", Rack("TESTRACK", bay + R"(,{"SerialNumber":9},)" + bay),
         "missing \"BayNumber\" in \"Channels\" entry 2"},
        {"RackSerialMissing", Rack("TESTRACK", bay + "," + bay + R"(,{"BayNumber":3})"),
         "missing \"SerialNumber\" in \"Channels\" entry 3"},
        {"RackEntryNotObject", Rack("TESTRACK", "5," + bay + "," + bay), "missing \"BayNumber\" in \"Channels\" entry 1"},
        {"StageRackStageMissing", Rack("TESTSTAGERACK", staged + "," + bay),
         "missing \"ActuatorType\" in \"Channels\" entry 2"},
        {"StageRackStageRefused",
         Rack("TESTSTAGERACK", staged + R"(,{"SerialNumber":9,"BayNumber":2,"ActuatorType":"NOPE"})"),
         "unknown \"ActuatorType\" \"NOPE\""},
        {"UniversalBrushlessAndStepper",
         Rack("TESTUNIVERSAL", R"({"SerialNumber":12600001,"BayNumber":1,"ActuatorType":"STAGE-A"},)"
                               R"({"SerialNumber":12700001,"BayNumber":2,"ActuatorType":"STAGE-A"})"),
         nullptr},
        {"UniversalOtherPrefix",
         Rack("TESTUNIVERSAL", R"({"SerialNumber":12600001,"BayNumber":1,"ActuatorType":"STAGE-A"},)"
                               R"({"SerialNumber":12800001,"BayNumber":2,"ActuatorType":"STAGE-A"})"),
         "\"SerialNumber\" 12800001 in \"Channels\" entry 2 begins with neither 126 nor 127"},
        {"UniversalPrefixAlone",
         Rack("TESTUNIVERSAL", R"({"SerialNumber":126,"BayNumber":1,"ActuatorType":"STAGE-A"},)"
                               R"({"SerialNumber":1271,"BayNumber":2,"ActuatorType":"STAGE-A"})"),
         "begins with neither"},
        {"UniversalThreeEntries",
         Rack("TESTUNIVERSAL", R"({"SerialNumber":1261,"BayNumber":1,"ActuatorType":"STAGE-A"},)"
                               R"({"SerialNumber":1261,"BayNumber":1,"ActuatorType":"STAGE-A"},)"
                               R"({"SerialNumber":1271,"BayNumber":2,"ActuatorType":"STAGE-A"})"),
         "\"Channels\" must be an array of 2 entries"},
        {"TripleStagesOnly",
         Rack("TESTTRIPLE", R"({"ActuatorType":"STAGE-A"},{"ActuatorType":"STAGE-B"},{"ActuatorType":"STAGE-A"})"),
         nullptr},
        {"TripleStageMissing", Rack("TESTTRIPLE", R"({"ActuatorType":"STAGE-A"},{"ActuatorType":"STAGE-B"},{})"),
         "missing \"ActuatorType\" in \"Channels\" entry 3"},
    };
}

class SimulationFactoryDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

// Each row gets a factory of its own, so what it built belongs to this row alone.
TEST_P(SimulationFactoryDescriptionTest, BuildsOrSaysWhyNot) {
    FakeSimulationFactory factory;
    std::string refusal;
    const auto controller = factory.CreateSimulation(0, GetParam().description, refusal);
    // No refusal expected means a controller must exist. The text is printed on failure because it
    // says what the factory objected to.
    if (GetParam().refusal == nullptr) {
        EXPECT_NE(controller, nullptr) << refusal;
        return;
    }
    EXPECT_EQ(controller, nullptr);
    EXPECT_THAT(refusal, HasSubstr(GetParam().refusal));
    // Nothing built on the way survives.
    for (const auto& built : factory.Built()) {
        // The factory keeps weak references, so an expired one proves that nobody still owns the
        // object. This matters for racks, where early channels could be built before a later entry
        // is refused.
        EXPECT_TRUE(built.expired());
    }
}

// The generator names each case after its row, so a failure shows which description was at fault
// and a single row can be run by filter.
INSTANTIATE_TEST_SUITE_P(Table, SimulationFactoryDescriptionTest, ::testing::ValuesIn(DescriptionCases()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The serial numbers are given as text, as a whole number and with a fraction, and the bay numbers
// out of order, so one rack covers both conversion and ordering.
TEST(SimulationFactoryTest, ReadsChannelsInArrayOrderWithTheirBayAddresses) {
    FakeSimulationFactory factory;
    std::string refusal;
    const auto rack = factory.CreateSimulation(
        0,
        Rack("TESTRACK", R"({"SerialNumber":"27000002","BayNumber":3},{"SerialNumber":27000003,"BayNumber":300},)"
                         R"({"SerialNumber":27000004.9,"BayNumber":"1"})"),
        refusal);
    ASSERT_NE(rack, nullptr) << refusal;
    const auto children = rack->GetLogicalChildren();
    // The size must be right before the loop asks for keys 1 to 3.
    ASSERT_EQ(children.size(), 3u);
    // An address is 0x20 plus the bay number, kept to one byte: bay 3 gives 0x23, and bay 300
    // leaves 44 after the wrap at 256, which gives 0x4C. The fraction of 27000004.9 is cut off,
    // not rounded up.
    const std::vector<std::pair<std::uint32_t, int>> expected{{27000002u, 0x23}, {27000003u, 0x4C}, {27000004u, 0x21}};
    std::uint16_t key = 0;
    for (const auto& [serialNumber, address] : expected) {
        // Keys start at 1 and follow the array, not the bays: bay 3 is listed first and gets key
        // 1.
        const auto& child = children.at(++key);
        std::byte own{0};
        EXPECT_TRUE(child->GetAddress(own));
        EXPECT_EQ(child->GetSerialNumber(), serialNumber);
        EXPECT_EQ(std::to_integer<int>(own), address) << "key " << key;
        // A child names its rack by serial number in text form, here the 5 written by the helper
        // above.
        EXPECT_EQ(child->GetDeviceInfo().parentDeviceString, "5");
    }
}

// The kind is not stated in the description. It follows from the serial number: 12600001 begins
// with 126 and becomes brushless, 12700001 begins with 127 and becomes a stepper.
TEST(SimulationFactoryTest, UniversalChannelKindsComeFromTheirSerialNumbers) {
    FakeSimulationFactory factory;
    std::string refusal;
    const auto cases = DescriptionCases();
    // Finds the row by name, so renaming it in the table fails the check below. The conversion to
    // a string compares the characters and not the pointers.
    const auto universal = std::find_if(cases.begin(), cases.end(), [](const DescriptionCase& c) {
        return std::string(c.name) == "UniversalBrushlessAndStepper";
    });
    ASSERT_NE(universal, cases.end());
    ASSERT_NE(factory.CreateSimulation(0, universal->description, refusal), nullptr) << refusal;
    const auto described = factory.Described();
    // One description for the whole controller, with the channels inside it; the sizes are
    // asserted before they are indexed.
    ASSERT_EQ(described.size(), 1u);
    ASSERT_EQ(described[0].channels.size(), 2u);
    EXPECT_EQ(described[0].channels[0].kind, DescribedSimulation::ChannelKind::Brushless);
    EXPECT_EQ(described[0].channels[1].kind, DescribedSimulation::ChannelKind::Stepper);
}

// The description would be accepted for family 0, so the family alone causes the refusal.
TEST(SimulationFactoryTest, OnlyDeviceFamilyZeroIsSimulated) {
    FakeSimulationFactory factory;
    std::string refusal;
    EXPECT_EQ(factory.CreateSimulation(3, R"({"PartNumber":"TESTSINGLE","SerialNumber":1})", refusal), nullptr);
    EXPECT_EQ(refusal, "device family 3 cannot be simulated");
}

// Ties the product table to the list below. Both hold 23 part numbers and each listed one must be
// in the table, so a new product fails here until it is added with its channel count.
TEST(SimulationFactoryTest, EveryProductRowReadsItsDescription) {
    struct Product {
        const char* partNumber;
        int channels;  // 0: no "Channels"
    };
    const std::vector<Product> products{
        {"WENDRA", 1}, {"WENDRB", 2}, {"WENDRC", 3}, {"YARRIA", 0},  {"YARRIB", 2},  {"YARRIC", 3},
        {"FELTRA", 0}, {"DADAZA", 0}, {"NESBIA", 0}, {"OTTREA", 0},  {"OTTREB", 0},  {"PREWEA", 0},
        {"MIRREA", 0}, {"GANTRB", 0}, {"AMBREA", 0}, {"AMBREC", 0},  {"AMBRELB", 0}, {"AMBRELD", 0},
        {"AMBRELE", 0}, {"AMBRELF", 0}, {"ZUBRA", 0}, {"ZUBRB", 3}, {"WYBX", 2}};
    const auto rows = SimulationFactory::ProductRows();
    std::set<std::string> partNumbers;
    std::set<std::string> built;
    // Products with a creator are collected apart, because the refusal expected further down
    // depends on it. That way the test needs no change when a product gains its creator.
    for (const auto& row : rows) {
        partNumbers.insert(row.partNumber);
        if (row.creator) {
            built.insert(row.partNumber);
        }
    }
    EXPECT_EQ(partNumbers.size(), 23u);
    // The context is left empty on purpose: a missing tick source stops a build after the
    // description has been read.
    SimulationFactory factory(SimulatedControllerContext{});
    for (const auto& product : products) {
        EXPECT_EQ(partNumbers.count(product.partNumber), 1u) << product.partNumber;
        std::string channels;
        for (int i = 0; i < product.channels; ++i) {
            // The first entry begins with 126 and the others with 127, so a product that tells its
            // channels apart by prefix accepts them. Products that don't need a member ignore it,
            // which lets one text serve the whole list.
            channels += std::string(i == 0 ? "" : ",") + R"({"SerialNumber":)" + (i == 0 ? "1261" : "1271") +
                        R"(,"BayNumber":1,"ActuatorType":"A"})";
        }
        // Products without channels still get an empty array here, and it does no harm.
        const std::string description = R"({"PartNumber":")" + std::string(product.partNumber) +
                                        R"(","SerialNumber":1,"ActuatorType":"A","Channels":[)" + channels + "]}";
        std::string refusal;
        EXPECT_EQ(factory.CreateSimulation(0, description, refusal), nullptr);
        // Here without a tick source, a product that is built refuses too.
        EXPECT_EQ(refusal, built.count(product.partNumber) != 0
                               ? std::string("no tick source for the simulated engines")
                               : "\"PartNumber\" \"" + std::string(product.partNumber) + "\" cannot be simulated yet");
        // One entry short is refused by the reading rule before that.
        if (product.channels > 0) {
            // An empty array is too short for one, two or three channels alike. The count is
            // checked before the creator is looked at, since products that can't be simulated yet
            // must give this refusal too.
            const std::string shortOne = R"({"PartNumber":")" + std::string(product.partNumber) +
                                         R"(","SerialNumber":1,"Channels":[]})";
            EXPECT_EQ(factory.CreateSimulation(0, shortOne, refusal), nullptr);
            EXPECT_THAT(refusal, HasSubstr("must be an array of")) << product.partNumber;
        }
    }
}

// The match works on decimal digits and needs at least one more digit behind the prefix: 1261
// matches 126, but 126 itself and the shorter 12 don't. The largest 32-bit number matches 429, and
// zero never matches zero.
TEST(SimulationFactoryTest, SerialNumberPrefix) {
    struct Case {
        std::uint32_t serialNumber;
        std::uint16_t prefix;
        bool matched;
    };
    for (const auto& c : std::vector<Case>{{1261, 126, true},
                                           {126, 126, false},
                                           {12, 126, false},
                                           {1271, 126, false},
                                           {127000001, 127, true},
                                           {4294967295u, 429, true},
                                           {10, 1, true},
                                           {0, 0, false}}) {
        EXPECT_EQ(SimulationFactory::IsSerialNumberPrefixMatched(c.serialNumber, c.prefix), c.matched)
            << c.serialNumber << " / " << c.prefix;
    }
}

TEST(SimulationDescriptionTest, ValuesConvertByTheDescriptionRules) {
    struct Case {
        const char* json;
        std::uint32_t number;
        const char* text;
    };
    const Utilities::JsonReader reader;
    for (const auto& c : std::vector<Case>{{R"("27000001")", 27000001u, "27000001"},
                                           {"true", 1u, "true"},
                                           {"false", 0u, "false"},
                                           {"5.7", 5u, "5.7"},
                                           {"5", 5u, "5"},
                                           {"4294967295", 4294967295u, "4294967295"},
                                           {"4294967296", 0u, "4294967296"},
                                           {"-1", 0u, "-1"},
                                           {"1e20", 0u, "1e+20"},
                                           {R"("abc")", 0u, "abc"},
                                           {R"("-3")", 0u, "-3"},
                                           {"{}", 0u, ""},
                                           {"[7]", 0u, ""}}) {
        Utilities::JsonValue value;
        // Parsing must succeed first; otherwise the conversions would be checked on a value that
        // was never filled.
        ASSERT_EQ(reader.Parse(c.json, value), Utilities::JsonReadStatus::Ok) << c.json;
        EXPECT_EQ(SimulationDescription::ReadUnsigned(value), c.number) << c.json;
        // The text keeps what the number loses, such as "-1" or "4294967296". Objects and arrays
        // have no text and give an empty string.
        EXPECT_EQ(SimulationDescription::ReadText(value), c.text) << c.json;
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
