/*
 * Exercises the path of a notification from a provider through a device feature to plain C
 * callbacks, and the low-address memory that lets a 32-bit parameter carry a pointer. Callbacks
 * append to one mutex-guarded log, which tests empty with TakeDeliveries before comparing it with
 * the expected deliveries. Several tests change the consumer list or handler table from inside a
 * running call, to pin down what a walk in progress may still visit. The last tests cover the
 * block pool itself: nesting, reuse, exhaustion and one pool per thread.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "devices/features/framework/notificationdevicefeature.h"
#include "utilities/notificationprovider.h"
#include "support/notificationrecorder.h"
#include "utilities/lowaddressblock.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using ::testing::ElementsAre;

struct Delivery {
    int callback;
    ZORV_NotificationId id;
    std::uint32_t param1;
    std::uint32_t param2;
    std::uint32_t userData;

    // The defaulted comparison covers all five fields, so one ElementsAre match checks callback,
    // id, both parameters and user data together.
    bool operator==(const Delivery&) const = default;
};

// Application callbacks are plain C functions, so what they see goes to a
// process-wide log that each test clears.
std::mutex deliveriesMutex;
std::vector<Delivery> deliveries;

// Copies the fields out of the notification instead of keeping the pointer, so the log does not
// depend on the record living on after the callback returns. The callback number tells which
// function ran, since the notification itself does not carry it.
void Record(int callback, const ZORV_Notification* notification, unsigned userData) {
    std::lock_guard lock(deliveriesMutex);
    deliveries.push_back({callback, notification->id, notification->param1, notification->param2, userData});
}

void CallbackA(const ZORV_Notification* notification, unsigned userData) { Record(1, notification, userData); }
void CallbackB(const ZORV_Notification* notification, unsigned userData) { Record(2, notification, userData); }

// Swaps the log for an empty vector under the lock, so reading and clearing are one step and no
// delivery can fall between them. A second call right afterwards returns an empty vector, which
// the tests use to look at successive phases separately.
std::vector<Delivery> TakeDeliveries() {
    std::lock_guard lock(deliveriesMutex);
    return std::exchange(deliveries, {});
}

class NotificationsTest : public ::testing::Test {
protected:
    // The log outlives a single test, so entries left by an earlier one would otherwise be counted
    // here.
    void SetUp() override { TakeDeliveries(); }

    // Declared before device_ and therefore destroyed after it, so a device feature that is still
    // registered never outlives the provider it points to.
    NotificationProvider provider_;
    NotificationDeviceFeature device_;
};

TEST_F(NotificationsTest, ReachesTheApplicationCallbackWithTheRecordAsRaised) {
    device_.RegisterNotificationProvider(&provider_);
    ASSERT_EQ(device_.AddNotificationHandler(&CallbackA, 7), ResultCode::Success);

    provider_.Notify(ZORV_NotificationId_StatusItemsChanged, 0xDEADBEEF, 6);

    // The id compares as its number, 50, and 0xDEADBEEF does not fit a signed 32-bit integer, so a
    // signed detour on the way would be a risk this value exposes.
    EXPECT_THAT(TakeDeliveries(), ElementsAre(Delivery{1, 50, 0xDEADBEEF, 6, 7}));
}

TEST_F(NotificationsTest, WithoutHandlersANotificationGoesNowhere) {
    device_.RegisterNotificationProvider(&provider_);
    provider_.Notify(ZORV_NotificationId_HardwareInfoChanged, 0, 0);
    EXPECT_TRUE(TakeDeliveries().empty());
}

TEST_F(NotificationsTest, RegisteringAgainReplacesTheUserData) {
    device_.RegisterNotificationProvider(&provider_);
    ASSERT_EQ(device_.AddNotificationHandler(&CallbackA, 1), ResultCode::Success);
    // The callback address is the key of the table: the second call overwrites user data 1 with 2
    // and still returns Success, so the count stays 1 and one notification gives one delivery.
    ASSERT_EQ(device_.AddNotificationHandler(&CallbackA, 2), ResultCode::Success);
    EXPECT_EQ(device_.GetNotificationHandlerCount(), 1u);

    provider_.Notify(ZORV_NotificationId_ResponseChanged, 0, 0);

    EXPECT_THAT(TakeDeliveries(), ElementsAre(Delivery{1, 56, 0, 0, 2}));
}

TEST_F(NotificationsTest, CallsEveryHandlerInAscendingAddressOrder) {
    device_.RegisterNotificationProvider(&provider_);
    // CallbackB is added first on purpose, so that delivery in order of registration could not be
    // mistaken for delivery in address order when CallbackA has the lower address.
    ASSERT_EQ(device_.AddNotificationHandler(&CallbackB, 20), ResultCode::Success);
    ASSERT_EQ(device_.AddNotificationHandler(&CallbackA, 10), ResultCode::Success);

    provider_.Notify(ZORV_NotificationId_RichResponseChanged, 1, 2);

    // Which function lies lower is up to the linker, so the expected order is worked out at run
    // time. std::less gives a total order over pointers, which the built-in < does not promise for
    // unrelated functions.
    const bool aFirst = std::less<ZORV_NotificationCallback>()(&CallbackA, &CallbackB);
    const Delivery a{1, 42, 1, 2, 10};
    const Delivery b{2, 42, 1, 2, 20};
    EXPECT_THAT(TakeDeliveries(), aFirst ? ElementsAre(a, b) : ElementsAre(b, a));
}

TEST_F(NotificationsTest, NullCallbacksAreRefusedAndUnknownRemovalsSucceed) {
    EXPECT_EQ(device_.AddNotificationHandler(nullptr, 1), ResultCode::InvalidArgument);
    EXPECT_EQ(device_.RemoveNotificationHandler(nullptr), ResultCode::InvalidArgument);
    EXPECT_EQ(device_.GetNotificationHandlerCount(), 0u);
    // Removing a callback that was never added is a success, so callers need not track whether it
    // is registered; only null is an argument error.
    EXPECT_EQ(device_.RemoveNotificationHandler(&CallbackA), ResultCode::Success);

    ASSERT_EQ(device_.AddNotificationHandler(&CallbackA, 1), ResultCode::Success);
    EXPECT_EQ(device_.RemoveNotificationHandler(&CallbackA), ResultCode::Success);
    // The provider is connected after the handler has come and gone, so the silence that follows
    // comes from the empty table and not from a missing provider.
    device_.RegisterNotificationProvider(&provider_);
    provider_.Notify(ZORV_NotificationId_HardwareInfoChanged, 0, 0);
    EXPECT_TRUE(TakeDeliveries().empty());
}

TEST_F(NotificationsTest, EachModuleHasItsOwnHandlerTable) {
    NotificationProvider channelProvider;
    NotificationDeviceFeature channel;
    device_.RegisterNotificationProvider(&provider_);
    channel.RegisterNotificationProvider(&channelProvider);
    ASSERT_EQ(device_.AddNotificationHandler(&CallbackA, 1), ResultCode::Success);
    ASSERT_EQ(channel.AddNotificationHandler(&CallbackB, 2), ResultCode::Success);

    // Notified in the reverse of the order in which the features were set up. The log must read B
    // then A, with ids 10 and 56, which shows that neither provider reaches the other feature's
    // handlers.
    channelProvider.Notify(ZORV_NotificationId_HardwareInfoChanged, 0, 0);
    provider_.Notify(ZORV_NotificationId_ResponseChanged, 0, 0);

    EXPECT_THAT(TakeDeliveries(), ElementsAre(Delivery{2, 10, 0, 0, 2}, Delivery{1, 56, 0, 0, 1}));
}

TEST_F(NotificationsTest, ProvidersAreRegisteredInListOrderAndUnregisteredAllTogether) {
    NotificationProvider second;
    // Null is skipped and the repeated provider_ counts once, so four list entries give two
    // providers and provider_ sees a single consumer.
    device_.RegisterNotificationProviders({&provider_, nullptr, &second, &provider_});
    EXPECT_EQ(device_.GetNotificationProviderCount(), 2u);
    EXPECT_EQ(provider_.GetConsumerCount(), 1u);
    ASSERT_EQ(device_.AddNotificationHandler(&CallbackA, 0), ResultCode::Success);

    second.Notify(ZORV_NotificationId_HardwareInfoChanged, 0, 0);
    EXPECT_EQ(TakeDeliveries().size(), 1u);

    // Both sides must forget each other: the feature drops its providers and each provider drops
    // its consumer. The step is also needed for lifetime, because second is a local that dies
    // before the fixture's device_.
    device_.UnregisterAllNotificationProviders();
    EXPECT_EQ(device_.GetNotificationProviderCount(), 0u);
    EXPECT_EQ(provider_.GetConsumerCount(), 0u);
    EXPECT_EQ(second.GetConsumerCount(), 0u);
    provider_.Notify(ZORV_NotificationId_HardwareInfoChanged, 0, 0);
    second.Notify(ZORV_NotificationId_HardwareInfoChanged, 0, 0);
    EXPECT_TRUE(TakeDeliveries().empty());
}

TEST_F(NotificationsTest, SingleProviderRegistrationIgnoresNullAndUnregisters) {
    device_.RegisterNotificationProvider(nullptr);
    device_.UnregisterNotificationProvider(nullptr);
    device_.RegisterNotificationProvider(&provider_);
    device_.UnregisterNotificationProvider(&provider_);
    EXPECT_EQ(provider_.GetConsumerCount(), 0u);
    EXPECT_EQ(device_.GetNotificationProviderCount(), 0u);
}

TEST(NotificationProviderTest, HoldsAConsumerOnceAndIgnoresNull) {
    NotificationProvider provider;
    Testing::NotificationRecorder recorder;
    provider.RegisterNotificationConsumer(nullptr);
    provider.RegisterNotificationConsumer(&recorder);
    // The repeated registration is ignored, otherwise the single Notify below would leave two
    // entries in the recorder.
    provider.RegisterNotificationConsumer(&recorder);
    EXPECT_EQ(provider.GetConsumerCount(), 1u);

    provider.Notify(ZORV_NotificationId_DataStreamOpened, 3, 4);
    ASSERT_EQ(recorder.Entries().size(), 1u);
    EXPECT_EQ(recorder.Entries()[0].param1, 3u);
    EXPECT_EQ(recorder.Entries()[0].param2, 4u);

    provider.UnregisterNotificationConsumer(&recorder);
    // Unregistering a consumer that is no longer held does nothing, so cleanup code may run twice.
    // The entry count stays at 1 because the later Notify finds no consumer.
    provider.UnregisterNotificationConsumer(&recorder);
    provider.Notify(ZORV_NotificationId_DataStreamOpened, 0, 0);
    EXPECT_EQ(recorder.Entries().size(), 1u);
}

// A consumer that unregisters itself (and optionally another consumer) from
// the provider that is calling it.
class SelfRemovingConsumer : public Testing::NotificationRecorder {
public:
    SelfRemovingConsumer(INotificationProvider& provider, INotificationConsumer* other)
        : provider_(provider), other_(other) {}

    // Records first and unregisters afterwards, so the call itself is counted. Both removals
    // happen while the provider is still inside Notify, so its walk has to cope with the current
    // entry and a possibly unvisited one disappearing.
    void ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override {
        NotificationRecorder::ConsumeNotification(id, param1, param2);
        provider_.UnregisterNotificationConsumer(this);
        if (other_ != nullptr) {
            provider_.UnregisterNotificationConsumer(other_);
        }
    }

private:
    INotificationProvider& provider_;
    INotificationConsumer* other_;
};

TEST(NotificationProviderTest, AConsumerMayUnregisterItselfAndOthersDuringTheWalk) {
    NotificationProvider provider;
    Testing::NotificationRecorder other;
    SelfRemovingConsumer remover(provider, &other);
    provider.RegisterNotificationConsumer(&remover);
    provider.RegisterNotificationConsumer(&other);

    provider.Notify(ZORV_NotificationId_DataStreamError, 0, 0);
    // The second round finds an empty list. Without it, a removal that was postponed and then lost
    // would not show in the call counts.
    provider.Notify(ZORV_NotificationId_DataStreamError, 0, 0);

    EXPECT_EQ(remover.Count(ZORV_NotificationId_DataStreamError), 1u);
    // The other consumer was called only if the walk reached it first.
    EXPECT_LE(other.Count(ZORV_NotificationId_DataStreamError), 1u);
    EXPECT_EQ(provider.GetConsumerCount(), 0u);
}

// Handlers that change the table from inside their own call.
NotificationDeviceFeature* tableUnderTest = nullptr;

void RemovesItself(const ZORV_Notification* notification, unsigned userData) {
    Record(3, notification, userData);
    EXPECT_EQ(tableUnderTest->RemoveNotificationHandler(&RemovesItself), ResultCode::Success);
}

void RemovesBoth(const ZORV_Notification* notification, unsigned userData) {
    Record(4, notification, userData);
    EXPECT_EQ(tableUnderTest->RemoveNotificationHandler(&RemovesBoth), ResultCode::Success);
    EXPECT_EQ(tableUnderTest->RemoveNotificationHandler(&CallbackA), ResultCode::Success);
    EXPECT_EQ(tableUnderTest->RemoveNotificationHandler(&CallbackB), ResultCode::Success);
}

TEST_F(NotificationsTest, AHandlerMayRemoveItselfDuringTheWalk) {
    tableUnderTest = &device_;
    ASSERT_EQ(device_.AddNotificationHandler(&RemovesItself, 5), ResultCode::Success);
    ASSERT_EQ(device_.AddNotificationHandler(&CallbackA, 6), ResultCode::Success);

    // Calls the feature directly as a consumer, so no provider is needed. Two rounds separate the
    // handlers: the one that removes itself appears once, CallbackA appears twice, whichever of
    // them has the lower address.
    device_.ConsumeNotification(ZORV_NotificationId_HardwareInfoChanged, 0, 0);
    device_.ConsumeNotification(ZORV_NotificationId_HardwareInfoChanged, 0, 0);

    const auto seen = TakeDeliveries();
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const Delivery& d) { return d.callback == 3; }), 1);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const Delivery& d) { return d.callback == 1; }), 2);
    EXPECT_EQ(device_.GetNotificationHandlerCount(), 1u);
}

TEST_F(NotificationsTest, AHandlerRemovedByAnEarlierOneIsNotCalled) {
    tableUnderTest = &device_;
    ASSERT_EQ(device_.AddNotificationHandler(&RemovesBoth, 5), ResultCode::Success);
    ASSERT_EQ(device_.AddNotificationHandler(&CallbackA, 6), ResultCode::Success);
    ASSERT_EQ(device_.AddNotificationHandler(&CallbackB, 7), ResultCode::Success);

    device_.ConsumeNotification(ZORV_NotificationId_HardwareInfoChanged, 0, 0);

    // The walk runs in address order: whatever lies below RemovesBoth was
    // called before it, nothing above it is called after its removal.
    std::vector<int> expected;
    // Rebuilds the expected order from the real addresses. If CallbackA is below RemovesBoth and
    // CallbackB above it, the result is 1, 4; if both are above, it is just 4.
    const std::less<ZORV_NotificationCallback> below;
    for (auto [callback, number] : {std::pair{&CallbackA, 1}, std::pair{&CallbackB, 2}}) {
        if (below(callback, &RemovesBoth)) {
            expected.push_back(number);
        }
    }
    // The loop pushes A before B whatever their addresses, so the pair is swapped when B is the
    // lower one.
    if (expected.size() == 2 && below(&CallbackB, &CallbackA)) {
        std::swap(expected[0], expected[1]);
    }
    expected.push_back(4);
    std::vector<int> called;
    for (const auto& delivery : TakeDeliveries()) {
        called.push_back(delivery.callback);
    }
    EXPECT_EQ(called, expected);
    EXPECT_EQ(device_.GetNotificationHandlerCount(), 0u);
}

// An address-carrying notification, as the settings layer raises it: the
// block lies below 4 GiB and holds the data while the callback runs.
std::vector<char> nameSeenByCallback;

// Copies param2 bytes from the address in param1 while the block still exists; the test looks at
// the copy after the block has been released. A zero address, which an invalid block reports,
// leaves the result empty instead of being dereferenced.
void ReadsTheBlock(const ZORV_Notification* notification, unsigned) {
    nameSeenByCallback.clear();
    if (notification->param1 != 0) {
        const auto* block = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(notification->param1));
        nameSeenByCallback.assign(block, block + notification->param2);
    }
}

TEST_F(NotificationsTest, AnAddressParameterPointsAtTheBlockDuringTheCallback) {
    device_.RegisterNotificationProvider(&provider_);
    ASSERT_EQ(device_.AddNotificationHandler(&ReadsTheBlock, 0), ResultCode::Success);
    // The whole array is zeroed, so all 128 bytes are defined when copied and the 14-character
    // name stays terminated in the callback's copy.
    char name[128] = {};
    std::strcpy(name, "home.direction");

    {
        Utilities::LowAddressBlock block(name, sizeof(name));
        ASSERT_TRUE(block.IsValid()) << "no memory below 4 GiB on this machine";
        provider_.Notify(ZORV_NotificationId_SettingChanged, block.GetAddress32(), sizeof(name));
    }

    ASSERT_EQ(nameSeenByCallback.size(), sizeof(name));
    EXPECT_STREQ(nameSeenByCallback.data(), "home.direction");
}

TEST(LowAddressBlockTest, BlocksLieBelow4GiBAndNestWithoutOverlap) {
    Utilities::LowAddressBlock outer(128);
    ASSERT_TRUE(outer.IsValid());
    // The full-width pointer equals its 32-bit form, so no address bits are lost when it travels
    // in a notification parameter. The size-only constructor also gives zeroed memory, sampled at
    // the last byte.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(outer.Data()), outer.GetAddress32());
    EXPECT_EQ(outer.Size(), 128u);
    EXPECT_EQ(outer.Data()[127], std::byte{0});
    const std::uint32_t outerAddress = outer.GetAddress32();
    {
        const std::byte ids[6] = {std::byte{1}, std::byte{2}, std::byte{3}, std::byte{4}, std::byte{5}, std::byte{6}};
        Utilities::LowAddressBlock inner(ids, sizeof(ids));
        ASSERT_TRUE(inner.IsValid());
        EXPECT_GE(inner.GetAddress32(), outerAddress + 128);
        EXPECT_EQ(inner.Data()[5], std::byte{6});
    }
    // The inner block's space is handed out again.
    Utilities::LowAddressBlock next(16);
    // Release works like a stack: once inner is gone, the next block starts right behind outer, at
    // its address plus 128. Blocks therefore have to end in the reverse order of their creation,
    // which nested scopes give.
    EXPECT_EQ(next.GetAddress32(), outerAddress + 128);
}

TEST(LowAddressBlockTest, ARequestThatDoesNotFitGivesAnEmptyBlock) {
    // One byte more than the pool holds fails at once and takes nothing from it, which is why the
    // request for exactly PoolSize below still succeeds. That request also needs earlier blocks on
    // this thread to have been released.
    Utilities::LowAddressBlock tooLarge(Utilities::LowAddressBlock::PoolSize + 1);
    EXPECT_FALSE(tooLarge.IsValid());
    EXPECT_EQ(tooLarge.GetAddress32(), 0u);
    EXPECT_EQ(tooLarge.Data(), nullptr);
    EXPECT_EQ(tooLarge.Size(), 0u);

    Utilities::LowAddressBlock whole(Utilities::LowAddressBlock::PoolSize);
    EXPECT_TRUE(whole.IsValid());
    Utilities::LowAddressBlock exhausted(1);
    EXPECT_EQ(exhausted.GetAddress32(), 0u);

    // The explicit std::size_t keeps the zero from being read as a null pointer. A request for no
    // bytes gives an invalid block like a failed one, so callers have one case to handle.
    Utilities::LowAddressBlock empty(std::size_t{0});
    EXPECT_FALSE(empty.IsValid());
}

TEST(LowAddressBlockTest, EveryThreadHasAPoolOfItsOwn) {
    Utilities::LowAddressBlock here(64);
    std::uint32_t there = 0;
    std::thread other([&] {
        Utilities::LowAddressBlock block(64);
        // Only the number leaves the thread, since the block ends with the lambda. The join below
        // must come before there is read, or the two threads would race on it.
        there = block.GetAddress32();
    });
    other.join();
    ASSERT_TRUE(here.IsValid());
    EXPECT_NE(there, 0u);
    EXPECT_NE(there, here.GetAddress32());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
