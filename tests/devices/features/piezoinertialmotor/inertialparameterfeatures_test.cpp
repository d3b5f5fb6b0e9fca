// The inertial motor channel's sub-message blocks: the drive operation
// parameters on the parameter-feature suite and what they add, the two
// read-only values, and how replies find the channel they name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/features/piezoinertialmotor/conversionfactorsdevicefeature.h"
#include "devices/features/piezoinertialmotor/currentpositiondevicefeature.h"
#include "devices/features/piezoinertialmotor/driveoperationsparamsdevicefeature.h"
#include "protocol/submessageqelcommand.h"
#include "support/hexbytes.h"
#include "support/namednotificationrecorder.h"
#include "support/parameterfeaturesuite.h"
#include "support/scriptedmodulebed.h"
#include "support/testmodule.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Testing::ParameterSuite {
namespace {

using Devices::Features::PiezoInertialMotor::DriveOperationsParamsDeviceFeature;

// The three message ids are set, request and reply, followed by the record size, the notification
// id and the name used in the log. Each setting row gives offset, width, signedness, lowest and
// highest value and whether it is read-only. The offsets 0, 2 and 6 with widths 2, 4 and 4 fill
// the 10 bytes exactly.
std::vector<FeatureCase> InertialCases() {
    FeatureCase drive{"DriveOperations",
                      SubmessageMaker<DriveOperationsParamsDeviceFeature>(),
                      0x08C0,
                      0x08C1,
                      0x08C2,
                      10,
                      81,
                      "SUBMSG_PZMOT_GET_DRIVEOPERATIONSPARAMS",
                      {{"drive.maximumVoltage", 0, 2, false, 85, 125, false, "Drive|Maximum Voltage", 4, 6, {}},
                       {"drive.stepRate", 2, 4, false, 1, 2000, false, "Drive|Step Rate", 2,
                        static_cast<ZORV_Unit>(20), {}},
                       {"drive.stepAcceleration", 6, 4, false, 1, 100000, false, "Drive|Step Acceleration", 3,
                        static_cast<ZORV_Unit>(20), {}}},
                      {"drive.maximumVoltage", "drive.stepRate", "drive.stepAcceleration"}};
    // Selects the block among those that share the same three message ids. It travels as 07 in the
    // request and as the word 07 00 at the head of the data messages.
    drive.subMessageId = 0x07;
    return {drive};
}

// Runs the shared suite's tests on this one case. What the suite does not cover for this feature
// follows in the fixture further down.
INSTANTIATE_TEST_SUITE_P(Inertial, ParameterFeaturesTest, ::testing::ValuesIn(InertialCases()), CaseName);

}  // namespace
}  // namespace Corvelin::MotionControl::Testing::ParameterSuite

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using Testing::Hex;
using Testing::Integer;
using Testing::ScriptedModuleBed;

// A request carries its arguments in the header itself: sub-message 07 and channel 01 take the two
// bytes where a data message has its length.
constexpr char InertialDriveRequest[] = "C1 08 07 01 50 01";
// 85 V, step rate 1000, acceleration 10000, on channel 1.
constexpr char InertialDriveReply[] = "C2 08 0E 00 81 50 07 00 01 00 55 00 E8 03 00 00 10 27 00 00";

// Brings up one feature on channel 1 and records its notifications from before the module is
// initialised, so that the very first load is seen as well.
class InertialDriveOperationsTest : public ::testing::Test {
protected:
    InertialDriveOperationsTest() {
        feature_->RegisterNotificationConsumer(&notifications_);
        bed_.Initialize();
    }
    // `notifications_` is declared last and therefore destroyed first, while `feature_` still
    // exists. The feature has to drop its pointer to it before that happens.
    ~InertialDriveOperationsTest() override { feature_->UnregisterNotificationConsumer(&notifications_); }

    // Declared before `feature_`, whose initialiser adds the feature to this bed's module.
    ScriptedModuleBed bed_;
    std::shared_ptr<DriveOperationsParamsDeviceFeature> feature_ =
        bed_.module.Add(std::make_shared<DriveOperationsParamsDeviceFeature>(
            FirmwareVersion(), std::make_shared<Protocol::Qel::SubmessageQelCommand>()));
    Testing::NamedNotificationRecorder notifications_;
};

TEST_F(InertialDriveOperationsTest, ASetSendsTheRecordUncheckedAndCachesItAsSent) {
    // With a null output and no wait, the getter sends its request and returns Success without any
    // reply.
    bed_.controller.Expect(InertialDriveRequest);
    EXPECT_EQ(feature_->GetDriveOperationsParams(nullptr, 0ms), ResultCode::Success);

    // The length 0E is 14: sub-message word, channel word and the 10-byte record. C8 00 is 200, D0
    // 07 00 00 is 2000 and A0 86 01 00 is 100000. The 200 lies above the setting's limit of 125,
    // which the record setter does not apply.
    bed_.controller.Expect("C0 08 0E 00 D0 01 07 00 01 00 C8 00 D0 07 00 00 A0 86 01 00");
    EXPECT_EQ(feature_->SetDriveOperationsParams(ZORV_PZIM_DriveOperationsParams{200, 2000, 100000}),
              ResultCode::Success);
    // With an output and no wait, the getter answers from the cached record. No reply was ever
    // sent, so these values can only come from the set itself.
    ZORV_PZIM_DriveOperationsParams cached{};
    EXPECT_EQ(feature_->GetDriveOperationsParams(&cached, 0ms), ResultCode::Success);
    // The unary plus compares a promoted copy instead of the struct member itself.
    EXPECT_EQ(+cached.maximumVoltage, 200);
    // Nothing was cached before the set, so all three settings are announced after the block's own
    // notification.
    EXPECT_EQ(notifications_.TakeEvents(),
              (std::vector<std::string>{"#81", "drive.maximumVoltage", "drive.stepRate", "drive.stepAcceleration"}));

    // A key outside the table is refused after the seed, and nothing is sent.
    EXPECT_EQ(feature_->UpdateParams(3, Integer(1), std::nullopt), ResultCode::InvalidArgument);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
    // The two are the request and the set. Neither the cached read nor the refused key adds one.
    EXPECT_EQ(bed_.controller.Requests().size(), 2U);
}

// A batch edits a copy of the loaded record. With no record to copy, the update must fail without
// leaving an empty copy behind, because a later try with the same batch number would then send
// zeros for the fields it did not change.
TEST_F(InertialDriveOperationsTest, AFailedSeedLeavesNoBatchCopyAndTheRetryStartsFromTheLoadedRecord) {
    constexpr std::int32_t Batch = 7;
    EXPECT_EQ(feature_->UpdateParams(1, Integer(1500), Batch), ResultCode::DataNotLoaded);
    EXPECT_EQ(feature_->GetParamsManager().GetExistingParams(Batch), nullptr);

    // The same batch number is used again on purpose: had the first try left a copy, this second
    // one would pick it up instead of the record loaded here.
    bed_.controller.Expect(InertialDriveRequest).Reply(InertialDriveReply);
    ASSERT_EQ(feature_->LoadParams(5000ms), ResultCode::Success);
    // Only the batch's copy changes with this call; the message is expected from
    // CompleteBatchUpdate. There 1500 is 0x5DC and goes out as DC 05 00 00 between the loaded 55
    // 00 and 10 27 00 00.
    EXPECT_EQ(feature_->UpdateParams(1, Integer(1500), Batch), ResultCode::Success);
    // 85 V and the loaded acceleration stay; the step rate is the batch's.
    bed_.controller.Expect("C0 08 0E 00 D0 01 07 00 01 00 55 00 DC 05 00 00 10 27 00 00");
    EXPECT_EQ(feature_->CompleteBatchUpdate(Batch), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

// Channels 1, 2 and 4 of one controller, each with its own feature.
TEST(InertialChannelWordTest, AReplyReachesEveryChannelWhoseBitItsChannelWordCarries) {
    // The channel byte of a module is a bit and not a number: 01, 02 and 04 stand for channels 1,
    // 2 and 3 of the mask. A reply is taken by a feature when its word has that module's bit set.
    ScriptedModuleBed bed;
    Testing::TestModule second(std::byte{0x02});
    Testing::TestModule fourth(std::byte{0x04});
    std::vector<std::shared_ptr<ConversionFactorsDeviceFeature>> features;
    for (Testing::TestModule* module : {&bed.module, &second, &fourth}) {
        // Every feature gets a command object of its own, since each is bound to a different
        // module.
        features.push_back(module->Add(std::make_shared<ConversionFactorsDeviceFeature>(
            FirmwareVersion(), std::make_shared<Protocol::Qel::SubmessageQelCommand>())));
    }
    bed.Initialize();
    // The other two modules use the same address, log and stream as the bed's, so all three see
    // each reply and only the channel word can tell them apart.
    second.Initialize(std::byte{0x50}, bed.log, bed.stream);
    fourth.Initialize(std::byte{0x50}, bed.log, bed.stream);

    // Reads the three caches without waiting, so it sends no request. A feature that has nothing
    // loaded yet counts as 0.
    const auto values = [&] {
        std::vector<std::uint32_t> read;
        for (const auto& feature : features) {
            std::uint32_t value = 0;
            read.push_back(feature->GetConversionFactors(&value, 0ms) == ResultCode::Success ? value : 0);
        }
        return read;
    };
    // The word 02 00 has only the second module's bit, so the first and the third still have
    // nothing loaded afterwards.
    bed.controller.Expect("C1 08 03 02 50 01").Reply("C2 08 08 00 81 50 03 00 02 00 22 00 00 00");
    EXPECT_EQ(features[1]->GetConversionFactors(nullptr, 5000ms), ResultCode::Success);
    EXPECT_EQ(values(), (std::vector<std::uint32_t>{0, 0x22, 0}));

    // Asked for by one channel, but answered with 07, which is 01 + 02 + 04. All three take it,
    // and the second one's 0x22 is overwritten.
    bed.controller.Expect("C1 08 03 04 50 01").Reply("C2 08 08 00 81 50 03 00 07 00 77 00 00 00");
    EXPECT_EQ(features[2]->GetConversionFactors(nullptr, 5000ms), ResultCode::Success);
    EXPECT_EQ(values(), (std::vector<std::uint32_t>{0x77, 0x77, 0x77}));
}

// The two read-only values: their request, their first value (announced
// even when 0), their size complaint.
struct InertialValueCase {
    const char* name;
    std::function<std::shared_ptr<DeviceFeature>(ScriptedModuleBed&)> make;
    // A 64-bit output holds the unsigned and the signed 32-bit value without loss.
    std::function<ResultCode(DeviceFeature&, std::int64_t*, std::chrono::milliseconds)> get;
    const char* request;
    // The sub-message id as it stands in a reply, low byte first: "40 00" for 0x40.
    const char* subMessageWord;
    ZORV_NotificationId notification;
    const char* replyName;
};

// The getter is a template argument, so the two lambdas need no captures and call exactly the
// member named by the case.
template <typename Feature, typename Value, ResultCode (Feature::*Get)(Value*, std::chrono::milliseconds)>
InertialValueCase InertialValueCaseOf(const char* name, const char* request, const char* word, ZORV_NotificationId id,
                            const char* replyName) {
    return {name,
            [](ScriptedModuleBed& bed) -> std::shared_ptr<DeviceFeature> {
                return bed.module.Add(
                    std::make_shared<Feature>(FirmwareVersion(), std::make_shared<Protocol::Qel::SubmessageQelCommand>()));
            },
            [](DeviceFeature& feature, std::int64_t* out, std::chrono::milliseconds wait) {
                Value value{};
                // A null output must reach the feature as null, because the getter behaves
                // differently then: it requests without needing a value. The reference cast throws
                // if the object is not the feature the case was made for.
                const ResultCode result = (dynamic_cast<Feature&>(feature).*Get)(out != nullptr ? &value : nullptr, wait);
                // The widening happens here and keeps the type's meaning: FF FF FF FF becomes -1
                // from a signed value and 4294967295 from an unsigned one.
                if (out != nullptr) {
                    *out = value;
                }
                return result;
            },
            request, word, id, replyName};
}

// Takes each value through its states in order: unbound, bound but not loaded, loaded with 0,
// loaded with the same 0 again, and changed.
TEST(InertialValueFeaturesTest, RequestAnnounceTheFirstValueAndRefuseOtherSizes) {
    const std::vector<InertialValueCase> cases = {
        InertialValueCaseOf<ConversionFactorsDeviceFeature, std::uint32_t, &ConversionFactorsDeviceFeature::GetConversionFactors>(
            "conversion factor", "C1 08 03 01 50 01", "03 00", 89, "SUBGMSG_PZMOT_GET_CONVFACTORS"),
        InertialValueCaseOf<CurrentPositionDeviceFeature, std::int32_t, &CurrentPositionDeviceFeature::GetCurrentPosition>(
            "current position", "C1 08 40 01 50 01", "40 00", 67, "Get_PZMOT_CURRENTPOS"),
    };
    for (const InertialValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedModuleBed bed;
        const auto feature = c.make(bed);
        std::int64_t value = 0;
        EXPECT_EQ(c.get(*feature, &value, 0ms), ResultCode::NotInitialized);
        Testing::NamedNotificationRecorder notifications;
        feature->RegisterNotificationConsumer(&notifications);
        bed.Initialize();

        // With an output and no wait, the getter only looks at the cache. It reports the missing
        // value and does not send a request for it.
        EXPECT_EQ(c.get(*feature, &value, 0ms), ResultCode::DataNotLoaded);
        EXPECT_TRUE(bed.controller.Requests().empty());
        bed.controller.Expect(c.request);
        EXPECT_EQ(c.get(*feature, nullptr, 0ms), ResultCode::Success);

        const std::string head = std::string("C2 08 08 00 81 50 ") + c.subMessageWord + " 01 00 ";
        // The first reply has three value bytes, 6 + 7 = 13 in all, and must neither end the wait
        // nor be stored. The call succeeds on the second, which has the full 14.
        bed.controller.Expect(c.request)
            .Reply(Hex(std::string("C2 08 07 00 81 50 ") + c.subMessageWord + " 01 00 01 02 03"))
            .Reply(Hex(head + "00 00 00 00"));
        EXPECT_EQ(c.get(*feature, &value, 5000ms), ResultCode::Success);
        EXPECT_EQ(value, 0);
        EXPECT_TRUE(bed.log->WaitFor(std::string("Received ") + c.replyName +
                                         " packet with unexpected size (13 bytes, expected 14). The packet was ignored.",
                                     60s));
        // Two requests with two replies: the first repeats the 0 already held, the second has all
        // bits set.
        bed.controller.Expect(c.request).Reply(Hex(head + "00 00 00 00"));
        bed.controller.Expect(c.request).Reply(Hex(head + "FF FF FF FF"));
        EXPECT_EQ(c.get(*feature, &value, 5000ms), ResultCode::Success);
        EXPECT_EQ(c.get(*feature, &value, 5000ms), ResultCode::Success);
        EXPECT_EQ(value, std::string(c.name) == "current position" ? -1 : 0xFFFFFFFFLL);
        const std::string id = "#" + std::to_string(c.notification);
        // Three valid replies but two notifications: the first 0 is announced because nothing was
        // held before, the repeated 0 is not, and the change to all ones is.
        EXPECT_EQ(notifications.Events(), (std::vector<std::string>{id, id}));
        EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
        // The recorder belongs to this pass of the loop and is destroyed before the feature.
        feature->UnregisterNotificationConsumer(&notifications);
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
