// The exports of the compact inertial controllers' blocks end to end: a
// channel at 0x50, channel byte 1, whose group publishes the blocks, with a
// scripted controller. The frame itself is the parameter exports' test;
// here each row reaches its block.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/nativeapi.h"
#include "zorv_qv_native_exports.h"
#include "devices/devicefeaturegroupof.h"
#include "devices/features/piezoinertialmotor/jogparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/openloopmoveparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/positioncountsdevicefeature.h"
#include "devices/features/piezoinertialmotor/pulseparaacquiredevicefeature.h"
#include "devices/features/piezoinertialmotor/stageselectparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselchannelenabledevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselfeedbacksignalparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesseliotriggerparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesseljogparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselmmiparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselpidparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesseltriggerparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/triggertargetpositiondevicefeature.h"
#include "devices/qelsubchannel.h"
#include "protocol/standardqelcommand.h"
#include "protocol/submessageqelcommand.h"
#include "support/fakeconnectedproduct.h"
#include "support/hexbytes.h"
#include "support/nativeapibed.h"
#include "support/scripteddevicebed.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
namespace BlockFeatures = Devices::Features::PiezoInertialMotor;
using Testing::Hex;
using Testing::NativeApiBed;
using Testing::ScriptedDeviceBed;

// Makes a new command object on each call, so no two blocks in the struct below hold the same one.
std::shared_ptr<Protocol::Qel::SubmessageQelCommand> BlockCommand() {
    return std::make_shared<Protocol::Qel::SubmessageQelCommand>();
}

// The features stand next to the roles that point at them, so an instance has to stay where it is
// for as long as its roles are in use. A block counts here only if it is a member and is named in
// both lists of Roles(); all thirteen are. The limit switches are in neither, which the last test
// relies on.
struct InertialBlockChannelFeatures {
    Devices::DeviceFeatureRoles Roles() {
        using Devices::PublishedFeature;
        Devices::DeviceFeatureRoles roles;
        // These are plain addresses of members, with no ownership. A block added to the struct has
        // to be added here as well as to the published list below.
        roles.messageProcessors = {&mmi,     &jog,       &enable,   &feedback, &ioTrigger, &trigger, &stageJog,
                                   &openLoop, &counts, &stageSelect, &target, &pid,     &pulse};
        // Each block is published under its interface, and that is how an export finds it: an
        // export whose interface is absent here has no block to reach. The order of the entries
        // matches messageProcessors, which makes a forgotten one easy to spot.
        roles.published = {
            PublishedFeature::As<BlockFeatures::ITesselMmiParamsDeviceFeature>(mmi),
            PublishedFeature::As<BlockFeatures::ITesselJogParamsDeviceFeature>(jog),
            PublishedFeature::As<BlockFeatures::ITesselChannelEnableDeviceFeature>(enable),
            PublishedFeature::As<BlockFeatures::ITesselFeedbackSignalParamsDeviceFeature>(feedback),
            PublishedFeature::As<BlockFeatures::ITesselIoTriggerParamsDeviceFeature>(ioTrigger),
            PublishedFeature::As<BlockFeatures::ITesselTriggerParamsDeviceFeature>(trigger),
            PublishedFeature::As<BlockFeatures::IJogParamsDeviceFeature>(stageJog),
            PublishedFeature::As<BlockFeatures::IOpenLoopMoveParamsDeviceFeature>(openLoop),
            PublishedFeature::As<BlockFeatures::IPositionCountsDeviceFeature>(counts),
            PublishedFeature::As<BlockFeatures::IStageSelectParamsDeviceFeature>(stageSelect),
            PublishedFeature::As<BlockFeatures::ITriggerTargetPositionDeviceFeature>(target),
            PublishedFeature::As<Devices::Features::IDcPidParamsDeviceFeature>(pid),
            PublishedFeature::As<BlockFeatures::IPulseParaAcquireDeviceFeature>(pulse)};
        return roles;
    }

    // Declared before `pulse`, which is given its address, so it is constructed first and
    // destroyed last. It is built with false, and the pulse acquisition in the last test is
    // refused against it.
    Testing::FakeConnectedProduct stage{false};
    BlockFeatures::TesselMmiParamsDeviceFeature mmi{Devices::FirmwareVersion(), BlockCommand()};
    BlockFeatures::TesselJogParamsDeviceFeature jog{Devices::FirmwareVersion(), BlockCommand()};
    // The list holds the modes this unit accepts, 0 and 1. Setting mode 6 is therefore refused
    // with 12, while mode 1 goes out.
    BlockFeatures::TesselChannelEnableDeviceFeature enable{Devices::FirmwareVersion(), BlockCommand(), {0, 1}};
    BlockFeatures::TesselFeedbackSignalParamsDeviceFeature feedback{Devices::FirmwareVersion(), BlockCommand(), true};
    // Modes 0 and 1 only, as for the channel enable block; the setter test offers a 2 and gets 12
    // back.
    BlockFeatures::TesselIoTriggerParamsDeviceFeature ioTrigger{Devices::FirmwareVersion(), BlockCommand(), {0, 1}};
    BlockFeatures::TesselTriggerParamsDeviceFeature trigger{Devices::FirmwareVersion(), BlockCommand()};
    BlockFeatures::JogParamsDeviceFeature stageJog{Devices::FirmwareVersion(), BlockCommand()};
    BlockFeatures::OpenLoopMoveParamsDeviceFeature openLoop{Devices::FirmwareVersion(), BlockCommand()};
    BlockFeatures::PositionCountsDeviceFeature counts{Devices::FirmwareVersion(), BlockCommand()};
    BlockFeatures::StageSelectParamsDeviceFeature stageSelect{Devices::FirmwareVersion(), BlockCommand()};
    BlockFeatures::TriggerTargetPositionDeviceFeature target{Devices::FirmwareVersion(), BlockCommand()};
    // Unlike the other blocks, this one is published under an interface outside the inertial motor
    // namespace, so it is reached through the general ZORV_GetDcPidParams and not through a
    // ZORV_PZIM_ export.
    BlockFeatures::TesselPidParamsDeviceFeature pid{Devices::FirmwareVersion(), BlockCommand()};
    // The only block that takes a standard command, and the only one that is given the connected
    // product.
    BlockFeatures::PulseParaAcquireDeviceFeature pulse{Devices::FirmwareVersion(), &stage,
                                                       std::make_shared<Protocol::Qel::StandardQelCommand>()};
};

class InertialBlockChannelGroup : public Devices::DeviceFeatureGroupOf<InertialBlockChannelFeatures> {};

// Joins a real subchannel to the feature group above, so the exports run through the library's own
// channel code and only the controller is scripted.
class InertialBlockChannel : public Devices::QelSubchannel {
public:
    InertialBlockChannel() : QelSubchannel(nullptr, std::make_shared<InertialBlockChannelGroup>()) {}
    // Shut down here, while the object is still a complete InertialBlockChannel; by the time the
    // base destructor runs, this class's part is gone.
    ~InertialBlockChannel() override { ShutdownChannel(); }
};

// The log lines expected below spell this handle out as hDevice=0x92, so changing it means
// changing those strings too.
constexpr std::uint32_t InertialBlockHandle = 0x92;

// Every test gets its own bed, channel and finder, so request counts start at zero and no block
// has a value cached by another test.
class InertialBlockExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This byte shows up in the messages: C1 08 15 01 50 01 carries it fourth, and a record
        // message carries it as the word 01 00 after the block's number.
        channel_->SetRemoteChannel(std::byte{0x01});
        // The address goes out as 50 in a bare request and as D0, which is 0x50 with the top bit
        // set, in a message that carries data.
        channel_->InitializeChannel(std::byte{ScriptedDeviceBed::Address}, bed_.log, bed_.stream, bed_.stream);
        // From here on the exports can turn the number into this channel; it is added only once
        // the channel is initialized.
        api_.finder.Add(InertialBlockHandle, channel_);
    }

    ScriptedDeviceBed bed_;
    NativeApiBed api_;  // holds the channel; goes before the bed
    // Destroyed first, being declared last, but that only drops this reference. The finder's goes
    // with `api_`, still ahead of the bed whose log and stream the channel was given.
    std::shared_ptr<InertialBlockChannel> channel_ = std::make_shared<InertialBlockChannel>();
};

// Each getter with NULL and no wait: the block's request alone, and the
// line names the getter's key.
TEST_F(InertialBlockExportsTest, EachGetterRowSendsItsBlocksRequest) {
    struct Case {
        const char* name;
        std::function<std::uint32_t()> call;
        const char* key;
        const char* request;
    };
    std::uint32_t h = InertialBlockHandle;  // not const: the rows capture it
    // Each row differs from the others in the third byte of its request, the block's number, so a
    // getter wired to the wrong block fails on the bytes even when its log line is right.
    const std::vector<Case> cases = {
        {"ZORV_PZIM_GetTesselMmiParams", [h] { return ZORV_PZIM_GetTesselMmiParams(h, nullptr, 0); },
         "pPiezoInertialMotorTesselMmiParams=", "C1 08 15 01 50 01"},
        {"ZORV_PZIM_GetTesselJogParams", [h] { return ZORV_PZIM_GetTesselJogParams(h, nullptr, 0); },
         "pPiezoInertialMotorTesselJogParams=", "C1 08 2D 01 50 01"},
        {"ZORV_PZIM_GetTesselChannelEnableMode", [h] { return ZORV_PZIM_GetTesselChannelEnableMode(h, nullptr, 0); },
         "pPiezoInertialMotorTesselChannelEnableMode=", "C1 08 2B 01 50 01"},
        {"ZORV_PZIM_GetTesselFeedbackSignalParams",
         [h] { return ZORV_PZIM_GetTesselFeedbackSignalParams(h, nullptr, 0); },
         "pPiezoInertialMotorTesselFeedbackSignalParams=", "C1 08 30 01 50 01"},
        {"ZORV_PZIM_GetTesselIoTriggerParams", [h] { return ZORV_PZIM_GetTesselIoTriggerParams(h, nullptr, 0); },
         "pPiezoInertialMotorTesselIoTriggerParams=", "C1 08 17 01 50 01"},
        {"ZORV_PZIM_GetTesselTriggerParams", [h] { return ZORV_PZIM_GetTesselTriggerParams(h, nullptr, 0); },
         "pPiezoInertialMotorTesselTriggerParams=", "C1 08 19 01 50 01"},
        {"ZORV_PZIM_GetJogParams", [h] { return ZORV_PZIM_GetJogParams(h, nullptr, 0); },
         "pPiezoInertialMotorJogParams=", "C1 08 44 01 50 01"},
        {"ZORV_PZIM_GetOpenLoopMoveParams", [h] { return ZORV_PZIM_GetOpenLoopMoveParams(h, nullptr, 0); },
         "pPiezoInertialMotorOpenLoopMoveParams=", "C1 08 46 01 50 01"},
        {"ZORV_PZIM_GetPositionCounts", [h] { return ZORV_PZIM_GetPositionCounts(h, nullptr, 0); },
         "pPiezoInertialMotorPositionCounts=", "C1 08 05 01 50 01"},
        {"ZORV_PZIM_GetTriggerTargetPosition", [h] { return ZORV_PZIM_GetTriggerTargetPosition(h, nullptr, 0); },
         "pTriggerTargetPosition=", "C1 08 3D 01 50 01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one controller, so each counts from what is already there: the first row
        // waits for one request, the second for two.
        const std::size_t before = bed_.controller.Requests().size();
        // A NULL target is no error for a getter: the call gives 0 and still sends its request,
        // whereas the setters below answer NULL with 12.
        EXPECT_EQ(c.call(), 0u);
        EXPECT_EQ(api_.log.Texts().back(), std::string("[] ") + c.name + "(hDevice=0x92, " + c.key +
                                               "NULL, maxWaitInMilliseconds=ZORV_NoWait(0))");
        // The call does not wait, so it may return before the controller has the request. An
        // ASSERT, because back() on an empty list is undefined.
        ASSERT_TRUE(bed_.controller.WaitForRequests(before + 1, 60s));
        EXPECT_EQ(bed_.controller.Requests().back(), Hex(c.request));
    }
}

TEST_F(InertialBlockExportsTest, SettersRefuseNullAndSendTheirRecords) {
    std::uint32_t h = InertialBlockHandle;  // not const: the rows capture it
    // The refused call is logged too, with NULL in place of the record.
    EXPECT_EQ(ZORV_PZIM_SetTesselMmiParams(h, nullptr), 12u);
    EXPECT_EQ(api_.log.Texts().back(),
              "[] ZORV_PZIM_SetTesselMmiParams(hDevice=0x92, pPiezoInertialMotorTesselMmiParams=NULL)");
    EXPECT_EQ(ZORV_PZIM_SetStageSelectParams(h, nullptr), 12u);

    // The length 08 00 counts what follows the six header bytes: block number 38 00, channel 01 00
    // and four bytes of record, beginning with the stage 2.
    bed_.controller.Expect("C0 08 08 00 D0 01 38 00 01 00 02 00 00 00");
    const ZORV_PZIM_StageSelectParams stage{2, {0, 0}};
    EXPECT_EQ(ZORV_PZIM_SetStageSelectParams(h, &stage), 0u);
    // Length 0C is 12: two bytes of block number, two of channel, then the counts 1 and 2 as four
    // little-endian bytes each.
    bed_.controller.Expect("C0 08 0C 00 D0 01 05 00 01 00 01 00 00 00 02 00 00 00");
    const ZORV_PZIM_PositionCounts counts{1, 2};
    EXPECT_EQ(ZORV_PZIM_SetPositionCounts(h, &counts), 0u);
    // The I/O trigger block refuses a mode its unit does not support.
    const ZORV_PZIM_TesselIoTriggerParams trigger{0, 0, 1, 1, 2, 1, {}};
    EXPECT_EQ(ZORV_PZIM_SetTesselIoTriggerParams(h, &trigger), 12u);
    // Five setter calls are made above, but only the two accepted ones have a message to wait for.
    ASSERT_TRUE(bed_.controller.WaitForRequests(2, 60s));
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

// A record setter's row: its NULL refusal, the message its record makes,
// and the record read back from the cache.
struct RecordSetterCase {
    const char* name;
    const char* key;
    // The handle is passed in at the call; the record type is hidden inside the function, so rows
    // for different records fit in one vector.
    std::function<std::uint32_t(std::uint32_t)> setNull;
    std::function<std::uint32_t(std::uint32_t)> set;
    // Meaningful only after `set` has run on the same channel, since it looks for the very record
    // that `set` sent.
    std::function<bool(std::uint32_t)> readsBackTheRecord;
    const char* message;
};

// Builds a row from one setter, one getter and one record, so the record sent and the record
// compared cannot drift apart.
template <typename Record>
RecordSetterCase RecordSetterRow(const char* name, const char* key,
                                 ZORV_ResultCode (*set)(std::uint32_t, const Record*),
                                 ZORV_ResultCode (*get)(std::uint32_t, Record*, std::int64_t), Record record,
                                 const char* message) {
    // The lambdas outlive this call, so they capture the function pointers and the record by
    // value; a reference to a parameter would dangle.
    return {name,
            key,
            [set](std::uint32_t h) { return set(h, nullptr); },
            [set, record](std::uint32_t h) { return set(h, &record); },
            [get, record](std::uint32_t h) {
                Record read{};
                // The comparison is bytewise, so reserved fields count as well. It would also
                // include any padding, so a record type that has some could differ here although
                // its fields agree.
                return get(h, &read, 0) == 0 && std::memcmp(&read, &record, sizeof(Record)) == 0;
            },
            message};
}

TEST_F(InertialBlockExportsTest, RecordSettersRefuseNullSendTheRecordAsGivenAndReadItBack) {
    // In the first row, length 16 is 22 bytes: four for block and channel, two for the mode 2, and
    // four values of four bytes. 40000 is 0x9C40 and so goes out as 40 9C 00 00. Negative values
    // are two's complement: -1000 in the trigger row becomes 18 FC FF FF.
    const std::vector<RecordSetterCase> cases = {
        RecordSetterRow<ZORV_PZIM_TesselJogParams>(
            "ZORV_PZIM_SetTesselJogParams", "pPiezoInertialMotorTesselJogParams=", &ZORV_PZIM_SetTesselJogParams,
            &ZORV_PZIM_GetTesselJogParams, {2, 100, 200, 300, 40000},
            "C0 08 16 00 D0 01 2D 00 01 00 02 00 64 00 00 00 C8 00 00 00 2C 01 00 00 40 9C 00 00"),
        // The reserved words go out as given.
        RecordSetterRow<ZORV_PZIM_TesselFeedbackSignalParams>(
            "ZORV_PZIM_SetTesselFeedbackSignalParams", "pPiezoInertialMotorTesselFeedbackSignalParams=",
            &ZORV_PZIM_SetTesselFeedbackSignalParams, &ZORV_PZIM_GetTesselFeedbackSignalParams,
            {1, 0x04030201, {5, 6, 7, 8}}, "C0 08 12 00 D0 01 30 00 01 00 01 00 01 02 03 04 05 00 06 00 07 00 08 00"),
        // The pulse width before the number of cycles.
        RecordSetterRow<ZORV_PZIM_TesselTriggerParams>(
            "ZORV_PZIM_SetTesselTriggerParams", "pPiezoInertialMotorTesselTriggerParams=",
            &ZORV_PZIM_SetTesselTriggerParams, &ZORV_PZIM_GetTesselTriggerParams,
            {1000, 50, 3, -1000, -50, 4, 10, 2, {}},
            "C0 08 30 00 D0 01 19 00 01 00 E8 03 00 00 32 00 00 00 03 00 00 00 18 FC FF FF CE FF FF FF 04 00 00 00 "
            "0A 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),
        RecordSetterRow<ZORV_PZIM_JogParams>(
            "ZORV_PZIM_SetJogParams", "pPiezoInertialMotorJogParams=", &ZORV_PZIM_SetJogParams,
            &ZORV_PZIM_GetJogParams, {1, 500, 1000, 2000, 30000, 100000, 1000000},
            "C0 08 1E 00 D0 01 44 00 01 00 01 00 F4 01 00 00 E8 03 00 00 D0 07 00 00 30 75 00 00 A0 86 01 00 40 42 0F 00"),
    };
    const std::uint32_t h = InertialBlockHandle;
    for (const RecordSetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the refused call, so that the exact count checked below covers both calls:
        // one message from the two of them.
        const std::size_t before = bed_.controller.Requests().size();
        EXPECT_EQ(c.setNull(h), 12u);
        EXPECT_EQ(api_.log.Texts().back(), std::string("[] ") + c.name + "(hDevice=0x92, " + c.key + "NULL)");
        EXPECT_EQ(c.set(h), 0u);
        ASSERT_TRUE(bed_.controller.WaitForRequests(before + 1, 60s));
        EXPECT_EQ(bed_.controller.Requests().size(), before + 1) << "the refused call sent nothing";
        EXPECT_EQ(bed_.controller.Requests().back(), Hex(c.message));
        // No reply is scripted in this test and the getter does not wait, so the record it returns
        // is the one the setter left behind.
        EXPECT_TRUE(c.readsBackTheRecord(h));
    }
}

TEST_F(InertialBlockExportsTest, TheChannelEnableModeIsLoggedByNameAndRefusedUnlessSupported) {
    std::uint32_t h = InertialBlockHandle;  // not const: the rows capture it
    // 6 is a mode the log has a name for, but it is not among the 0 and 1 this channel's block was
    // built with: the line shows the name although the call is refused.
    EXPECT_EQ(ZORV_PZIM_SetTesselChannelEnableMode(h, 6), 12u);
    EXPECT_EQ(api_.log.Texts().back(),
              "[] ZORV_PZIM_SetTesselChannelEnableMode(hDevice=0x92, "
              "PiezoInertialMotorTesselChannelEnableMode=ZORV_PZIM_TesselChannelEnableMode_Channel3And4(6))");
    // Has to come before the accepted call below, which does send a message.
    EXPECT_TRUE(bed_.controller.Requests().empty());
    // Length 4: after the block number 2B 00 a single word follows, and no separate record behind
    // it.
    bed_.controller.Expect("C0 08 04 00 D0 01 2B 00 01 00");
    EXPECT_EQ(ZORV_PZIM_SetTesselChannelEnableMode(h, 1), 0u);
    // Starts at 0, so the 1 found afterwards must have been written by the getter.
    ZORV_PZIM_TesselChannelEnableMode mode = 0;
    EXPECT_EQ(ZORV_PZIM_GetTesselChannelEnableMode(h, &mode, 0), 0u);
    // The unary plus promotes a narrow integer type to int, so that a failure prints a number and
    // not a character.
    EXPECT_EQ(+mode, 1);
}

TEST_F(InertialBlockExportsTest, PidReadsAndPulseAcquisitionWithoutAStageSendNothing) {
    std::uint32_t h = InertialBlockHandle;  // not const: the rows capture it
    ZORV_DcPidParams pid{};
    // The block is published, yet this read gives 1 and sends no request, unlike the getters in
    // the first test.
    EXPECT_EQ(ZORV_GetDcPidParams(h, &pid, 0), 1u);
    // Asked to wait for ever, the call still returns at once with 25; if it waited for a reply,
    // the test would hang here.
    EXPECT_EQ(ZORV_PZIM_PulseParaAcquire(h, -1), 25u);
    EXPECT_EQ(api_.log.Texts().back(),
              "[] ZORV_PZIM_PulseParaAcquire(hDevice=0x92, maxWaitInMilliseconds=ZORV_InfiniteWait(-1))");
    // No module publishes the limit switches.
    ZORV_PZIM_LimitSwitchParams limits{};
    // The getter and the setter both give 1, as the lookup for their interface finds nothing in
    // the published list.
    EXPECT_EQ(ZORV_PZIM_GetLimitSwitchParams(h, &limits, 0), 1u);
    EXPECT_EQ(ZORV_PZIM_SetLimitSwitchParams(h, &limits), 1u);
    // Checked once at the end, so it covers all four calls above.
    EXPECT_TRUE(bed_.controller.Requests().empty());
}

}  // namespace
}  // namespace Corvelin::MotionControl
