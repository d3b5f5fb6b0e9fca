/*
 * Checks ConnectedProduct as a value that carries a ZORV_ConnectedProductInfo record, optional
 * settings text and an optional stage id. MakeInfo builds the records, and PartsOf reads the
 * optional parts back through getters that return false when a part is absent, so presence is
 * compared as well as content. The last test hands a product a recording converter to see when the
 * factors are passed on and how the converter's result comes back.
 */
#include "devices/connectedproducts/connectedproduct.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/connectedproductinfo.h"
#include "support/recordingmotorunitconverter.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {
namespace {

using Converters::ConverterUnit;

// A rotation stage record: unit type 2 (degrees).
ZORV_ConnectedProductInfo MakeInfo(const char* name, double distance, double velocity, double acceleration) {
    ZORV_ConnectedProductInfo info = Testing::MakeConnectedProductInfo(name, distance, velocity, acceleration, 360);
    info.axisType = ZORV_ConnectedProductAxisType_Rotary;
    info.movementType = ZORV_ConnectedProductMovementType_Rotary;
    info.unitType = 2;
    return info;
}

// An empty optional stands for a getter that returned false, which keeps an absent stage id apart
// from a stage id of 0.
struct Parts {
    std::optional<std::string> settings;
    std::optional<std::uint16_t> stageId;
};

Parts PartsOf(const ConnectedProduct& product) {
    Parts parts;
    // A marker value, like 0xBEEF below: a getter that returns false must leave its argument as it
    // was.
    std::string settings = "untouched";
    if (product.GetSettings(settings)) {
        parts.settings = settings;
    } else {
        EXPECT_EQ(settings, "untouched");
    }
    std::uint16_t stageId = 0xBEEF;
    if (product.GetStageId(stageId)) {
        parts.stageId = stageId;
    } else {
        EXPECT_EQ(stageId, 0xBEEF);
    }
    return parts;
}

TEST(ConnectedProductTest, CopiesKeepTheRecordTheSettingsAndAnAbsentOrZeroStageId) {
    const ZORV_ConnectedProductInfo info = MakeInfo("VYRDC", 409600.0 / 360.0, 61088, 13);
    const ZORV_ConnectedProductInfo other = MakeInfo("OTHER", 1, 2, 3);
    // The third row has a stage id of 0, which still counts as present, unlike the empty text in
    // the last row.
    const std::vector<std::pair<ConnectedProduct, Parts>> cases = {
        {ConnectedProduct(info), {std::nullopt, std::nullopt}},
        {ConnectedProduct(info, std::string(R"({"a": 1})")), {R"({"a": 1})", std::nullopt}},
        {ConnectedProduct(info, std::string(R"({"b": 2})"), 0), {R"({"b": 2})", 0}},
        {ConnectedProduct(info, std::uint16_t{178}), {std::nullopt, 178}},
        // An empty text counts as no settings.
        {ConnectedProduct(info, std::string(), 73), {std::nullopt, 73}},
    };
    for (const auto& [product, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "settings " << expected.settings.value_or("none") << ", stage id "
                                        << (expected.stageId ? std::to_string(*expected.stageId) : "none"));
        // The target starts with another record, settings and a stage id, so the assignment also
        // has to clear the parts that the source lacks.
        ConnectedProduct assigned(other, std::string("x"), 1);
        assigned = product;
        for (const ConnectedProduct& copy : {ConnectedProduct(product), assigned}) {
            ZORV_ConnectedProductInfo read{};
            copy.GetInfo(read);
            // Compares every byte, so the rest of the name array behind the text has to be copied
            // too.
            EXPECT_EQ(std::memcmp(&read, &info, sizeof(info)), 0);
            EXPECT_EQ(copy.HasSettings(), expected.settings.has_value());
            const Parts parts = PartsOf(copy);
            EXPECT_EQ(parts.settings, expected.settings);
            EXPECT_EQ(parts.stageId, expected.stageId);
            EXPECT_TRUE(copy == product);
        }
    }
}

TEST(ConnectedProductTest, ANameFillingTheFieldIsReadToItsEndAndNoFurther) {
    ZORV_ConnectedProductInfo info = MakeInfo("", 1, 1, 1);
    // Leaves no terminator in the field, so only its size of 80 can end the name. A read that ran
    // on would pick up the two "A" bytes set next.
    std::memset(info.name, 'N', sizeof(info.name));
    info.axisType = 0x4141;  // "AA" right behind the name
    EXPECT_EQ(ConnectedProduct(info).GetName(), std::string(80, 'N'));

    EXPECT_EQ(ConnectedProduct(MakeInfo("HYNAQ5", 1, 1, 1)).GetName(), "HYNAQ5");
}

TEST(ConnectedProductTest, SetUnitConvertersHandsOverTheUnitAndFactorsOnlyWhenThereIsADistanceFactor) {
    struct Case {
        double distance, velocity, acceleration;
        ResultCode converterResult;
        bool called;
        ResultCode expected;
    };
    const Case cases[] = {
        // No distance factor: no conversion, whatever the other factors say.
        {0, 61088, 13, ResultCode::Fail, false, ResultCode::Success},
        {1137.5, 61088, 13, ResultCode::Success, true, ResultCode::Success},
        // The converter's refusal comes back unchanged.
        {1137.5, 0, 13, ResultCode::InvalidArgument, true, ResultCode::InvalidArgument},
        {1137.5, 61088, 13, ResultCode::Fail, true, ResultCode::Fail},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.distance << " " << test.converterResult);
        Testing::RecordingMotorUnitConverter converter;
        // The first row sets Fail here and yet expects Success, which holds only if the converter
        // is not asked at all.
        converter.SetResult(test.converterResult);
        const ConnectedProduct product(MakeInfo("VYA", test.distance, test.velocity, test.acceleration));

        // The same condition decides both: without a distance factor the product reports no
        // support and makes no call.
        EXPECT_EQ(product.SupportsUnitConversion(), test.called);
        EXPECT_EQ(product.SetUnitConverters(&converter), test.expected);

        const auto calls = converter.Calls();
        ASSERT_EQ(calls.size(), test.called ? 1u : 0u);
        if (test.called) {
            // MakeInfo's unit type 2 has to arrive as Degrees; the three factors go through
            // unchanged, so they are compared exactly.
            EXPECT_EQ(calls[0].unit, ConverterUnit::Degrees);
            EXPECT_EQ(calls[0].distanceFactor, test.distance);
            EXPECT_EQ(calls[0].velocityFactor, test.velocity);
            EXPECT_EQ(calls[0].accelerationFactor, test.acceleration);
        }
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
