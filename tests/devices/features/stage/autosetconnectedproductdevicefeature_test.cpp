#include "devices/features/stage/autosetconnectedproductdevicefeature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#include "devices/features/stage/dcautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/integratedproductautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/stepperautosetconnectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using ::testing::_;
using ::testing::Return;

class MockPreset : public IPresetConnectedProductDeviceFeature {
public:
    MOCK_METHOD(ResultCode, FindSupportedProduct, (const std::string& name, bool& found), (override));
    MOCK_METHOD(ResultCode, GetSupportedProducts, (std::string & names), (override));
    MOCK_METHOD(ResultCode, SetConnectedProduct, (const std::string& name), (override));
};

// Answers with a copy of its record, or 22 before one is given.
class CachedHardwareInfo : public IHardwareInfoDeviceFeature {
public:
    ResultCode GetFirmwareVersion(FirmwareVersion* /*out*/) override { return ResultCode::FunctionNotSupported; }
    ResultCode GetHardwareInfo(ZORV_HardwareInfo* out, std::chrono::milliseconds wait) override {
        EXPECT_EQ(wait.count(), 0);
        if (!cached_) {
            return ResultCode::DataNotLoaded;
        }
        *out = info_;
        return ResultCode::Success;
    }
    void SetBytes(std::size_t offset, std::uint8_t low, std::uint8_t high) {
        auto* bytes = reinterpret_cast<unsigned char*>(&info_);
        bytes[offset] = low;
        bytes[offset + 1] = high;
        cached_ = true;
    }
    void SetModel(const char (&model)[9]) {
        std::memcpy(info_.partNumber, model, sizeof(info_.partNumber));
        info_.hardwareType = 0x4141;  // letters right after the model must not join it
        cached_ = true;
    }

private:
    ZORV_HardwareInfo info_{};
    bool cached_ = false;
};

struct StageIdCase {
    std::size_t offset;
    std::uint8_t low;
    std::uint8_t high;
    const char* name;  // null: no entry
};

template <typename Feature>
void ExpectStageIds(std::initializer_list<StageIdCase> cases) {
    for (const StageIdCase& c : cases) {
        CachedHardwareInfo info;
        info.SetBytes(c.offset, c.low, c.high);
        MockPreset preset;
        Feature feature;
        feature.Initialize(&preset, &info);
        if (c.name != nullptr) {
            EXPECT_CALL(preset, SetConnectedProduct(std::string(c.name))).WillOnce(Return(ResultCode::Success));
            EXPECT_EQ(feature.AutoSetConnectedProduct(), ResultCode::Success) << c.name;
        } else {
            EXPECT_CALL(preset, SetConnectedProduct(_)).Times(0);
            EXPECT_EQ(feature.AutoSetConnectedProduct(), ResultCode::ConnectedProductNotSupported) << int(c.low);
        }
    }
}

TEST(StageIdentificationTest, DcServoReadsRecordBytes76And77) {
    ExpectStageIds<DcAutoSetConnectedProductDeviceFeature>(
        {{76, 0x05, 0x00, "GWAQ3"}, {76, 0x18, 0x00, "BRESSCQ5"}, {76, 0x01, 0x00, "Unknown"},
         {76, 0x0E, 0x00, nullptr}, {76, 0x05, 0x01, nullptr}});
}

TEST(StageIdentificationTest, StepperReadsRecordBytes80And81) {
    ExpectStageIds<StepperAutoSetConnectedProductDeviceFeature>(
        {{80, 0xB0, 0x00, "VELMOG"}, {80, 0x30, 0x00, "GLIMBD"}, {80, 0x01, 0x00, nullptr}});
}

TEST(StageIdentificationTest, PassesThePresetAnswerOn) {
    CachedHardwareInfo info;
    info.SetBytes(76, 0x01, 0x00);
    MockPreset preset;
    EXPECT_CALL(preset, SetConnectedProduct(std::string("Unknown")))
        .WillOnce(Return(ResultCode::ConnectedProductNotSupported));
    DcAutoSetConnectedProductDeviceFeature feature;
    EXPECT_EQ(feature.Initialize(&preset, &info).AutoSetConnectedProduct(), ResultCode::ConnectedProductNotSupported);
}

TEST(StageIdentificationTest, IntegratedStageIsNamedByItsModelOfAtMostEightCharacters) {
    CachedHardwareInfo info;
    info.SetModel("AMBRLX12");
    MockPreset preset;
    EXPECT_CALL(preset, SetConnectedProduct(std::string("AMBRLX12"))).WillOnce(Return(ResultCode::Success));
    IntegratedProductAutoSetConnectedProductDeviceFeature feature;
    EXPECT_EQ(feature.Initialize(&preset, &info).AutoSetConnectedProduct(), ResultCode::Success);

    CachedHardwareInfo shortModel;
    shortModel.SetModel("AMB\0XXXX");
    EXPECT_CALL(preset, SetConnectedProduct(std::string("AMB"))).WillOnce(Return(ResultCode::Success));
    EXPECT_EQ(feature.Initialize(&preset, &shortModel).AutoSetConnectedProduct(), ResultCode::Success);
}

TEST(StageIdentificationTest, RefusesBeforeInitializeAndWithoutHardwareInformation) {
    MockPreset preset;
    EXPECT_CALL(preset, SetConnectedProduct(_)).Times(0);
    CachedHardwareInfo none;
    DcAutoSetConnectedProductDeviceFeature dc;
    StepperAutoSetConnectedProductDeviceFeature stepper;
    IntegratedProductAutoSetConnectedProductDeviceFeature integrated;
    for (PresetAutoSetConnectedProductDeviceFeature* feature :
         {static_cast<PresetAutoSetConnectedProductDeviceFeature*>(&dc), static_cast<PresetAutoSetConnectedProductDeviceFeature*>(&stepper),
          static_cast<PresetAutoSetConnectedProductDeviceFeature*>(&integrated)}) {
        EXPECT_EQ(feature->AutoSetConnectedProduct(), ResultCode::NotInitialized);
        EXPECT_EQ(feature->Initialize(&preset, &none).AutoSetConnectedProduct(), ResultCode::DataNotLoaded);
    }
    AutoSetConnectedProductDeviceFeature generic;
    EXPECT_EQ(generic.AutoSetConnectedProduct(), ResultCode::NotInitialized);
}

class MockConnectedProduct : public IConnectedProductDeviceFeature {
public:
    MOCK_METHOD(bool, IsConnectedProductSet, (), (override));
    MOCK_METHOD(ResultCode, GetConnectedProductInfo, (ZORV_ConnectedProductInfo & info), (override));
    MOCK_METHOD(ResultCode, GetConnectedProductName, (std::string & name), (override));
    MOCK_METHOD(ResultCode, GetConnectedProductSettings, (std::string & settings), (override));
    MOCK_METHOD(bool, HasSettings, (), (override));
    MOCK_METHOD(ResultCode, SetConnectedProduct, (const ConnectedProducts::ConnectedProduct& product), (override));
    MOCK_METHOD(ResultCode, SetConnectedProductInfo, (const ZORV_ConnectedProductInfo& info), (override));
};

class ScriptedBuilder : public IConnectedProductBuilder {
public:
    ScriptedBuilder(const char* name, ResultCode result) : name_(name), result_(result) {}
    ResultCode BuildConnectedProductInfo(ZORV_ConnectedProductInfo& info) override {
        EXPECT_EQ(info.name[0], '\0');
        std::strncpy(info.name, name_, sizeof(info.name) - 1);
        info.distanceScaleFactor = 409600.0;
        return result_;
    }

private:
    const char* name_;
    ResultCode result_;
};

TEST(StageIdentificationTest, GenericHandsTheBuiltRecordOnAndNeedsAName) {
    struct Case {
        const char* name;
        ResultCode built;
        ResultCode expected;
        bool handedOn;
    };
    for (const Case& c : {Case{"DUNVA", ResultCode::Success, ResultCode::Success, true},
                          Case{"DUNVA", ResultCode::InvalidArgument, ResultCode::InvalidArgument, false},
                          Case{"", ResultCode::Success, ResultCode::ConnectedProductNotSet, false},
                          Case{"", ResultCode::DataNotLoaded, ResultCode::ConnectedProductNotSet, false}}) {
        MockConnectedProduct product;
        ScriptedBuilder builder(c.name, c.built);
        if (c.handedOn) {
            EXPECT_CALL(product, SetConnectedProductInfo(_))
                .WillOnce([](const ZORV_ConnectedProductInfo& info) {
                    EXPECT_STREQ(info.name, "DUNVA");
                    EXPECT_EQ(+info.distanceScaleFactor, 409600.0);
                    return ResultCode::Success;
                });
        } else {
            EXPECT_CALL(product, SetConnectedProductInfo(_)).Times(0);
        }
        AutoSetConnectedProductDeviceFeature feature;
        EXPECT_EQ(feature.Initialize(&product, &builder).AutoSetConnectedProduct(), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
