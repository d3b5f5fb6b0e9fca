// The inertial stage blocks' exports end to end: a channel at 0x50, channel
// byte 1, whose group publishes the seven blocks, with a scripted
// controller. The frame itself is the parameter exports' test; here each row
// reaches its feature with its own key and bytes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/nativeapi.h"
#include "zorv_qv_native_exports.h"
#include "devices/devicefeaturegroupof.h"
#include "devices/features/piezoinertialmotor/abnormalmovedetectionparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/amplifieroutputparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/closedloopmoveparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/closedloopparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/ethernetparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/externaltriggerconfigdevicefeature.h"
#include "devices/features/piezoinertialmotor/externaltriggerparamsdevicefeature.h"
#include "devices/qelsubchannel.h"
#include "protocol/submessageqelcommand.h"
#include "support/hexbytes.h"
#include "support/nativeapibed.h"
#include "support/scripteddevicebed.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
namespace Pzim = Devices::Features::PiezoInertialMotor;
using Testing::Hex;
using Testing::NativeApiBed;
using Testing::ScriptedDeviceBed;

// Runs the C exports of seven parameter blocks against a hand-built channel instead of an opened
// device. The fixture registers the channel with the API's finder under a fixed handle, so an
// export called with that handle reaches the channel's feature group, and its message goes over
// the bed's stream to the scripted controller. The tests then compare three things: the returned
// code, the newest log line and the bytes the controller took. The channel works on the bed's log
// and stream, so it has to be initialized with them before it is registered and must be gone
// before the bed is.
std::shared_ptr<Protocol::Qel::SubmessageQelCommand> StageExportsCommand() {
    return std::make_shared<Protocol::Qel::SubmessageQelCommand>();
}

// Owns the seven features by value and hands out pointers and references to them through Roles(),
// so the object has to stay in place for as long as those roles are used.
struct InertialStageChannelFeatures {
    Devices::DeviceFeatureRoles Roles() {
        using Devices::PublishedFeature;
        Devices::DeviceFeatureRoles roles;
        // Each feature appears in all three lists: as message processor, as notification provider
        // and published under its interface. A feature added here needs an entry in each, since no
        // list is derived from another.
        roles.messageProcessors = {&closedLoop, &closedLoopMove, &amplifier, &abnormal,
                                   &ethernet,   &triggerConfig,  &triggerParams};
        roles.notificationProviders = {&closedLoop, &closedLoopMove, &amplifier, &abnormal,
                                       &ethernet,   &triggerConfig,  &triggerParams};
        roles.published = {PublishedFeature::As<Pzim::IClosedLoopParamsDeviceFeature>(closedLoop),
                           PublishedFeature::As<Pzim::IClosedLoopMoveParamsDeviceFeature>(closedLoopMove),
                           PublishedFeature::As<Pzim::IAmplifierOutputParamsDeviceFeature>(amplifier),
                           PublishedFeature::As<Pzim::IAbnormalMoveDetectionParamsDeviceFeature>(abnormal),
                           PublishedFeature::As<Pzim::IEthernetParamsDeviceFeature>(ethernet),
                           PublishedFeature::As<Pzim::IExternalTriggerConfigDeviceFeature>(triggerConfig),
                           PublishedFeature::As<Pzim::IExternalTriggerParamsDeviceFeature>(triggerParams)};
        return roles;
    }

    // StageExportsCommand() makes a new object on each call, so no two features share a command
    // instance.
    Pzim::ClosedLoopParamsDeviceFeature closedLoop{Devices::FirmwareVersion(), StageExportsCommand()};
    Pzim::ClosedLoopMoveParamsDeviceFeature closedLoopMove{Devices::FirmwareVersion(), StageExportsCommand()};
    Pzim::AmplifierOutputParamsDeviceFeature amplifier{Devices::FirmwareVersion(), StageExportsCommand()};
    Pzim::AbnormalMoveDetectionParamsDeviceFeature abnormal{Devices::FirmwareVersion(), StageExportsCommand()};
    Pzim::EthernetParamsDeviceFeature ethernet{Devices::FirmwareVersion(), StageExportsCommand()};
    Pzim::ExternalTriggerConfigDeviceFeature triggerConfig{Devices::FirmwareVersion(), StageExportsCommand()};
    Pzim::ExternalTriggerParamsDeviceFeature triggerParams{Devices::FirmwareVersion(), StageExportsCommand()};
};

class InertialStageChannelGroup : public Devices::DeviceFeatureGroupOf<InertialStageChannelFeatures> {};

class InertialStageChannel : public Devices::QelSubchannel {
public:
    InertialStageChannel() : QelSubchannel(nullptr, std::make_shared<InertialStageChannelGroup>()) {}
    // Shutting down here, in the most derived destructor, means it happens while the QelSubchannel
    // base and its members still exist; they are destroyed only after this body ends.
    ~InertialStageChannel() override { ShutdownChannel(); }
};

// The expected log lines spell this handle out as hDevice=0x92, so a change here has to be made in
// those strings too.
constexpr std::uint32_t InertialStageHandle = 0x92;

class InertialStageExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This is the 01 in the fourth byte of the expected requests, as in C1 08 39 01 50 01, and
        // the 01 00 after the block number in the set messages.
        channel_->SetRemoteChannel(std::byte{0x01});
        channel_->InitializeChannel(std::byte{ScriptedDeviceBed::Address}, bed_.log, bed_.stream, bed_.stream);
        api_.finder.Add(InertialStageHandle, channel_);
    }

    // Formats the address with the library's own function, because the buffer's address differs
    // from run to run and the expected log line can't be a fixed string.
    std::string Pointer(const void* pointer) const {
        std::string text;
        NativeApi::GetDisplayText_Pointer(pointer, text);
        return text;
    }

    // Members are destroyed in reverse order. channel_ goes first but drops only the fixture's
    // reference; the channel itself lives until api_ lets go of it, and bed_, whose log and stream
    // it uses, goes last.
    ScriptedDeviceBed bed_;
    NativeApiBed api_;  // holds the channel; goes before the bed
    std::shared_ptr<InertialStageChannel> channel_ = std::make_shared<InertialStageChannel>();
};

// Turns getters with different record types into one callable type so that they fit in a single
// table. The record type is deduced from the export's signature, and the void pointer is cast back
// to it, so the caller's buffer must suit that record.
template <typename Record>
std::function<std::uint32_t(void*, std::int64_t)> StageGetter(ZORV_ResultCode (*get)(uint32_t, Record*, int64_t)) {
    return [get](void* p, std::int64_t w) { return get(InertialStageHandle, static_cast<Record*>(p), w); };
}

// Makes two calls per row with a wait of 0. No reply is scripted, so a call that wants a record
// filled gets 22, while a call with NULL succeeds with 0 and sends the block's request.
TEST_F(InertialStageExportsTest, EachGetterRowReachesItsBlockAndLogsItsKey) {
    struct Case {
        const char* name;
        std::function<std::uint32_t(void*, std::int64_t)> call;
        const char* key;
        const char* request;
    };
    const std::vector<Case> cases = {
        {"ZORV_PZIM_GetClosedLoopParams", StageGetter(&ZORV_PZIM_GetClosedLoopParams),
         "pPiezoInertialMotorClosedLoopParams=", "C1 08 39 01 50 01"},
        {"ZORV_PZIM_GetClosedLoopMoveParams", StageGetter(&ZORV_PZIM_GetClosedLoopMoveParams),
         "pPiezoInertialMotorClosedLoopMoveParams=", "C1 08 47 01 50 01"},
        {"ZORV_PZIM_GetAmplifierOutputParams", StageGetter(&ZORV_PZIM_GetAmplifierOutputParams),
         "pPiezoInertialMotorAmplifierOutputParams=", "C1 08 45 01 50 01"},
        {"ZORV_PZIM_GetAbnormalMoveDetectionParams", StageGetter(&ZORV_PZIM_GetAbnormalMoveDetectionParams),
         "pAbnormalMoveDetectionParams=", "C1 08 43 01 50 01"},
        {"ZORV_PZIM_GetEthernetParams", StageGetter(&ZORV_PZIM_GetEthernetParams),
         "pPiezoInertialMotorEthernetParams=", "C1 08 3F 01 50 01"},
        {"ZORV_PZIM_GetExternalTriggerConfig", StageGetter(&ZORV_PZIM_GetExternalTriggerConfig),
         "pPiezoInertialMotorExternalTriggerConfig=", "C1 08 3B 01 50 01"},
        {"ZORV_PZIM_GetExternalTriggerParams", StageGetter(&ZORV_PZIM_GetExternalTriggerParams),
         "pPiezoInertialMotorExternalTriggerParams=", "C1 08 3C 01 50 01"},
    };
    // One buffer serves every row, so its size and alignment have to cover the largest record in
    // the table.
    alignas(8) unsigned char record[40] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(record, 0), 22u);
        // back() is the newest line, so this check has to come before any further call that logs.
        EXPECT_EQ(api_.log.Texts().back(), std::string("[] ") + c.name + "(hDevice=0x92, " + c.key +
                                               Pointer(record) + ", maxWaitInMilliseconds=ZORV_NoWait(0))");
        // Counted just before the NULL call, so that the wait below ends only when a further
        // request has arrived.
        const std::size_t before = bed_.controller.Requests().size();
        EXPECT_EQ(c.call(nullptr, 0), 0u);
        // The request may arrive after the call has returned, hence the wait. It is an ASSERT
        // because back() on an empty list would be undefined.
        ASSERT_TRUE(bed_.controller.WaitForRequests(before + 1, 60s));
        EXPECT_EQ(bed_.controller.Requests().back(), Hex(c.request));
    }
}

// Unlike the getters, which take NULL as a plain request, the setters answer it with 12. The line
// is still logged, with NULL in the record's place.
TEST_F(InertialStageExportsTest, EverySetterRefusesNullAndLogsIt) {
    // The lambdas take no arguments because each setter expects its own record type; the typed
    // call is hidden inside.
    const std::vector<std::pair<std::function<std::uint32_t()>, std::string>> cases = {
        {[] { return ZORV_PZIM_SetClosedLoopParams(InertialStageHandle, nullptr); },
         "ZORV_PZIM_SetClosedLoopParams(hDevice=0x92, pPiezoInertialMotorClosedLoopParams=NULL)"},
        {[] { return ZORV_PZIM_SetClosedLoopMoveParams(InertialStageHandle, nullptr); },
         "ZORV_PZIM_SetClosedLoopMoveParams(hDevice=0x92, pPiezoInertialMotorClosedLoopMoveParams=NULL)"},
        {[] { return ZORV_PZIM_SetAmplifierOutputParams(InertialStageHandle, nullptr); },
         "ZORV_PZIM_SetAmplifierOutputParams(hDevice=0x92, pPiezoInertialMotorAmplifierOutputParams=NULL)"},
        {[] { return ZORV_PZIM_SetAbnormalMoveDetectionParams(InertialStageHandle, nullptr); },
         "ZORV_PZIM_SetAbnormalMoveDetectionParams(hDevice=0x92, pAbnormalMoveDetectionParams=NULL)"},
        {[] { return ZORV_PZIM_SetEthernetParams(InertialStageHandle, nullptr); },
         "ZORV_PZIM_SetEthernetParams(hDevice=0x92, pPiezoInertialMotorEthernetParams=NULL)"},
        // The trigger mode's line shows the mode; a NULL record is refused too.
        {[] { return ZORV_PZIM_SetExternalTriggerConfig(InertialStageHandle, nullptr); },
         "ZORV_PZIM_SetExternalTriggerConfig(hDevice=0x92, newExternalTriggerConfig=NULL)"},
        {[] { return ZORV_PZIM_SetExternalTriggerParams(InertialStageHandle, nullptr); },
         "ZORV_PZIM_SetExternalTriggerParams(hDevice=0x92, pPiezoInertialMotorExternalTriggerParams=NULL)"},
    };
    for (const auto& [call, line] : cases) {
        EXPECT_EQ(call(), 12u) << line;
        EXPECT_EQ(api_.log.Texts().back(), "[] " + line);
    }
    // Checked once after all the calls: a single message sent by one of the setters would fail it.
    EXPECT_TRUE(bed_.controller.Requests().empty());
}

TEST_F(InertialStageExportsTest, SettersSendTheRecordAsGivenAndTheTriggerModeIsLoggedByName) {
    // The length 06 00 counts the six bytes after the header: block 3B 00, channel 01 00 and mode
    // 03 00, low byte first. D0 is the address 0x50 with its top bit set.
    bed_.controller.Expect("C0 08 06 00 D0 01 3B 00 01 00 03 00");
    const ZORV_PZIM_ExternalTriggerConfig config{ZORV_PZIM_ExternalTriggerMode_RelativeMoveWithRisingTriggerEdge};
    EXPECT_EQ(ZORV_PZIM_SetExternalTriggerConfig(InertialStageHandle, &config), 0u);
    EXPECT_EQ(api_.log.Texts().back(), "[] ZORV_PZIM_SetExternalTriggerConfig(hDevice=0x92, "
                                       "newExternalTriggerConfig="
                                       "ZORV_PZIM_ExternalTriggerMode_RelativeMoveWithRisingTriggerEdge(3))");
    // The addresses reach the controller unexamined.
    bed_.controller.Expect("C0 08 12 00 D0 01 3F 00 01 00 07 00 FF FF FF FF 00 00 00 00 01 02 03 04");
    // Sent in field order: 7 becomes 07 00, then come the three addresses of four bytes each. With
    // block and channel that makes 2 + 2 + 2 + 12 = 18 bytes, the 12 00 in the expected header.
    const ZORV_PZIM_EthernetParams network{7, {0xFF, 0xFF, 0xFF, 0xFF}, {0, 0, 0, 0}, {1, 2, 3, 4}};
    EXPECT_EQ(ZORV_PZIM_SetEthernetParams(InertialStageHandle, &network), 0u);
    ZORV_PZIM_EthernetParams read{};
    // No reply is scripted, yet a wait of 0 succeeds here where the getter test gets 22: the
    // values come from the set just made.
    EXPECT_EQ(ZORV_PZIM_GetEthernetParams(InertialStageHandle, &read, 0), 0u);
    // Only the third address ends in 4, so this also shows that the addresses keep their order.
    EXPECT_EQ(read.ipv4GatewayAddress[3], 4);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

}  // namespace
}  // namespace Corvelin::MotionControl
