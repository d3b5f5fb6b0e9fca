// The inertial motor exports end to end: a channel at 0x50, channel byte 1,
// whose group publishes the inertial features, with a scripted controller.
// The frame itself (lines, NULL checks, handles, start-up) is the parameter
// exports' test; here each row reaches its feature and the bytes are the
// channel's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "api/nativeapi.h"
#include "zorv_qv_native_exports.h"
#include "devices/devicefeaturegroupof.h"
#include "devices/features/piezoinertialmotor/conversionfactorsdevicefeature.h"
#include "devices/features/piezoinertialmotor/currentpositiondevicefeature.h"
#include "devices/features/piezoinertialmotor/driveoperationsparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/moveabsolutedevicefeature.h"
#include "devices/features/piezoinertialmotor/movestopdevicefeature.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotorstatusdevicefeature.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotorstatusstore.h"
#include "devices/qelsubchannel.h"
#include "protocol/standardqelcommand.h"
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

// Drives the inertial motor exports against a scripted controller, with one hand-built channel
// registered under a handle. An export finds the channel by that handle and the feature by its
// published interface; the feature then sends its request over the bed's stream. Status, absolute
// move and stop share one store, so the replies to a move and a stop can be read back through the
// status getter without a further request. The drive, factor and position features are built
// without that store. The channel has to be initialized and added to the finder before an export
// is called, which the fixture does for each test.
struct InertialChannelFeatures {
    InertialChannelFeatures()
        : status(Devices::FirmwareVersion(), &store, std::make_shared<Protocol::Qel::StandardQelCommand>()),
          drive(Devices::FirmwareVersion(), std::make_shared<Protocol::Qel::SubmessageQelCommand>()),
          factor(Devices::FirmwareVersion(), std::make_shared<Protocol::Qel::SubmessageQelCommand>()),
          position(Devices::FirmwareVersion(), std::make_shared<Protocol::Qel::SubmessageQelCommand>()),
          absolute(Devices::FirmwareVersion(), &store, nullptr, std::make_shared<Protocol::Qel::StandardQelCommand>()),
          stop(Devices::FirmwareVersion(), &store, nullptr, std::make_shared<Protocol::Qel::StandardQelCommand>()) {}

    // The lists hold addresses of this object's own members, so it must stay in place and outlive
    // whoever uses the returned roles.
    Devices::DeviceFeatureRoles Roles() {
        using Devices::PublishedFeature;
        Devices::DeviceFeatureRoles roles;
        roles.messageProcessors = {&status, &drive, &factor, &position, &absolute, &stop};
        // The store stands here for status, absolute and stop, which keep their state in it and
        // are not listed as providers themselves.
        roles.notificationProviders = {&store, &drive, &factor, &position};
        roles.published = {PublishedFeature::As<Pzim::IPiezoInertialMotorStatusDeviceFeature>(status),
                           PublishedFeature::As<Pzim::IDriveOperationsParamsDeviceFeature>(drive),
                           PublishedFeature::As<Pzim::IConversionFactorsDeviceFeature>(factor),
                           PublishedFeature::As<Pzim::ICurrentPositionDeviceFeature>(position),
                           PublishedFeature::As<Devices::Features::IMoveAbsoluteDeviceFeature>(absolute),
                           PublishedFeature::As<Devices::Features::IMoveStopDeviceFeature>(stop)};
        return roles;
    }

    // Declared first because three of the features below take its address: it is constructed
    // before them and destroyed after them.
    Pzim::PiezoInertialMotorStatusStore store{nullptr, {}};
    Pzim::PiezoInertialMotorStatusDeviceFeature status;
    Pzim::DriveOperationsParamsDeviceFeature drive;
    Pzim::ConversionFactorsDeviceFeature factor;
    Pzim::CurrentPositionDeviceFeature position;
    Pzim::MoveAbsoluteDeviceFeature absolute;
    Pzim::MoveStopDeviceFeature stop;
};

class InertialChannelGroup : public Devices::DeviceFeatureGroupOf<InertialChannelFeatures> {};

class InertialChannel : public Devices::QelSubchannel {
public:
    InertialChannel() : QelSubchannel(nullptr, std::make_shared<InertialChannelGroup>()) {}
    // Shutting down here, in the derived destructor, lets it run while the base class and the
    // feature group it was given still exist.
    ~InertialChannel() override { ShutdownChannel(); }
};

constexpr std::uint32_t InertialHandle = 0x91;

class InertialExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This is the channel byte the expected messages carry, such as the 01 before 50 in "C1 08
        // 03 01 50 01".
        channel_->SetRemoteChannel(std::byte{0x01});
        channel_->InitializeChannel(std::byte{ScriptedDeviceBed::Address}, bed_.log, bed_.stream, bed_.stream);
        api_.finder.Add(InertialHandle, channel_);
    }

    // Addresses differ from run to run, so the expected log text is made with the API's own
    // pointer formatter.
    std::string Pointer(const void* pointer) const {
        std::string text;
        NativeApi::GetDisplayText_Pointer(pointer, text);
        return text;
    }

    ScriptedDeviceBed bed_;
    NativeApiBed api_;  // holds the channel; goes before the bed
    // Members are destroyed in reverse order, so this reference goes first, but the one held
    // through api_ keeps the channel alive a little longer. Its shutdown therefore still finds the
    // log and stream of bed_.
    std::shared_ptr<InertialChannel> channel_ = std::make_shared<InertialChannel>();
};

TEST_F(InertialExportsTest, EachGetterRowReachesItsFeatureAndLogsItsKey) {
    struct Case {
        const char* name;
        // The untyped pointer lets getters with different record types share one loop; each lambda
        // casts it back to its own type.
        std::function<std::uint32_t(void*, std::int64_t)> call;
        const char* key;
        const char* request;
    };
    // The status request has the channel in its third byte. The other three have their submessage
    // number there and the channel in the fourth, so "C1 08 07 01" asks for submessage 7 of
    // channel 1.
    const std::vector<Case> cases = {
        {"ZORV_PZIM_GetStatus",
         [](void* p, std::int64_t w) { return ZORV_PZIM_GetStatus(InertialHandle, static_cast<ZORV_PZIM_Status*>(p), w); },
         "pPiezoInertialMotorStatus=", "E0 08 01 00 50 01"},
        {"ZORV_PZIM_GetConversionFactors",
         [](void* p, std::int64_t w) {
             return ZORV_PZIM_GetConversionFactors(InertialHandle, static_cast<std::uint32_t*>(p), w);
         },
         "pPiezoInertialMotorConversionFactors=", "C1 08 03 01 50 01"},
        {"ZORV_PZIM_GetCurrentPosition",
         [](void* p, std::int64_t w) {
             return ZORV_PZIM_GetCurrentPosition(InertialHandle, static_cast<std::int32_t*>(p), w);
         },
         "pCurrentPosition=", "C1 08 40 01 50 01"},
        {"ZORV_PZIM_GetDriveOperationsParams",
         [](void* p, std::int64_t w) {
             return ZORV_PZIM_GetDriveOperationsParams(InertialHandle,
                                                       static_cast<ZORV_PZIM_DriveOperationsParams*>(p), w);
         },
         "pPiezoInertialMotorDriveOperationsParams=", "C1 08 07 01 50 01"},
    };
    alignas(8) unsigned char record[16] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A record without waiting: the cache alone, still empty.
        EXPECT_EQ(c.call(record, 0), 22u);
        // The log line is written for the failed call too, and a wait of 0 appears by name.
        EXPECT_EQ(api_.log.Texts().back(), std::string("[] ") + c.name + "(hDevice=0x91, " + c.key +
                                               Pointer(record) + ", maxWaitInMilliseconds=ZORV_NoWait(0))");
        // NULL without waiting: the request alone.
        const std::size_t before = bed_.controller.Requests().size();
        EXPECT_EQ(c.call(nullptr, 0), 0u);
        // The getter returns without waiting for an answer, so the request may still be on its
        // way; the count taken before the call tells when it has arrived.
        ASSERT_TRUE(bed_.controller.WaitForRequests(before + 1, 60s));
        EXPECT_EQ(bed_.controller.Requests().back(), Hex(c.request));
    }
}

TEST_F(InertialExportsTest, TheDriveSetterRefusesNullAndSendsTheRecordAsGiven) {
    EXPECT_EQ(ZORV_PZIM_SetDriveOperationsParams(InertialHandle, nullptr), 12u);
    EXPECT_EQ(api_.log.Texts().back(),
              "[] ZORV_PZIM_SetDriveOperationsParams(hDevice=0x91, pPiezoInertialMotorDriveOperationsParams=NULL)");

    // After the six header bytes come 14 (0E) data bytes: submessage 07 00, channel 01 00, then
    // 200 as C8 00, 1 as 01 00 00 00 and 2 as 02 00 00 00. D0 is the address 50 with the high bit
    // set, as data follows.
    bed_.controller.Expect("C0 08 0E 00 D0 01 07 00 01 00 C8 00 01 00 00 00 02 00 00 00");
    const ZORV_PZIM_DriveOperationsParams params{200, 1, 2};
    EXPECT_EQ(ZORV_PZIM_SetDriveOperationsParams(InertialHandle, &params), 0u);
    ZORV_PZIM_DriveOperationsParams read{};
    // No reply is scripted, so this read without waiting succeeds only because the set left its
    // values in the cache; with an empty cache it would give 22.
    EXPECT_EQ(ZORV_PZIM_GetDriveOperationsParams(InertialHandle, &read, 0), 0u);
    EXPECT_EQ(+read.stepAcceleration, 2u);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_F(InertialExportsTest, TheGeneralMoveAndStopReachTheChannelsOwnMessagesAndTheStatusFollows) {
    // The position 1000 travels low byte first as E8 03 00 00. The reply repeats it after the
    // channel and ends in the status bits, where 00 00 00 20 reads as 0x20000000. It must be
    // scripted before the call, which waits for it.
    bed_.controller.Expect("D4 08 06 00 D0 01 01 00 E8 03 00 00")
        .Reply("D6 08 0E 00 81 50 01 00 E8 03 00 00 00 00 00 00 00 00 00 20");
    EXPECT_EQ(ZORV_Move(InertialHandle, ZORV_MoveMode_Absolute, 1000, 5000), 0u);
    // The stop's reply reports E9 03, or 1001, one more than the move's, so the final read shows
    // which of the two messages wrote the store last.
    bed_.controller.Expect("D7 08 01 00 50 01")
        .Reply("D8 08 0E 00 81 50 01 00 E9 03 00 00 00 00 00 00 00 00 00 20");
    EXPECT_EQ(ZORV_Stop(InertialHandle, ZORV_StopMode_Profiled, 5000), 0u);
    ZORV_PZIM_Status status{};
    EXPECT_EQ(ZORV_PZIM_GetStatus(InertialHandle, &status, 0), 0u);
    EXPECT_EQ(status.position, 1001);
    EXPECT_EQ(status.statusBits, 0x20000000u);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

}  // namespace
}  // namespace Corvelin::MotionControl
