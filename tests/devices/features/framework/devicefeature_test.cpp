/*
 * Exercises the base class of the features directly, bound by hand to a stub stream, a stub remote
 * and a capturing log rather than through a module. InitializeQelMessageProcessor is the dividing
 * step: before it, logging and sending are refused; after it, the feature logs and the command
 * object it shares can send. Waiting rests on a single time stamp, and a wait succeeds once that
 * stamp is later than the time it was given. Notifications work without binding and go to the
 * registered consumers.
 */
#include "devices/features/framework/devicefeature.h"

#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <memory>
#include <vector>

#include "protocol/standardqelcommand.h"
#include "support/logcapture.h"
#include "support/notificationrecorder.h"
#include "support/stubdatastream.h"
#include "support/stubremoteprovider.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using ::testing::ElementsAre;
using ::testing::Return;

// The parts have types of their own, hence the casts, and the order is major, interim, minor.
// Version(1, 2, 3) packs to 0x010203, one byte per part.
FirmwareVersion Version(int major, int interim, int minor) {
    return FirmwareVersion(static_cast<FirmwareVersionMajor>(major), static_cast<FirmwareVersionInterim>(interim),
                           static_cast<FirmwareVersionMinor>(minor));
}

// Stands in for the log where a test has to choose the result that the logger returns.
class MockLogger : public Logging::IAddTextToLog {
public:
    MOCK_METHOD(ResultCode, AddTextToLog, (Logging::LogLevel, Logging::LogCategory, const std::string&), (override));
};

class DeviceFeatureTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the feature, remote and log still exist
    // when the stream stops.
    void TearDown() override { stream->Stop(); }

    // Has to stay declared above the feature: members are initialised in declaration order, and
    // the feature's initialiser takes this pointer. Keeping it here also lets tests send through
    // the same object that the feature binds.
    std::shared_ptr<Protocol::Qel::StandardQelCommand> command =
        std::make_shared<Protocol::Qel::StandardQelCommand>();
    DeviceFeature feature{Version(1, 2, 3), {QelProcessorKey(0x0444, 0), QelProcessorKey(0x08C2, 0x40)}, command};
    Testing::StubRemoteProvider remote{std::byte{0x50}, std::byte{0x01}};
    std::shared_ptr<Testing::StubDataStream> stream = std::make_shared<Testing::StubDataStream>();
    std::shared_ptr<Testing::LogCapture> log = std::make_shared<Testing::LogCapture>();
};

TEST_F(DeviceFeatureTest, CarriesItsKeysAndRequiredFirmware) {
    EXPECT_THAT(feature.GetCommandKeysForProcessMessage(),
                ElementsAre(QelProcessorKey(0x0444, 0), QelProcessorKey(0x08C2, 0x40)));
    EXPECT_EQ(feature.GetRequiredFirmwareVersion().ToUInt32(), 0x010203u);

    // Setting keys replaces the earlier list rather than adding to it, so one key is left of what
    // were two.
    feature.SetCommandKeysForProcessMessage({QelProcessorKey(0x0212, 0)});
    EXPECT_THAT(feature.GetCommandKeysForProcessMessage(), ElementsAre(QelProcessorKey(0x0212, 0)));
}

TEST_F(DeviceFeatureTest, LogsOnlyOnceTheModuleHasHandedOverALogger) {
    EXPECT_EQ(feature.AddTextToLog(Logging::LogLevel::Error, Logging::LogCategory::Internal, "early"),
              ResultCode::Fail);

    feature.InitializeQelMessageProcessor(log, &remote, &remote, stream);
    EXPECT_EQ(feature.AddTextToLog(Logging::LogLevel::Error, Logging::LogCategory::Internal, "late"),
              ResultCode::Success);
    const auto entries = log->Entries();
    // The early text was refused and not queued for later, which is why one entry is found instead
    // of two.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "late");
    EXPECT_EQ(entries[0].level, Logging::LogLevel::Error);
    EXPECT_EQ(entries[0].category, Logging::LogCategory::Internal);
}

TEST_F(DeviceFeatureTest, ReturnsTheLoggersOwnResult) {
    auto logger = std::make_shared<MockLogger>();
    // InvalidArgument differs from the Fail given without a logger and from a plain Success, so it
    // can only have come from the logger.
    EXPECT_CALL(*logger, AddTextToLog(Logging::LogLevel::None, Logging::LogCategory::User, "x"))
        .WillOnce(Return(ResultCode::InvalidArgument));
    feature.InitializeQelMessageProcessor(logger, &remote, &remote, stream);
    EXPECT_EQ(feature.AddTextToLog(Logging::LogLevel::None, Logging::LogCategory::User, "x"),
              ResultCode::InvalidArgument);
}

TEST_F(DeviceFeatureTest, InitializationBindsTheCommandObject) {
    // The command was handed to the feature's constructor, but that alone does not bind it.
    EXPECT_EQ(command->SendHeaderMessage(0x0443, std::byte{0}), ResultCode::NotInitialized);
    feature.InitializeQelMessageProcessor(log, &remote, &remote, stream);
    EXPECT_TRUE(command->IsInitialized());
    EXPECT_EQ(command->SendHeaderMessage(0x0443, std::byte{0}), ResultCode::Success);
    // A count of one also shows that the refused send above never reached the stream.
    EXPECT_EQ(stream->GetWriteCount(), 1u);
}

TEST_F(DeviceFeatureTest, FeatureWithoutCommandObjectStillTakesTheLogger) {
    // Binding has to cope with a null command object and still store the logger.
    DeviceFeature bare(FirmwareVersion(), {}, nullptr);
    bare.InitializeQelMessageProcessor(log, &remote, &remote, stream);
    EXPECT_EQ(bare.AddTextToLog(Logging::LogLevel::Warning, Logging::LogCategory::User, "x"), ResultCode::Success);
}

TEST_F(DeviceFeatureTest, BaseAcceptsNoMessage) {
    // The message is well formed and its id 0x0444 is among this feature's keys, yet it is
    // rejected: the keys say what a feature wants to see, and accepting a message is left to
    // derived classes.
    EXPECT_FALSE(feature.ProcessQelMessage(0x0444, {std::byte{0x44}, std::byte{0x04}, std::byte{1}, std::byte{0},
                                                    std::byte{0x01}, std::byte{0x50}}));
}

TEST_F(DeviceFeatureTest, LastProcessedTimeStartsBeforeAnyCommandAndKeepsTheStamp) {
    const auto beforeSending = Clock::now();
    EXPECT_LT(feature.GetLastMessageProcessedAt(), beforeSending);
    // The deadline is already reached when the wait begins, so this tests the stamp without
    // blocking.
    EXPECT_FALSE(feature.WaitForMessageProcessedAfter(beforeSending, Clock::now(), {}));

    const auto stamp = Clock::now();
    feature.SetLastMessageProcessedAt(stamp);
    EXPECT_EQ(feature.GetLastMessageProcessedAt(), stamp);
    // There is no deadline here. The call returns because the stamp already lies after
    // beforeSending; with an older stamp it would go on waiting.
    EXPECT_TRUE(feature.WaitForMessageProcessedAfter(beforeSending, std::nullopt, {}));
    // Only a strictly later stamp counts.
    EXPECT_FALSE(feature.WaitForMessageProcessedAfter(stamp, Clock::now(), {}));
}

TEST_F(DeviceFeatureTest, WaitWakesWhenAnotherThreadStamps) {
    const auto after = Clock::now();
    auto woken = std::async(std::launch::async, [&] { return feature.WaitForMessageProcessedAfter(after, std::nullopt, {}); });
    // A timeout here shows that the other thread is still blocked, or has yet to start, and has
    // not returned early. The pause also puts the stamp set next clearly later than the time being
    // waited on.
    EXPECT_EQ(woken.wait_for(50ms), std::future_status::timeout);
    feature.SetLastMessageProcessedAt(Clock::now());
    // The 60 s is a ceiling for a slow machine, not an expected duration.
    ASSERT_EQ(woken.wait_for(60s), std::future_status::ready);
    EXPECT_TRUE(woken.get());
}

TEST_F(DeviceFeatureTest, WaitEndsAtItsDeadline) {
    const auto after = Clock::now();
    EXPECT_FALSE(feature.WaitForMessageProcessedAfter(after, after + 20ms, {}));
    EXPECT_GE(Clock::now(), after + 20ms);
}

// A feature that never accepts a packet is never stamped: every wait on it
// ends in Timeout, or at once for no wait.
TEST_F(DeviceFeatureTest, WaitsOnAFeatureThatAcceptsNothingTimeOut) {
    feature.InitializeQelMessageProcessor(log, &remote, &remote, stream);
    stream->SetInlineResponder([&](const std::vector<std::byte>& written) {
        feature.ProcessQelMessage(0x0444, written);  // rejected, so no stamp
    });
    // The write itself succeeds and a message does come back, but a rejected message sets no
    // stamp, so the wait runs its full 20 ms.
    EXPECT_EQ(command->SendHeaderMessageAndWaitForResponse(0x0443, std::byte{0}, 20ms, feature), ResultCode::Timeout);
    EXPECT_EQ(command->SendHeaderMessageAndWaitForResponse(0x0443, std::byte{0}, 0ms, feature), ResultCode::Success);
}

TEST_F(DeviceFeatureTest, NotifiesEveryRegisteredConsumerOnce) {
    Testing::NotificationRecorder first;
    Testing::NotificationRecorder second;
    feature.Notify(ZORV_NotificationId_ResponseChanged, 1, 2);  // nobody listens yet

    feature.RegisterNotificationConsumer(&first);
    // A repeated registration must not deliver twice, and the null one below must be ignored
    // rather than called later.
    feature.RegisterNotificationConsumer(&first);
    feature.RegisterNotificationConsumer(&second);
    feature.RegisterNotificationConsumer(nullptr);
    feature.Notify(ZORV_NotificationId_HardwareInfoChanged, 7, 8);

    feature.UnregisterNotificationConsumer(&second);
    feature.Notify(ZORV_NotificationId_RichResponseChanged, 0, 0);

    // Of three notifications the first recorder holds two: the one sent before registration is
    // lost, and the next arrives once despite the double registration. The second recorder was
    // removed before the last one, so it holds one.
    const auto entries = first.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, ZORV_NotificationId{ZORV_NotificationId_HardwareInfoChanged});
    EXPECT_EQ(entries[0].param1, 7u);
    EXPECT_EQ(entries[0].param2, 8u);
    EXPECT_EQ(entries[1].id, ZORV_NotificationId{ZORV_NotificationId_RichResponseChanged});
    EXPECT_THAT(second.Ids(), ElementsAre(ZORV_NotificationId{ZORV_NotificationId_HardwareInfoChanged}));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
