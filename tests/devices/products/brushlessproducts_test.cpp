// Behaviour only the two compact brushless controllers have: stage
// identification from the controller's stage-axis record, read-only limit
// switches, their rich-response codes, the older one's two current-loop
// sets, S-curve profile and enable settle delay. What every product shows is
// its row in producttable_test.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "devices/featurelookup.h"
#include "devices/features/drive/icurrentloopparamsdevicefeature.h"
#include "devices/features/drive/iprofilemodeparamsdevicefeature.h"
#include "devices/products/feltra.h"
#include "devices/products/rindea.h"
#include "devices/qeldevicefactory.h"
#include "support/hexbytes.h"
#include "support/scriptedbrushlessrack.h"
#include "support/scripteddevicebed.h"
#include "support/scriptedproduct.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::Hex;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Automatic polling is left off. Several tests compare the journal's length before and after a
// call, and packets sent by a timer would upset that count.
constexpr ZORV_OperatingMode BrushlessModes = ZORV_OperatingMode_SendEndOfMoveMessages;

// A product of the pair: how the factory is asked for it and its scripted
// controller.
struct BrushlessKind {
    const char* name;
    ZORV_DeviceType deviceType;
    const char* serial;
    std::uint8_t address;
    // A function instead of a finished table, because each bed builds its table around the
    // stage-axis record its test supplies.
    Testing::ScriptedProductTable (*table)(const Bytes& stageAxis);
};

// These objects live for the whole program. RichResponseCase keeps pointers to them, so they must
// not become locals or temporaries.
const BrushlessKind Newer{"FeltrA", 7, "28000001", 0x50, &Testing::FeltrATable};
const BrushlessKind Older{"RindeA", 12, "67000001", 0x21, &Testing::RindeATable};
// The benchtop brushless rack's first bay.
Testing::ScriptedProductTable BrushlessRackBayOneTable(const Bytes& stageAxis) {
    // Fixes the bay number at 1, so that the function has the one-argument signature
    // BrushlessKind::table expects.
    return Testing::BrushlessRackBayTable(1, stageAxis);
}
const BrushlessKind BrushlessRackBay{"WendrXLogicalChannel", 1, "104000001", 0x21, &BrushlessRackBayOneTable};

void PrintTo(const BrushlessKind& kind, std::ostream* out) { *out << kind.name; }

// A device of `kind` from the library's factory, on its scripted controller
// at its address of the simulated stream.
class BrushlessBed {
public:
    // Leaving out `stageAxis` passes an empty record to the table function. The table is kept as a
    // member because Open() later takes the hardware record from it.
    explicit BrushlessBed(const BrushlessKind& kind, const Bytes& stageAxis = {})
        : kind_(kind), bed_(false), controller_(bed_.stream, kind.address) {
        table_ = kind.table(stageAxis);
        Testing::ScriptProduct(controller_, table_);
    }

    // Created and, unless `connect` is false, connected with end-of-move
    // messages on; `connected` gets the connect's answer.
    std::shared_ptr<IQelDevice> Open(ResultCode* connected = nullptr) {
        auto info = std::make_shared<ZORV_DeviceInfo>();
        info->deviceType = kind_.deviceType;
        std::snprintf(info->device, sizeof(info->device), "%s", kind_.serial);
        ResultCode result = ResultCode::Fail;
        // The device is created with no modes set; the real ones follow in SetOperatingModes, so
        // that the connect's answer can be told apart from the creation's.
        auto device = factory_.Create(info, std::byte{kind_.address}, bed_.stream, bed_.stream, 0,
                                      Testing::HardwareInfoRecord(table_.hardware), result);
        EXPECT_EQ(result, ResultCode::Success);
        if (device) {
            const ResultCode connect = device->SetOperatingModes(BrushlessModes);
            // The connect's answer is not checked here but handed to a caller that asks for it, so
            // each test decides what it expects.
            if (connected != nullptr) {
                *connected = connect;
            }
        }
        return device;
    }

    template <typename Feature>
    static Feature* Find(IQelDevice& device) {
        Feature* feature = nullptr;
        EXPECT_EQ(FindFeature<Feature>(device, feature), ResultCode::Success);
        return feature;
    }

    // The item's value: booleans as 0 or 1, item 56 as its integer.
    static std::int64_t Item(IQelDevice& device, ZORV_StatusItemId id) {
        ZORV_StatusItem record{};
        EXPECT_EQ(Find<Features::IStatusItemsDeviceFeature>(device)->GetStatusItem(id, record), ResultCode::Success);
        // Item 56 carries the response code itself, so it is read as an integer; the other items
        // these tests read are flags.
        return id == ZORV_StatusItemId_UnrecognisedError ? record.value.integerValue
                                                          : static_cast<std::int64_t>(record.value.booleanValue);
    }

    // A rich response (0x0081) of channel 1 carrying `code`.
    void Respond(std::uint16_t code) const {
        // Byte 5 is the sender's address and is filled in for the kind under test. The code
        // follows low byte first: 34000 is 0x84D0 and goes out as D0 84. The resize then pads the
        // response with zeros to its full size.
        Bytes packet = Hex("81 00 44 00 81 00 01 00");
        packet[5] = std::byte{kind_.address};
        packet.push_back(std::byte(code & 0xFF));
        packet.push_back(std::byte(code >> 8));
        packet.resize(6 + sizeof(ZORV_RichResponse));
        bed_.stream->WriteSimulatorResponseBytes(packet.data(), static_cast<unsigned>(packet.size()));
    }

    std::vector<std::string> Written() const { return bed_.journal->Written(); }
    Testing::ScriptedController& Controller() { return controller_; }

private:
    // The order of the members matters: the controller is built on the bed's stream and the
    // factory on its log, so both must come after the bed.
    const BrushlessKind kind_;
    Testing::ScriptedDeviceBed bed_;
    Testing::ScriptedController controller_;
    Testing::ScriptedProductTable table_;
    QelDeviceFactory factory_{bed_.log, nullptr};
};

// The fixture is empty because the stage-axis record has to be known when the bed is built, and it
// differs from test to test.
class BrushlessProductTest : public ::testing::TestWithParam<BrushlessKind> {};

TEST_P(BrushlessProductTest, AStageAxisRecordWithCountsIdentifiesItsStage) {
    // The third argument is the counts per unit. The next test passes the same record with 0
    // there, so that number alone decides whether the stage is identified.
    BrushlessBed bed(GetParam(), Testing::StageAxisRecord("VARNEF", ZORV_StageAxisId_Single, 2000, 100000));
    ResultCode connected = ResultCode::Fail;
    const auto device = bed.Open(&connected);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(connected, ResultCode::Success);
    std::string name;
    ASSERT_EQ(bed.Find<Features::IConnectedProductDeviceFeature>(*device)->GetConnectedProductName(name),
              ResultCode::Success);
    EXPECT_EQ(name, "VARNEF");
}

TEST_P(BrushlessProductTest, ZeroCountsPerUnitConnectsWithoutAStageAndEveryMoveButStopAnswers25) {
    BrushlessBed bed(GetParam(), Testing::StageAxisRecord("VARNEF", ZORV_StageAxisId_Single, 0, 100000));
    ResultCode connected = ResultCode::Fail;
    const auto device = bed.Open(&connected);
    ASSERT_NE(device, nullptr);
    // The connect tolerates the missing stage.
    EXPECT_EQ(connected, ResultCode::Success);
    std::string name;
    EXPECT_EQ(bed.Find<Features::IConnectedProductDeviceFeature>(*device)->GetConnectedProductName(name),
              ResultCode::ConnectedProductNotSet);
    // Taken after the connect, so the final comparison sees just what the three moves wrote. A
    // refusal that came after sending would still fail there.
    const std::size_t before = bed.Written().size();
    EXPECT_EQ(bed.Find<Features::IMoveHomeDeviceFeature>(*device)->MoveHome(0ms), ResultCode::ConnectedProductNotSet);
    EXPECT_EQ(bed.Find<Features::IMoveAbsoluteDeviceFeature>(*device)->MoveAbsolute(1000, 0ms),
              ResultCode::ConnectedProductNotSet);
    EXPECT_EQ(bed.Find<Features::IMoveRelativeDeviceFeature>(*device)->MoveRelative(1000, 0ms),
              ResultCode::ConnectedProductNotSet);
    EXPECT_EQ(bed.Written().size(), before) << "no move was sent";
}

TEST_P(BrushlessProductTest, TheLimitSwitchSettingsAreReadOnlyAndThereIsNoSetter) {
    BrushlessBed bed(GetParam());
    const auto device = bed.Open();
    ASSERT_NE(device, nullptr);
    auto* settings = bed.Find<Features::ISettingsDeviceFeature>(*device);
    ZORV_Value value{};
    value.integerValue = 1;
    for (const char* name : {"limits.clockwiseHardLimitSwitchMode", "limits.counterclockwiseHardLimitSwitchMode"}) {
        EXPECT_EQ(settings->SetSetting(name, value, std::nullopt), ResultCode::ItemIsReadOnly) << name;
    }
    // Cleared before another member is used, so that nothing of the integer set above is left in
    // the value.
    value = ZORV_Value{};
    value.booleanValue = 1;
    EXPECT_EQ(settings->SetSetting("limits.hardLimitSwitchesSwapped", value, std::nullopt),
              ResultCode::ItemIsReadOnly);
    value = ZORV_Value{};
    // These two names get a different answer from the three settings above: InvalidArgument and
    // not ItemIsReadOnly.
    EXPECT_EQ(settings->SetSetting("limits.clockwiseSoftLimit", value, std::nullopt), ResultCode::InvalidArgument);
    EXPECT_EQ(settings->SetSetting("limits.stageConnected", value, std::nullopt), ResultCode::InvalidArgument);

    Features::ILimitSwitchParamsSetterDeviceFeature* setter = nullptr;
    // FindFeature is called directly because the bed's Find expects the lookup to succeed, and
    // here its failure is the point. The getter is still published, as the last check shows.
    EXPECT_EQ(FindFeature<Features::ILimitSwitchParamsSetterDeviceFeature>(*device, setter),
              ResultCode::FunctionNotSupported);
    ZORV_LimitSwitchParams limits{};
    EXPECT_EQ(bed.Find<Features::ILimitSwitchParamsGetterDeviceFeature>(*device)->GetLimitSwitchParams(&limits, 0ms),
              ResultCode::Success);
}

INSTANTIATE_TEST_SUITE_P(Both, BrushlessProductTest, ::testing::Values(Newer, Older, BrushlessRackBay),
                         [](const ::testing::TestParamInfo<BrushlessKind>& each) { return each.param.name; });

// Each product's map of rich-response codes: a mapped code sets its item,
// 0x8000 clears every mapped item and sets 56 to 0, any other code goes to
// 56 and leaves the mapped items alone.
struct RichResponseCase {
    // `codes` and `items` run in parallel: codes[i] sets items[i], so they need the same length.
    // `items` must not be empty, because the test reads its first entry, and `unmapped` must not
    // occur in `codes`.
    const BrushlessKind* kind;
    std::vector<std::uint16_t> codes;
    std::vector<ZORV_StatusItemId> items;
    std::uint16_t unmapped;
};

void PrintTo(const RichResponseCase& each, std::ostream* out) { *out << each.kind->name; }

class BrushlessRichResponseTest : public ::testing::TestWithParam<RichResponseCase> {};

TEST_P(BrushlessRichResponseTest, MappedCodesSetTheirItemsAndTheNoErrorCodeClearsThem) {
    const RichResponseCase& each = GetParam();
    BrushlessBed bed(*each.kind);
    const auto device = bed.Open();
    ASSERT_NE(device, nullptr);
    // The items must start at 0, or the checks for 1 below would prove nothing.
    for (const ZORV_StatusItemId item : each.items) {
        EXPECT_EQ(BrushlessBed::Item(*device, item), 0) << item;
    }
    // Nothing is cleared between the codes, so by the end of the loop the items are set together.
    // The checks on the unmapped and the no-error code build on that state.
    for (std::size_t i = 0; i < each.codes.size(); ++i) {
        bed.Respond(each.codes[i]);
        EXPECT_EQ(BrushlessBed::Item(*device, each.items[i]), 1) << each.codes[i];
    }
    bed.Respond(each.unmapped);
    EXPECT_EQ(BrushlessBed::Item(*device, ZORV_StatusItemId_UnrecognisedError), each.unmapped);
    EXPECT_EQ(BrushlessBed::Item(*device, each.items.front()), 1) << "an unmapped code leaves the items alone";
    // One response has to undo everything: item 56, which still holds the unmapped code, and each
    // item the loop has set.
    bed.Respond(0x8000);
    EXPECT_EQ(BrushlessBed::Item(*device, ZORV_StatusItemId_UnrecognisedError), 0);
    for (const ZORV_StatusItemId item : each.items) {
        EXPECT_EQ(BrushlessBed::Item(*device, item), 0) << item;
    }
}

// The same code can mean different items: 36000 sets item 50 on the first product and item 39 on
// the rack bay. 34001 is next to the mapped 34000 of the first two, so a match by range instead of
// by exact code would show.
INSTANTIATE_TEST_SUITE_P(
    Both, BrushlessRichResponseTest,
    ::testing::Values(RichResponseCase{&Newer, {34000, 35002, 36000}, {20, 2, 50}, 34001},
                      RichResponseCase{&Older,
                                       {10001, 33000, 33002, 33003, 33004, 33005, 33006, 33012, 33013, 34000, 34002,
                                        35001},
                                       {2, 32, 33, 34, 35, 36, 37, 38, 39, 20, 27, 58},
                                       34001},
                      RichResponseCase{&BrushlessRackBay, {36000}, {39}, 34001}),
    [](const ::testing::TestParamInfo<RichResponseCase>& each) { return std::string(each.param.kind->name); });

// The older controller alone.

TEST(RindeATest, ItsCurrentLoopHasANormalAndASettledSetAndNoScenarioZero) {
    BrushlessBed bed(Older);
    const auto device = bed.Open();
    ASSERT_NE(device, nullptr);
    auto* loop = BrushlessBed::Find<Features::ICurrentLoopParamsDeviceFeature>(*device);
    ZORV_CurrentLoopParams params{};
    // Counted after the connect, which has requests of its own. Scenario 0 must be refused before
    // a request is built, even though the getter is given 500 ms to wait.
    const std::size_t before = bed.Written().size();
    EXPECT_EQ(loop->GetCurrentLoopParams(0, &params, 500ms), ResultCode::InvalidArgument);
    EXPECT_EQ(loop->SetCurrentLoopParams(0, params), ResultCode::InvalidArgument);
    EXPECT_EQ(bed.Written().size(), before) << "scenario 0 sends nothing";
    // Both sets were loaded on connect (their requests are in the product
    // table's connect bytes).
    EXPECT_EQ(loop->GetCurrentLoopParams(1, &params, 0ms), ResultCode::Success);
    EXPECT_EQ(loop->GetCurrentLoopParams(2, &params, 0ms), ResultCode::Success);
}

TEST(RindeATest, AcceptsAnSCurveProfile) {
    BrushlessBed bed(Older);
    // The payload is 0x0E, or 14, bytes: channel 1, profile 2 and then zeros, because the test
    // leaves the other fields of the parameters at zero. A1 is the address 0x21 with its top bit
    // set, which marks a packet with a payload.
    bed.Controller().Allow("E3 04 0E 00 A1 01 01 00 02 00 00 00 00 00 00 00 00 00 00 00");
    const auto device = bed.Open();
    ASSERT_NE(device, nullptr);
    ZORV_ProfileModeParams profile{};
    profile.profile = 2;
    EXPECT_EQ(BrushlessBed::Find<Features::IProfileModeParamsDeviceFeature>(*device)->SetProfileModeParams(profile),
              ResultCode::Success);
}

TEST(RindeATest, SettingTheEnableStateWithAWaitSettlesForAtLeast100Ms) {
    BrushlessBed bed(Older);
    // The address 0x21 is written out in these packets and has to match the one in Older. In the
    // reply it moves to the last byte, since the controller is then the sender.
    bed.Controller().Allow("10 02 01 01 21 01");
    bed.Controller().Allow("11 02 01 00 21 01").Reply("12 02 01 01 01 21");
    const auto device = bed.Open();
    ASSERT_NE(device, nullptr);
    auto* enable = BrushlessBed::Find<Features::IChannelEnableStateDeviceFeature>(*device);
    const auto start = std::chrono::steady_clock::now();
    // The 500 ms wait is well above the 100 ms settle, so the delay does not use up the time left
    // for the read-back.
    EXPECT_EQ(enable->SetChannelEnableState(1, 500ms), ResultCode::Success);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
