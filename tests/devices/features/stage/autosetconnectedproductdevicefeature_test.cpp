/*
 * Checks how a controller finds out by itself what is attached to it. The stage features take an
 * identifier or model name from the cached hardware record and hand the resulting name to the
 * preset feature; the generic one hands on a record made by a builder. The piezo and beam-tracking
 * features read ranges from the device and use them to set up a unit converter, with both sides
 * writing to one journal so that the order of calls can be compared. Initialize has to come before
 * AutoSetConnectedProduct in each of them, otherwise the result is NotInitialized.
 */
#include "devices/features/stage/autosetconnectedproductdevicefeature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#include "devices/features/stage/dcautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/integratedproductautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/orbisenseautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/piezoautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/prewenpiezoautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/stepperautosetconnectedproductdevicefeature.h"
#include "support/fakepiezofeatures.h"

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
        // Identification may not block on the device, so a call that asks for any wait fails the
        // test.
        EXPECT_EQ(wait.count(), 0);
        if (!cached_) {
            return ResultCode::DataNotLoaded;
        }
        *out = info_;
        return ResultCode::Success;
    }
    // Writes two neighbouring bytes at a raw offset into the record, low byte first, and marks the
    // record as loaded. The other bytes stay 0, so a feature reading from another place would not
    // find the identifier.
    void SetBytes(std::size_t offset, std::uint8_t low, std::uint8_t high) {
        auto* bytes = reinterpret_cast<unsigned char*>(&info_);
        bytes[offset] = low;
        bytes[offset + 1] = high;
        cached_ = true;
    }
    void SetText(std::size_t offset, const std::string& text) {
        // Copies exactly size() bytes, embedded NULs included, and adds no terminator. The caller
        // must keep offset plus length inside the record.
        std::memcpy(reinterpret_cast<unsigned char*>(&info_) + offset, text.data(), text.size());
        cached_ = true;
    }
    // The array parameter accepts only literals of eight characters plus the terminating NUL, and
    // a full model fills its field without any terminator. The hardware type is set to 0x4141, two
    // letters A, so a read past the field would show up in the name.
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

// Gives each case its own record, preset and feature. The mock is destroyed at the end of each
// pass, which is when gMock verifies the expected call, so a missing call is tied to its case. A
// null name demands that the preset is not called at all and that the result is
// ConnectedProductNotSupported.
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
    // The identifier is 16 bits wide with the low byte first. The last case shows that the high
    // byte counts: 05 00 is a known stage, but 05 01 is 0x0105 and has no entry. Identifier 1 does
    // have an entry, named Unknown, and that name is passed to the preset like the others.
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
    // The lookup succeeds here and it is the preset that refuses the name. The feature must return
    // that refusal instead of reporting success for having found an entry.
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
    // The NUL after AMB ends the name, so the four X that fill the rest of the field are left out.
    shortModel.SetModel("AMB\0XXXX");
    EXPECT_CALL(preset, SetConnectedProduct(std::string("AMB"))).WillOnce(Return(ResultCode::Success));
    // The same feature is initialized a second time and must now use the new record, not the one
    // from its first set-up.
    EXPECT_EQ(feature.Initialize(&preset, &shortModel).AutoSetConnectedProduct(), ResultCode::Success);
}

TEST(StageIdentificationTest, RefusesBeforeInitializeAndWithoutHardwareInformation) {
    MockPreset preset;
    EXPECT_CALL(preset, SetConnectedProduct(_)).Times(0);
    CachedHardwareInfo none;
    DcAutoSetConnectedProductDeviceFeature dc;
    StepperAutoSetConnectedProductDeviceFeature stepper;
    IntegratedProductAutoSetConnectedProductDeviceFeature integrated;
    // The three features share a base class, so one loop checks the two refusals in order:
    // NotInitialized before Initialize, then DataNotLoaded when the record has not been read. The
    // preset may be called in neither case.
    for (PresetAutoSetConnectedProductDeviceFeature* feature :
         {static_cast<PresetAutoSetConnectedProductDeviceFeature*>(&dc), static_cast<PresetAutoSetConnectedProductDeviceFeature*>(&stepper),
          static_cast<PresetAutoSetConnectedProductDeviceFeature*>(&integrated)}) {
        EXPECT_EQ(feature->AutoSetConnectedProduct(), ResultCode::NotInitialized);
        EXPECT_EQ(feature->Initialize(&preset, &none).AutoSetConnectedProduct(), ResultCode::DataNotLoaded);
    }
    // The generic feature takes a connected product and a builder instead of a preset, so it can't
    // join the loop above.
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
        // The builder must be given a blank record. The copy below also relies on this: strncpy is
        // limited to one byte less than the field, so the last byte keeps the caller's 0 and ends
        // the name.
        EXPECT_EQ(+info.name[0], '\0');
        std::strncpy(info.name, name_, sizeof(info.name) - 1);
        info.distanceScaleFactor = 409600.0;
        // The name and scale are written even when the scripted result is a failure, which lets
        // the test tell a missing name from a failed build.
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
    // The name is judged before the build result: an empty name gives ConnectedProductNotSet even
    // when the builder reported DataNotLoaded. With a name present, the builder's error is
    // returned as it is. Only a named record from a successful build reaches the product.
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

// Piezo and beam-tracking controllers: reads, then converter set-ups, in one
// journal.
class PiezoSetUpTest : public testing::Test {
protected:
    PiezoSetUpTest() {
        // The voltage limit is provided in two ways, as 1500 here for the plain piezo feature and
        // as a hardware voltage mode of 150 for the compact one, which multiplies it by 10. Both
        // therefore end in the same maximum range of 1500.
        reads_.maxOutputVoltage.voltageRange = 1500;
        reads_.maxTravel = 200;
        reads_.ioSettings.hardwareVoltageMode = 150;
        reads_.circle.frequency = 80;
        // The explicit length of 11 keeps the NUL and the X after it in the string. The X must not
        // appear in the product name, as the NUL ends it.
        info_.SetText(66, std::string("PRW-STAGE\0X", 11));
        // Keeps the record for later inspection and adds the call to the journal, so that its
        // place among the reads and converter calls can be checked.
        ON_CALL(product_, SetConnectedProductInfo(_)).WillByDefault([this](const ZORV_ConnectedProductInfo& info) {
            named_ = info;
            journal_->Add("SetConnectedProductInfo");
            return ResultCode::Success;
        });
    }

    ResultCode Prewen() {
        // The feature is local to the call, so each call starts from a newly initialized one. The
        // reads_ object is passed twice because it stands in for two of the features that
        // Initialize takes.
        PrewenPiezoAutoSetConnectedProductDeviceFeature feature;
        return feature.Initialize(&product_, &reads_, &reads_, &info_, &converter_).AutoSetConnectedProduct();
    }

    // Declared before reads_ and converter_, which take it in their initializers. Sharing one
    // journal is what makes the order between reads and set-ups visible.
    std::shared_ptr<Testing::ActivityJournal> journal_ = std::make_shared<Testing::ActivityJournal>();
    Testing::FakePiezoReads reads_{journal_};
    Testing::RecordingPiezoUnitConverter converter_{journal_};
    CachedHardwareInfo info_;
    ::testing::NiceMock<MockConnectedProduct> product_;
    ZORV_ConnectedProductInfo named_{};
};

TEST_F(PiezoSetUpTest, PiezoChannelSetsTheRangesItReads) {
    PiezoAutoSetConnectedProductDeviceFeature feature;
    EXPECT_EQ(feature.Initialize(&reads_, &reads_, &converter_).AutoSetConnectedProduct(), ResultCode::Success);
    // Both reads must come before the converter is touched, since its single call needs the two
    // values together.
    EXPECT_THAT(journal_->Entries(), ::testing::ElementsAre("GetMaxOutputVoltageParams 2500", "GetMaxTravel 2500",
                                                            "InitializeMaximumRanges 1500 200"));
}

TEST_F(PiezoSetUpTest, BeamTrackingSetsUpFromTheCircleFrequency) {
    OrbisenseAutoSetConnectedProductDeviceFeature feature;
    EXPECT_EQ(feature.Initialize(&reads_, &converter_).AutoSetConnectedProduct(), ResultCode::Success);
    EXPECT_THAT(journal_->Entries(), ::testing::ElementsAre("GetOrbisenseCircleParams 2500", "Initialize 80"));
}

TEST_F(PiezoSetUpTest, CompactPiezoNamesTheProductThenSetsUpEveryScale) {
    EXPECT_EQ(Prewen(), ResultCode::Success);
    // Both reads finish before anything is set, so a failed read leaves the product and the
    // converter as they were. The product is then named ahead of the scales, and the 1500 is the
    // voltage mode of 150 times 10.
    EXPECT_THAT(journal_->Entries(),
                ::testing::ElementsAre("GetIoSettingsParams 2500", "GetMaxTravel 2500", "SetConnectedProductInfo",
                                       "InitializeMaximumRanges 1500 200", "InitializeForce 6550 65.5",
                                       "InitializeRescaledVoltage 32767 10", "InitializeRescaledDistance 65535 6553.5",
                                       "InitializeNormalizedStrainGauge 32767 100"));
    EXPECT_STREQ(named_.name, "PRW-STAGE");
    // Builds the expected record from zeros and the name alone. Comparing all the bytes then
    // catches a value left in any other field without listing the fields.
    ZORV_ConnectedProductInfo zeros{};
    std::memcpy(zeros.name, named_.name, sizeof(zeros.name));
    EXPECT_EQ(std::memcmp(&zeros, &named_, sizeof(zeros)), 0) << "everything but the name is 0";
}

TEST_F(PiezoSetUpTest, CompactPiezoNameEndsWithTheDeviceDependentField) {
    // No NUL from byte 66 to the record's last byte (83): the name is the
    // field's 12 characters, not the hardware version after them.
    info_.SetText(66, std::string(18, 'N'));
    EXPECT_EQ(Prewen(), ResultCode::Success);
    EXPECT_EQ(std::string(named_.name), std::string(12, 'N'));
}

TEST_F(PiezoSetUpTest, CompactPiezoVoltageLimitIsTruncatedToSixteenBits) {
    // The limit is the mode times 10, kept in 16 bits: 7000 gives 70000, and 70000 minus 65536 is
    // the 4464 expected below.
    reads_.ioSettings.hardwareVoltageMode = 7000;  // 70000 tenths
    EXPECT_EQ(Prewen(), ResultCode::Success);
    EXPECT_EQ(journal_->Count("InitializeMaximumRanges 4464 200"), 1U);
}

TEST_F(PiezoSetUpTest, EachFailureEndsTheStepWhereItHappens) {
    struct Case {
        const char* failing;
        ResultCode result;
        std::size_t calls;  // journal entries up to and including the failing one
    };
    // The counts follow from the full sequence of eight entries in
    // CompactPiezoNamesTheProductThenSetsUpEveryScale. InitializeMaximumRanges is the fourth
    // because naming the product is the third, and the strain gauge is the last. A failure after
    // the third step therefore comes when the product is already named.
    for (const Case& c : {Case{"GetIoSettingsParams", ResultCode::Timeout, 1},
                          Case{"GetMaxTravel", ResultCode::DataNotLoaded, 2},
                          Case{"InitializeMaximumRanges", ResultCode::InvalidArgument, 4},
                          Case{"InitializeRescaledDistance", ResultCode::Fail, 7},
                          Case{"InitializeNormalizedStrainGauge", ResultCode::Fail, 8}}) {
        SCOPED_TRACE(c.failing);
        journal_->Clear();
        // New fakes for each case keep an earlier scripted failure from carrying over. They write
        // to the fixture's journal, which was cleared just before.
        Testing::FakePiezoReads reads{journal_};
        Testing::RecordingPiezoUnitConverter converter{journal_};
        // The failing name is given to both fakes, so the table need not say whether a step is a
        // read or a converter call.
        reads.Fail(c.failing, c.result);
        converter.Fail(c.failing, c.result);
        PrewenPiezoAutoSetConnectedProductDeviceFeature feature;
        feature.Initialize(&product_, &reads, &reads, &info_, &converter);
        EXPECT_EQ(feature.AutoSetConnectedProduct(), c.result);
        EXPECT_EQ(journal_->Entries().size(), c.calls);
        // Entries carry their arguments after the name, so only the start is compared: rfind with
        // position 0 matches nowhere but at the beginning.
        EXPECT_EQ(journal_->Entries().back().rfind(c.failing, 0), 0U);
    }

    journal_->Clear();
    // Without hardware information there is no name to use, so the step ends in DataNotLoaded and
    // the product must not be set.
    CachedHardwareInfo none;
    PrewenPiezoAutoSetConnectedProductDeviceFeature withoutInfo;
    withoutInfo.Initialize(&product_, &reads_, &reads_, &none, &converter_);
    EXPECT_EQ(withoutInfo.AutoSetConnectedProduct(), ResultCode::DataNotLoaded);
    EXPECT_EQ(journal_->Count("SetConnectedProductInfo"), 0U);

    reads_.Fail("GetMaxOutputVoltageParams", ResultCode::Timeout);
    PiezoAutoSetConnectedProductDeviceFeature piezo;
    EXPECT_EQ(piezo.Initialize(&reads_, &reads_, &converter_).AutoSetConnectedProduct(), ResultCode::Timeout);
    reads_.Fail("GetOrbisenseCircleParams", ResultCode::NotInitialized);
    OrbisenseAutoSetConnectedProductDeviceFeature tracking;
    EXPECT_EQ(tracking.Initialize(&reads_, &converter_).AutoSetConnectedProduct(), ResultCode::NotInitialized);
    // Neither converter call may appear after a failed read. The sum covers everything since the
    // last Clear, the compact piezo run without hardware information included.
    EXPECT_EQ(journal_->Count("InitializeMaximumRanges 1500 200") + journal_->Count("Initialize 80"), 0U);
}

TEST_F(PiezoSetUpTest, RefuseBeforeInitialize) {
    PiezoAutoSetConnectedProductDeviceFeature piezo;
    PrewenPiezoAutoSetConnectedProductDeviceFeature prewen;
    OrbisenseAutoSetConnectedProductDeviceFeature tracking;
    EXPECT_EQ(piezo.AutoSetConnectedProduct(), ResultCode::NotInitialized);
    EXPECT_EQ(prewen.AutoSetConnectedProduct(), ResultCode::NotInitialized);
    EXPECT_EQ(tracking.AutoSetConnectedProduct(), ResultCode::NotInitialized);
    // The refusal has to come before any work: the empty journal shows that nothing was read and
    // no converter was set up.
    EXPECT_THAT(journal_->Entries(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
