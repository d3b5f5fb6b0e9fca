/*
 * Checks the product lists that a ConnectedProductFactory returns, mostly through member pointers
 * so that one loop can run over several getters. Sampled rows pin exact values and positions,
 * general rules are applied to each entry, and the two benchtop lists are compared side by side.
 * The last test parses the stored settings text of the benchtop v4 products and compares it, key
 * order included, with members rebuilt from a table. The fixture makes a new factory for each
 * test, so no test depends on another.
 */
#include "devices/connectedproducts/connectedproductfactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "productidentity/connectedproductnames.h"
#include "productidentity/connectedproductpartnumbers.h"
#include "utilities/jsonreader.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {
namespace {

// The name constants are built by the compiler, so nothing running at load or
// unload can meet one unbuilt.
static_assert(std::string_view(ConnectedProduct_Name_ThexiE) == "ThexiE");
// The part number may differ from the name in case, as here, or be the same text, as in the next
// line. The string_view makes these comparisons of text, not of addresses.
static_assert(std::string_view(ConnectedProduct_PartNumber_ThexiE) == "THEXIE");
static_assert(std::string_view(ConnectedProduct_Name_WomA) == ConnectedProduct_PartNumber_WomA);
static_assert(std::string_view(ConnectedProduct_Name_UnknownStage) == "Unknown");

using List = std::vector<ConnectedProduct> (IConnectedProductFactory::*)() const;

// Ties one getter to a label for failure traces and to the two facts that the rule checks need:
// the exact number of products and whether they carry settings.
struct NamedList {
    const char* name;
    List list;
    std::size_t size;
    bool benchtop;  // products with default settings
};

const NamedList Lists[] = {
    {"DC servo", &IConnectedProductFactory::GetDovrickSupportedProducts, 16, false},
    {"inertial piezo", &IConnectedProductFactory::GetOttrelSupportedProducts, 8, false},
    {"solenoid", &IConnectedProductFactory::GetMirrelSupportedProducts, 2, false},
    {"stepper", &IConnectedProductFactory::GetGantrelSupportedProducts, 13, false},
    {"benchtop stepper", &IConnectedProductFactory::GetQuorrXSupportedProducts, 38, true},
    {"benchtop stepper v4", &IConnectedProductFactory::GetQuorrXv4SupportedProducts, 38, true},
    {"integrated stage", &IConnectedProductFactory::GetAmbrelSupportedProducts, 6, false},
};

class ConnectedProductFactoryTest : public testing::Test {
protected:
    // The member pointer belongs to the interface and needs an object to be called on; the
    // concrete factory serves as one through its base. Each call returns a list of its own.
    std::vector<ConnectedProduct> Get(List list) const { return (factory_.*list)(); }

    // Declared ahead of the factory because members are built in this order and the factory's
    // constructor is given this object.
    Utilities::StringUtilities strings_;
    ConnectedProductFactory factory_{strings_};
};

ZORV_ConnectedProductInfo InfoOf(const ConnectedProduct& product) {
    ZORV_ConnectedProductInfo info{};
    product.GetInfo(info);
    return info;
}

// Returns the first product with this name, or null. The pointer leads into the caller's vector,
// so that vector must stay alive and unchanged while the pointer is in use. The index is written
// only on a match.
const ConnectedProduct* Find(const std::vector<ConnectedProduct>& products, const std::string& name,
                             std::size_t* index = nullptr) {
    for (std::size_t at = 0; at < products.size(); ++at) {
        if (products[at].GetName() == name) {
            if (index != nullptr) {
                *index = at;
            }
            return &products[at];
        }
    }
    return nullptr;
}

TEST_F(ConnectedProductFactoryTest, SampledRowsHoldEveryValueOfTheirTable) {
    // The index is part of the expectation: a product that moves within its list fails here even
    // if its values are right. An empty stage id means that GetStageId must return false.
    struct Row {
        List list;
        std::size_t index;
        const char* name;
        std::uint16_t axis, movement, unit;
        double distance, velocity, acceleration;
        double maxPosition, maxVelocity, maxAcceleration;
        std::optional<std::uint16_t> stageId;
    };
    const auto dcServo = &IConnectedProductFactory::GetDovrickSupportedProducts;
    const auto stepper = &IConnectedProductFactory::GetGantrelSupportedProducts;
    const auto piezo = &IConnectedProductFactory::GetOttrelSupportedProducts;
    const auto benchtop = &IConnectedProductFactory::GetQuorrXSupportedProducts;
    const auto benchtopV4 = &IConnectedProductFactory::GetQuorrXv4SupportedProducts;
    const auto solenoid = &IConnectedProductFactory::GetMirrelSupportedProducts;
    const auto integrated = &IConnectedProductFactory::GetAmbrelSupportedProducts;
    // 409600.0 / 360 is about 1137.78. The ".0" matters, as integer division would give 1137 and
    // miss the exact comparison below.
    const Row rows[] = {
        {dcServo, 0, "GWAQ3", 2, 2, 2, 1638.4, 36650, 95.276, 360, 4, 4, {}},
        {dcServo, 4, "BRESSCQ5", 1, 1, 1, 34554.96, 772981.3692, 263.8443072, 100, 2.4, 5, {}},
        {dcServo, 5, "HYNAQ5", 2, 2, 2, 1919.641857862339, 42941.66, 14.66, 360, 25, 25, {}},
        {dcServo, 7, "Q3KA", 1, 1, 1, 24600, 550292.68, 187.83, 6, 0.5, 0.5, {}},
        {dcServo, 15, "Q7KC", 1, 1, 1, 34554.96, 772981.3692, 263.8443072, 25, 2.3, 5, {}},
        {solenoid, 1, "PYXOA", 0, 0, 0, 0, 0, 0, 0, 0, 0, {}},
        {stepper, 2, "VYA", 2, 2, 2, 409600.0 / 360, 61088, 13, 50, 3600, 300000, {}},
        {stepper, 6, "DUNVB", 1, 1, 1, 2184533.33, 117265749.2, 24111.85, 13, 2, 10, {}},
        {stepper, 10, "GLIMBF", 1, 1, 1, 2008645.63, 107824097.5, 22097.3, 25, 2, 10, {}},
        {stepper, 11, "KOVRA", 1, 1, 1, 409600, 109936640, 22530, 13, 2, 0, {}},
        {integrated, 5, "AMBRELF", 1, 1, 1, 409600, 21987328, 4506, 600, 35, 35, {}},
        {piezo, 0, "THEXIE", 1, 1, 7, 0, 0, 0, 10, 1, 1, {}},
        {piezo, 7, "WOMBC", 2, 2, 7, 0, 0, 0, 50, 1, 1, {}},
        {benchtop, 0, "VELMOA 8mm", 1, 1, 1, 819200, 43974656, 9012, 8, 4, 5, {}},
        {benchtopV4, 0, "VELMOA 8mm", 1, 1, 1, 819200, 43974656, 9012, 8, 4, 5, 73},
        {benchtopV4, 8, "VYRDC", 2, 2, 2, 409600.0 / 360, 61088, 13, 50, 3600, 300000, 117},
        {benchtopV4, 14, "CRENA Y Axis", 3, 1, 1, 409600, 21987328, 4506, 75, 25, 400, 184},
        {benchtop, 30, "Stilvane B Yaw Axis (VELMOF)", 8, 1, 1, 819200, 43974656, 9012, 8, 5, 5, {}},
        {benchtopV4, 30, "Stilvane B Yaw Axis (VELMOF)", 8, 1, 1, 819200, 43974656, 9012, 8, 5, 5, 178},
        {benchtopV4, 34, "GESSIB", 1, 1, 1, 409600, 21987328, 4506, 150, 30, 30, 180},
        {benchtopV4, 35, "FENNIA", 2, 2, 2, 75091, 4030885, 826, 50, 50, 80, {}},
        {benchtopV4, 36, "HOLVENIK", 1, 1, 1, 819200, 43974656, 9012, 50, 12, 10, {}},
        {benchtopV4, 37, "HOLVENIK Hi Res", 1, 1, 1, 819200, 43974656, 9012, 50, 12, 10, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<ConnectedProduct> products = Get(row.list);
        ASSERT_LT(row.index, products.size());
        const ConnectedProduct& product = products[row.index];
        EXPECT_EQ(product.GetName(), row.name);
        const ZORV_ConnectedProductInfo info = InfoOf(product);
        // The unary plus makes a temporary copy. The macro takes its arguments by reference, and a
        // reference cannot be bound to a packed field.
        EXPECT_EQ(+info.axisType, row.axis);
        EXPECT_EQ(+info.movementType, row.movement);
        EXPECT_EQ(+info.unitType, row.unit);
        // Stored constants, so exact; copies, as the packed fields are unaligned.
        EXPECT_EQ(+info.distanceScaleFactor, row.distance);
        EXPECT_EQ(+info.velocityScaleFactor, row.velocity);
        EXPECT_EQ(+info.accelerationScaleFactor, row.acceleration);
        EXPECT_EQ(+info.minPosition, 0.0);
        EXPECT_EQ(+info.maxPosition, row.maxPosition);
        EXPECT_EQ(+info.maxVelocity, row.maxVelocity);
        EXPECT_EQ(+info.maxAcceleration, row.maxAcceleration);
        std::uint16_t stageId = 0;
        // The return value is checked for every row, the number only where the row has one.
        EXPECT_EQ(product.GetStageId(stageId), row.stageId.has_value());
        if (row.stageId) {
            EXPECT_EQ(stageId, *row.stageId);
        }
    }
}

TEST_F(ConnectedProductFactoryTest, EveryListKeepsTheRecordAndNameRules) {
    for (const NamedList& named : Lists) {
        SCOPED_TRACE(named.name);
        const std::vector<ConnectedProduct> products = Get(named.list);
        EXPECT_EQ(products.size(), named.size);
        // Made anew for each list, so a name must be unique within its list but may appear in
        // several, as it does in the two benchtop lists.
        std::set<std::string> names;
        for (const ConnectedProduct& product : products) {
            const std::string name = product.GetName();
            SCOPED_TRACE(name);
            const ZORV_ConnectedProductInfo info = InfoOf(product);
            EXPECT_FALSE(name.empty());
            // The name field holds 80 bytes, so this length always leaves room for a terminator.
            EXPECT_LE(name.size(), 63u);
            // Everything behind the text must be zero; for "VYA" that is byte 3 to byte 79. Stray
            // bytes there would not change GetName, but they would break the comparisons of whole
            // records made in other tests.
            for (std::size_t at = name.size(); at < sizeof(info.name); ++at) {
                ASSERT_EQ(info.name[at], '\0') << "byte " << at;
            }
            // insert reports false in `second` when the name is already there. Find depends on
            // this rule, as it stops at the first match.
            EXPECT_TRUE(names.insert(name).second) << "duplicate name";
            EXPECT_NE(name, ConnectedProduct_Name_UnknownStage);
            EXPECT_EQ(+info.minPosition, 0.0);
            EXPECT_EQ(product.HasSettings(), named.benchtop);
            if (named.benchtop) {
                EXPECT_NE(+info.maxPosition, 0.0);
                // The product of the three factors is nonzero only if none of them is 0, so one
                // check covers them all.
                EXPECT_NE(info.distanceScaleFactor * info.velocityScaleFactor * info.accelerationScaleFactor, 0.0);
            } else {
                // Stage ids may appear in the benchtop lists only. The next test settles which of
                // those two lists has them.
                std::uint16_t stageId = 0;
                EXPECT_FALSE(product.GetStageId(stageId));
            }
            // Without a distance factor the converters are never touched.
            EXPECT_EQ(product.SupportsUnitConversion(), info.distanceScaleFactor != 0.0);
        }
    }
}

TEST_F(ConnectedProductFactoryTest, BenchtopGenerationsDifferOnlyInStageIds) {
    const auto first = factory_.GetQuorrXSupportedProducts();
    const auto fourth = factory_.GetQuorrXv4SupportedProducts();
    // Fatal, because the loop uses one index for both lists.
    ASSERT_EQ(first.size(), fourth.size());
    std::size_t withStageId = 0;
    for (std::size_t at = 0; at < first.size(); ++at) {
        SCOPED_TRACE(first[at].GetName());
        const ZORV_ConnectedProductInfo a = InfoOf(first[at]);
        const ZORV_ConnectedProductInfo b = InfoOf(fourth[at]);
        // Compares the whole record bytewise, including the unused part of the name field, which
        // the rule test requires to be zero.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
        std::string settingsA;
        std::string settingsB;
        EXPECT_TRUE(first[at].GetSettings(settingsA));
        EXPECT_TRUE(fourth[at].GetSettings(settingsB));
        EXPECT_EQ(settingsA, settingsB);
        std::uint16_t stageId = 0;
        EXPECT_FALSE(first[at].GetStageId(stageId));
        withStageId += fourth[at].GetStageId(stageId) ? 1u : 0u;
    }
    // Of the 38 products, three have no stage id: FENNIA, HOLVENIK and HOLVENIK Hi Res, as the
    // sampled rows show. That leaves 35.
    EXPECT_EQ(withStageId, 35u);
}

TEST_F(ConnectedProductFactoryTest, TwoCallsGiveEqualButIndependentLists) {
    for (const NamedList& named : Lists) {
        SCOPED_TRACE(named.name);
        std::vector<ConnectedProduct> first = Get(named.list);
        const std::vector<ConnectedProduct> second = Get(named.list);
        EXPECT_TRUE(first == second);
        // Replaces the first entry and drops the last one. If a list shared its storage with the
        // factory or with another list, the comparison after this would show it.
        first.front() = ConnectedProduct(ZORV_ConnectedProductInfo{});
        first.pop_back();
        EXPECT_TRUE(second == Get(named.list));
    }
}

// The values of the keys that differ between settings blocks, in key order.
struct BlockValues {
    // The table rows fill these fields by position, so their order must match the columns.
    // Swapping two fields of the same type would still compile and would quietly swap two values.
    std::int64_t homeOffsetDistance, homeVelocity, jogAcceleration, jogMaxVelocity, jogStepSize;
    std::int64_t clockwiseMode, clockwiseSoftLimit, counterclockwiseMode, counterclockwiseSoftLimit;
    // Empty means that the key is missing from the text, which is not the same as a stored 0: S1
    // has the key with 0, S2 does not have it.
    std::optional<std::int64_t> stageConnected;
    std::int64_t moveAcceleration, backlashDistance, moveMaxVelocity, presetRelativeDistance, restFactor;
};

struct Block {
    // More than a label: "S2" and "S24" are compared by name further down to pick special cases,
    // so renaming a block changes what is expected of it.
    const char* name;
    // The products that share this block. Each benchtop product must be listed exactly once over
    // all the blocks, or the final count does not add up.
    std::vector<const char*> users;
    BlockValues values;
};

using Member = std::pair<std::string, std::string>;  // name, value as printed

// The settings block as the stored text should read back: every key in its
// place, values in their JSON spelling.
std::vector<Member> ExpectedMembers(const Block& block) {
    const BlockValues& v = block.values;
    auto n = [](std::int64_t value) { return std::to_string(value); };
    // The keys stand in alphabetical order. Plain literals are the same in every block, and the
    // values passed through n() come from the table.
    std::vector<Member> members = {
        {"home.direction", "2"},
        {"home.limitSwitch", "1"},
        {"home.offsetDistance", n(v.homeOffsetDistance)},
        {"home.velocity", n(v.homeVelocity)},
        {"jog.acceleration", n(v.jogAcceleration)},
        {"jog.maxVelocity", n(v.jogMaxVelocity)},
        {"jog.minVelocity", "0"},
        {"jog.mode", "2"},
        {"jog.stepSize", n(v.jogStepSize)},
        {"jog.stopMode", "2"},
        {"limits.clockwiseHardLimitSwitchMode", n(v.clockwiseMode)},
        {"limits.clockwiseSoftLimit", n(v.clockwiseSoftLimit)},
        {"limits.counterclockwiseHardLimitSwitchMode", n(v.counterclockwiseMode)},
        {"limits.counterclockwiseSoftLimit", n(v.counterclockwiseSoftLimit)},
        {"limits.hardLimitSwitchesSwapped", "false"},
        {"limits.softLimitOperatingMode", "1"},
    };
    // The key has its place at the end of the limits group, before the first move key. With it a
    // block has 24 members, as in S1; without it 23, as in S2.
    if (v.stageConnected) {
        members.emplace_back("limits.stageConnected", n(*v.stageConnected));
    }
    const Member acceleration{"move.acceleration", n(v.moveAcceleration)};
    const Member backlash{"move.backlashDistance", n(v.backlashDistance)};
    // S2 stores these two keys the other way round. The lists are compared in order, so it needs a
    // branch of its own.
    if (std::string(block.name) == "S2") {
        members.push_back(backlash);
        members.push_back(acceleration);
    } else {
        members.push_back(acceleration);
        members.push_back(backlash);
    }
    members.insert(members.end(), {
                                      {"move.maxVelocity", n(v.moveMaxVelocity)},
                                      {"move.presetAbsolutePosition", "0"},
                                      {"move.presetRelativeDistance", n(v.presetRelativeDistance)},
                                      {"power.moveFactor", "30"},
                                      {"power.restFactor", n(v.restFactor)},
                                  });
    return members;
}

std::vector<Member> ParseMembers(const std::string& text) {
    Utilities::JsonValue root;
    // Not fatal, because the fatal macros cannot be used in a function that returns a value. After
    // a failed parse the members are still collected and compared with the expected ones.
    EXPECT_EQ(Utilities::JsonReader().Parse(text, root), Utilities::JsonReadStatus::Ok);
    std::vector<Member> members;
    for (const Utilities::JsonMember& member : root.Members()) {
        // Turns each value into the spelling that ExpectedMembers uses, so both sides compare as
        // text. A value that is neither a bool nor an integer becomes a phrase that no expected
        // member holds, and so fails.
        if (const auto flag = member.value.AsBool()) {
            members.emplace_back(member.name, *flag ? "true" : "false");
        } else if (const auto number = member.value.AsInt64()) {
            members.emplace_back(member.name, std::to_string(*number));
        } else {
            members.emplace_back(member.name, "unexpected kind");
        }
    }
    return members;
}

TEST_F(ConnectedProductFactoryTest, SettingsBlocksReadBackAsTheirKeysValuesAndOrder) {
    // Columns: home offset, home velocity, jog acceleration, jog maximum
    // velocity, jog step; clockwise mode and soft limit, counterclockwise mode
    // and soft limit, stage connected; move acceleration, backlash, move
    // maximum velocity, preset relative distance, rest factor.
    const Block blocks[] = {
        {"S1", {"VELMOA 8mm"}, {409600, 43980465, 4506, 43980465, 409600, 3, 2457600, 1, 819200, 0, 36048, 8192, 87960930, 81920, 15}},
        {"S2", {"VELMOB 25mm"}, {204800, 21990233, 2253, 21990233, 40960, 3, 1228800, 3, 409600, std::nullopt, 90121, 4096, 439804651, 40960, 15}},
        {"S3", {"VELMOB Enc OSTVIN 25mm"}, {204800, 21990233, 2253, 21990233, 40960, 3, 1228800, 3, 409600, std::nullopt, 90121, 0, 439804651, 40960, 15}},
        {"S4", {"VELMOC 50mm"}, {40960, 21990233, 2253, 21990233, 204800, 3, 1228800, 3, 409600, std::nullopt, 90121, 4096, 439804651, 40960, 15}},
        {"S5", {"VELMOC Enc OSTVIN 50mm", "OSTVINB"}, {40960, 21990233, 2253, 21990233, 204800, 3, 1228800, 3, 409600, std::nullopt, 90121, 0, 439804651, 40960, 15}},
        {"S6", {"VELMOF"}, {409600, 43980465, 4506, 43980465, 409600, 2, 2457600, 1, 819200, std::nullopt, 36048, 8192, 87960930, 81920, 15}},
        {"S7", {"VELMOG"}, {204800, 21990233, 2253, 21990233, 40960, 2, 1228800, 2, 409600, 0, 90121, 0, 439804651, 40960, 15}},
        {"S8", {"VELMOH"}, {40960, 21990233, 2253, 21990233, 204800, 2, 1228800, 2, 409600, 0, 90121, 4096, 439804651, 40960, 15}},
        {"S9", {"VYRDC"}, {59164, 6108398, 938761, 488671835, 68267, 2, 3413, 2, 1138, 64, 938761, 0, 488671835, 114, 15}},
        {"S10", {"JESKA"}, {225280, 24189280, 4131, 40315467, 37547, 2, 225280, 1, 75093, 128, 20653, 75093, 201577333, 7509, 15}},
        {"S11", {"OSTVIC", "OSTVIND"}, {40960, 21990233, 2253, 21990233, 204800, 2, 1228800, 2, 409600, std::nullopt, 90121, 4096, 439804651, 40960, 15}},
        {"S12", {"CRENA X Axis", "CRENA Y Axis"}, {161260, 173151437, 1774, 17315144, 161260, 2, 645039, 2, 322520, std::nullopt, 354807, 3225, 173151437, 32252, 10}},
        {"S13", {"Stilvane A X Axis (VELMOA)", "Stilvane A Y Axis (VELMOA)", "Stilvane A Z Axis (VELMOA)"}, {2457600, 43980465, 4506, 43980465, 40960, 3, 2457600, 1, 819200, 0, 36048, 8192, 87960930, 81920, 15}},
        {"S14", {"Stilvane A X Axis (VELMOF)", "Stilvane A Y Axis (VELMOF)", "Stilvane A Z Axis (VELMOF)"}, {2457600, 43980465, 4506, 43980465, 40960, 2, 2457600, 1, 819200, std::nullopt, 36048, 8192, 87960930, 81920, 15}},
        {"S15", {"Stilvane B Pitch Axis (VELMORAI)"}, {1638400, 43980465, 4506, 43980465, 409600, 3, 2457600, 1, 819200, 0, 36048, 8192, 43980465, 81920, 15}},
        {"S16", {"Stilvane B Pitch Axis (VELMOF)"}, {1638400, 43980465, 4506, 43980465, 409600, 2, 2457600, 1, 819200, std::nullopt, 36048, 8192, 43980465, 81920, 15}},
        {"S17", {"Stilvane B Roll Axis (VELMORAI)", "Stilvane B Yaw Axis (VELMORAI)"}, {1638400, 43980465, 4506, 43980465, 409600, 3, 2457600, 1, 819200, 0, 36048, 8192, 87960930, 81920, 15}},
        {"S18", {"Stilvane B Roll Axis (VELMOF)", "Stilvane B Yaw Axis (VELMOF)"}, {1638400, 43980465, 4506, 43980465, 409600, 2, 2457600, 1, 819200, std::nullopt, 36048, 8192, 87960930, 81920, 15}},
        {"S19", {"Stilvane B X Axis (VELMORAI)", "Stilvane B Y Axis (VELMORAI)"}, {3003733, 29320310, 3004, 29320310, 273067, 3, 1638400, 1, 546133, 0, 24032, 5461, 58640620, 54613, 15}},
        {"S20", {"Stilvane B X Axis (VELMOF)", "Stilvane B Y Axis (VELMOF)"}, {3003733, 29320310, 3004, 29320310, 273067, 2, 1638400, 1, 546133, std::nullopt, 24032, 5461, 58640620, 54613, 15}},
        {"S21", {"Stilvane B Z Axis (VELMORAI)"}, {2457600, 43980465, 4506, 43980465, 409600, 3, 2457600, 1, 819200, 0, 36048, 8192, 43980465, 81920, 15}},
        {"S22", {"Stilvane B Z Axis (VELMOF)"}, {2457600, 43980465, 4506, 43980465, 409600, 2, 2457600, 1, 819200, std::nullopt, 36048, 8192, 43980465, 81920, 15}},
        {"S23", {"GESSIA", "GESSIB"}, {40960, 21990233, 2253, 21990233, 204800, 2, 1228800, 2, 409600, std::nullopt, 135182, 40960, 659706977, 40960, 15}},
        {"S24", {"FENNIA"}, {45056, 24189280, 4131, 40315467, 37547, 3, 225280, 1, 75093, 128, 20653, 75093, 201577333, 7509, 15}},
        {"S25", {"HOLVENIK", "HOLVENIK Hi Res"}, {40960, 21990233, 2253, 43980465, 204800, 3, 1228800, 3, 409600, std::nullopt, 2253, 0, 21990233, 40960, 15}},
    };
    // Checking this list is enough for both benchtop generations, since another test requires
    // their settings texts to be equal.
    const auto products = factory_.GetQuorrXv4SupportedProducts();
    std::size_t covered = 0;
    for (const Block& block : blocks) {
        SCOPED_TRACE(block.name);
        const std::vector<Member> expected = ExpectedMembers(block);
        for (const char* user : block.users) {
            SCOPED_TRACE(user);
            const ConnectedProduct* product = Find(products, user);
            // Fatal, because the pointer is used right below. It points into `products`, which
            // outlives both loops.
            ASSERT_NE(product, nullptr);
            std::string text;
            ASSERT_TRUE(product->GetSettings(text));
            // Comparing the whole vectors catches a missing, additional or misplaced key as well
            // as a wrong value.
            EXPECT_EQ(ParseMembers(text), expected);
            // Only one stored block trails blanks; readers skip them.
            const bool trailing = std::string(block.name) == "S24";
            // Together the two checks fix how each text ends: S24's with the brace, a line break
            // and eight blanks, the others' with the brace itself.
            EXPECT_EQ(text.ends_with("}\n        "), trailing);
            EXPECT_EQ(text.ends_with("}"), !trailing);
            ++covered;
        }
    }
    // The blocks name 38 users, one for each product. As names are unique within a list, equal
    // totals mean that no product is left without an expected block.
    EXPECT_EQ(covered, products.size());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
