// Through the C interface, with a scripted stepper on loopback TCP whose
// packet callback waits: what the stream holds back behind it stays within
// its bound whatever is registered, log lines written at once included;
// ten seconds of statuses fit with every callback kind registered; what is
// left out is told to a logging callback while the packet callback still
// waits; and the stream's own notifications come even then. A callback
// registered again while statuses are held for it (the same function,
// never unregistered, with new user data or the same) still receives each
// of them, in order, with the user data it was last registered with; one
// unregistered and then registered anew receives none of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/startedlibrary.h"
#include "support/wiredstepper.h"
#include "threading/callbackdelivery.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace heldbackbound {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Threading::CallbackDelivery;
using Wire = Testing::WiredStepper::Wire;

// Pushed statuses are numbered from here; the controller's own answers
// carry 0.
constexpr std::int32_t FirstNumber = 1000;
// Statuses per write: the controller pushes as fast as the connection
// takes them.
constexpr int Batch = 50;
// For what comes eventually; only ends a hung test.
constexpr auto Eventually = 60s;
constexpr const char* FellBehind = "Callbacks fell behind: ";
// What a held status may take with every callback kind registered, by the
// delivery's count of what its calls take where they lie: the bytes of its
// packets (the status, and what the library sends after it), shared by the
// packet and packets-transceived callbacks, and the parameters of each
// notification it raises, back to back in batches. With a call of its own
// for each, it took some 350 bytes; with an allocation for each too, 1,100.
constexpr std::size_t MostBytesPerStatus = 128;
// A stepper's status packet: the least a held status can take, its copy.
constexpr std::size_t StatusBytes = 20;

// The packet callback: the first numbered status waits until the test
// releases it; the numbers seen, in order.
struct Hold {
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    bool released = false;
    std::vector<std::int64_t> numbers;

    void Release() {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    }
    bool WaitUntilHolding() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, Eventually, [this] { return holding; });
    }
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return numbers.size();
    }
    // Waits for `count` statuses for as long as they keep coming.
    bool WaitForCount(std::size_t count) {
        std::unique_lock lock(mutex);
        for (std::size_t seen = numbers.size(); numbers.size() < count;) {
            changed.wait_for(lock, Eventually, [&] { return numbers.size() >= count || numbers.size() != seen; });
            if (numbers.size() == seen) {
                return false;
            }
            seen = numbers.size();
        }
        return true;
    }
};
std::atomic<Hold*> g_hold{nullptr};

void WaitForRelease(const unsigned char* packet, unsigned length, unsigned /*userData*/) {
    const std::int64_t number = Testing::StatusNumber(packet, length);
    Hold* hold = g_hold.load();
    if (number < FirstNumber || hold == nullptr) {
        return;
    }
    std::unique_lock lock(hold->mutex);
    hold->numbers.push_back(number);
    hold->changed.notify_all();
    if (!hold->holding) {
        hold->holding = true;
        hold->changed.notify_all();
        hold->changed.wait(lock, [hold] { return hold->released; });
    }
}

// A stepper on loopback TCP, opened, its packet callback holding its
// delivery on the first numbered status; released, if still held, at the end.
struct HeldStepper {
    explicit HeldStepper(std::uint32_t serialNumber, int loggingInterval = 10, const std::string& moreSettings = "")
        : library("", loggingInterval, moreSettings), stepper(Wire::Tcp, serialNumber) {
        g_hold = &hold;
    }
    ~HeldStepper() {
        hold.Release();
        if (handle != 0) {
            EXPECT_EQ(ZORV_UnregisterPacketHandler(handle, &WaitForRelease), ZORV_ResultCode_Success);
            EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
        }
        g_hold = nullptr;
    }

    // False when a step failed or no status reached the callback.
    bool OpenAndHold() {
        handle = library.IsStarted() ? stepper.Open(ZORV_OperatingMode_ManualStatusPolling) : 0;
        return handle != 0 && ZORV_RegisterPacketHandler(handle, &WaitForRelease, 0) == ZORV_ResultCode_Success &&
               stepper.PushStatus(FirstNumber) && hold.WaitUntilHolding();
    }

    // The notification and packets-transceived callbacks, recorded in
    // `library.events`, behind the packet callback.
    bool RegisterTheOtherDeviceCallbacks() {
        return ZORV_RegisterNotificationHandler(handle, &Testing::CallbackRecorder::OnNotification,
                                                library.events.UserData()) == ZORV_ResultCode_Success &&
               ZORV_RegisterPacketsTransceivedHandler(handle, &Testing::CallbackRecorder::OnPacketsTransceived,
                                                      library.events.UserData()) == ZORV_ResultCode_Success;
    }

    long FellBehindWarnings() const {
        long warnings = 0;
        for (const std::string& event : library.events.Events()) {
            warnings += event.rfind(FellBehind, 0) == 0 ? 1 : 0;
        }
        return warnings;
    }

    Testing::StartedLibrary library;
    Testing::WiredStepper stepper;
    Hold hold;
    std::uint32_t handle = 0;
};

// Reads the position, asking again after a Timeout for as long as the
// stream went on reading meanwhile (its lines kept reaching the logging
// callback): a slow build reads a full connection for minutes.
ZORV_ResultCode ReadWhileTheStreamReads(HeldStepper& held, std::int32_t& position) {
    for (std::size_t lines = held.library.events.Events().size();;) {
        const ZORV_ResultCode result = ZORV_GetPositionCounter(held.handle, &position, 60000);
        const std::size_t now = held.library.events.Events().size();
        if (result != ZORV_ResultCode_Timeout || now == lines) {
            return result;
        }
        lines = now;
    }
}

// Ten seconds of a controller pushing 1,000 statuses a second (and a fifth
// more), held back while the packet callback waits, with every kind of
// callback registered: each status raises a call of each kind, and all of
// them are held. None is left out: once released, every status follows,
// once and in order.
TEST(HeldBackBoundTest, TenSecondsOfStatusesAreHeldWithEveryCallbackKindRegistered) {
    constexpr long Statuses = 12000;
    HeldStepper held(40000641);
    Testing::CallbackRecorder& events = held.library.events;
    CallbackDelivery::ResetMostHeld();
    ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&Testing::CallbackRecorder::OnDeviceListChange, events.UserData()),
              ZORV_ResultCode_Success);
    // Registered behind the packet callback: every status raises theirs.
    ASSERT_TRUE(held.OpenAndHold() && held.RegisterTheOtherDeviceCallbacks());
    long pushed = 1;
    while (pushed < Statuses && held.stepper.PushStatuses(FirstNumber + static_cast<std::int32_t>(pushed), Batch)) {
        pushed += Batch;
    }
    ASSERT_GE(pushed, Statuses);
    // Its reply comes behind every status pushed: the stream has read them.
    std::int32_t position = 0;
    EXPECT_EQ(ZORV_GetPositionCounter(held.handle, &position, 60000), ZORV_ResultCode_Success);
    const std::size_t perStatus = CallbackDelivery::MostHeld() / static_cast<std::size_t>(pushed);
    RecordProperty("heldBytesPerStatus", std::to_string(perStatus));
    EXPECT_GE(perStatus, StatusBytes);
    EXPECT_LE(perStatus, MostBytesPerStatus);
    held.hold.Release();

    EXPECT_TRUE(held.hold.WaitForCount(static_cast<std::size_t>(pushed)))
        << held.hold.Count() << " of " << pushed << " statuses";
    EXPECT_EQ(ZORV_UnregisterDeviceListChangeHandler(&Testing::CallbackRecorder::OnDeviceListChange),
              ZORV_ResultCode_Success);
    EXPECT_EQ(held.FellBehindWarnings(), 0);
    std::lock_guard lock(held.hold.mutex);
    for (std::size_t index = 0; index < held.hold.numbers.size(); ++index) {
        ASSERT_EQ(held.hold.numbers[index], FirstNumber + static_cast<std::int64_t>(index));
    }
}

// Lines written at once ("logging.interval": 0), each RX line of a flood
// among them, while a packet callback waits for ever: what the stream holds
// back stays within its bound, the logging callback hears of what is left
// out while the packet callback still waits, and the stream's own news (its
// error and its opening again after a drop) comes all the same.
TEST(HeldBackBoundTest, AFloodBehindAWaitingCallbackStaysBoundedAndIsToldMeanwhile) {
    // Past the first Warning: every status beyond the bound would be held
    // by a delivery that holds log lines without bound (over a megabyte).
    constexpr long Beyond = 5000;
    // Twice what the bound holds with every kind registered, a status
    // taking no less than half the most it may: a library that never tells
    // has taken them all. No more, so that the connection holds no more than
    // a slow (sanitized) build reads in a few minutes.
    constexpr long MostStatuses = 4 * static_cast<long>(CallbackDelivery::MaxHeldBytes / MostBytesPerStatus);
    // What the stream's own news may hold beyond the bound.
    constexpr std::size_t NewsBytes = 64 * 1024;
    // No file: a line each status is written at once, and the flood needs
    // only reach the bound.
    HeldStepper held(40000642, 0, R"("logging.fileOutput.level": "None")");
    Testing::CallbackRecorder& events = held.library.events;
    CallbackDelivery::ResetMostHeld();
    // Each status raises a call of each: the bound comes sooner.
    ASSERT_TRUE(held.OpenAndHold() && held.RegisterTheOtherDeviceCallbacks());
    std::atomic<long> pushed{1};
    std::atomic<long> limit{MostStatuses};
    std::thread pusher([&] {
        while (pushed < limit &&
               held.stepper.PushStatuses(FirstNumber + static_cast<std::int32_t>(pushed.load()), Batch)) {
            pushed += Batch;
        }
    });
    // Told while the packet callback still waits, behind the lines logged
    // before it: waited for as long as lines keep coming.
    bool told = false;
    for (std::size_t lines = events.Events().size();;) {
        told = events.WaitForEventsContaining(FellBehind, 1, Eventually);
        const std::size_t now = events.Events().size();
        if (told || now == lines) {
            break;
        }
        lines = now;
    }
    limit = told ? std::min(pushed + Beyond, MostStatuses) : 0;
    pusher.join();
    EXPECT_TRUE(told) << "the stream took " << pushed.load() << " statuses while its callback waited, telling "
                      << "the logging callback of none left out";
    EXPECT_EQ(held.hold.Count(), 1u) << "the packet callback was released";
    // Its reply comes behind every status pushed: the stream has read them.
    std::int32_t position = 0;
    EXPECT_EQ(ReadWhileTheStreamReads(held, position), ZORV_ResultCode_Success);
    EXPECT_LE(CallbackDelivery::MostHeld(), CallbackDelivery::MaxHeldBytes + NewsBytes);

    // Raised while calls are being left out (the error, then the opening
    // that follows its line), and never left out themselves.
    held.stepper.Drop();
    EXPECT_TRUE(events.WaitForEventsContaining("Opened 127.0.0.1", 2, Eventually));
    EXPECT_EQ(ReadWhileTheStreamReads(held, position), ZORV_ResultCode_Success);
    held.hold.Release();
    // Behind every status held: waited for as long as those keep coming (a
    // sanitized build on a loaded machine takes minutes over them).
    const auto comesBehindTheHeld = [&](ZORV_NotificationId id) {
        for (std::size_t delivered = held.hold.Count();;) {
            if (events.WaitForNotifications(id, 1, Eventually)) {
                return true;
            }
            const std::size_t now = held.hold.Count();
            if (now == delivered) {
                return false;
            }
            delivered = now;
        }
    };
    EXPECT_TRUE(comesBehindTheHeld(ZORV_NotificationId_DataStreamError));
    EXPECT_TRUE(comesBehindTheHeld(ZORV_NotificationId_DataStreamOpened));
}

// A callback of each kind under test records the status number (a
// notification, which carries none, as Notified) and its user data.
constexpr std::int64_t Notified = -1;
using Received = std::vector<std::pair<std::int64_t, unsigned>>;
struct Reregistered {
    Reregistered();
    ~Reregistered();
    Received Calls() {
        std::lock_guard lock(mutex);
        return calls;
    }
    std::mutex mutex;
    Received calls;
};
std::atomic<Reregistered*> g_reregistered{nullptr};
Reregistered::Reregistered() { g_reregistered = this; }
Reregistered::~Reregistered() { g_reregistered = nullptr; }

void Record(std::int64_t number, unsigned userData) {
    if (Reregistered* record = g_reregistered.load()) {
        std::lock_guard lock(record->mutex);
        record->calls.emplace_back(number, userData);
    }
}

void RecordPacket(const unsigned char* packet, unsigned length, unsigned userData) {
    if (const std::int64_t number = Testing::StatusNumber(packet, length); number >= FirstNumber) {
        Record(number, userData);
    }
}

void RecordTransceived(const unsigned char* packet, unsigned length, ZORV_PacketDirection direction,
                       unsigned userData) {
    if (direction == ZORV_PacketDirection_Received) {
        RecordPacket(packet, length, userData);
    }
}

void RecordNotification(const ZORV_Notification* notification, unsigned userData) {
    if (notification->id == ZORV_NotificationId_StepperStatusChanged) {
        Record(Notified, userData);
    }
}

enum class Kind { Packet, PacketsTransceived, Notification };
enum class Again { NewUserData, SameUserData, AfterUnregistering };

ZORV_ResultCode Register(Kind kind, std::uint32_t handle, unsigned userData) {
    switch (kind) {
        case Kind::Packet:
            return ZORV_RegisterPacketHandler(handle, &RecordPacket, userData);
        case Kind::PacketsTransceived:
            return ZORV_RegisterPacketsTransceivedHandler(handle, &RecordTransceived, userData);
        case Kind::Notification:
            break;
    }
    return ZORV_RegisterNotificationHandler(handle, &RecordNotification, userData);
}

ZORV_ResultCode Unregister(Kind kind, std::uint32_t handle) {
    switch (kind) {
        case Kind::Packet:
            return ZORV_UnregisterPacketHandler(handle, &RecordPacket);
        case Kind::PacketsTransceived:
            return ZORV_UnregisterPacketsTransceivedHandler(handle, &RecordTransceived);
        case Kind::Notification:
            break;
    }
    return ZORV_UnregisterNotificationHandler(handle, &RecordNotification);
}

struct RegisteredAgain {
    const char* name;
    Kind kind;
    Again again;
};

class HeldBackForACallbackRegisteredAgainTest : public testing::TestWithParam<RegisteredAgain> {};

// Registered while the packet callback holds the delivery, so that every
// status pushed then is held for it, then registered again before the
// delivery goes on.
TEST_P(HeldBackForACallbackRegisteredAgainTest, ReachesItUnlessItWasUnregistered) {
    constexpr int Held = 20;
    // Pushed twice once the delivery goes on: the second, the same status,
    // raises no notification, and reaches the packet callback only once
    // everything the first raised has been delivered.
    constexpr std::int32_t Marker = FirstNumber + Held + 1;
    constexpr unsigned OldUserData = 1;
    constexpr unsigned NewUserData = 2;
    const RegisteredAgain& row = GetParam();
    Reregistered record;
    HeldStepper held(40000643);
    ASSERT_TRUE(held.OpenAndHold());
    ASSERT_EQ(Register(row.kind, held.handle, OldUserData), ZORV_ResultCode_Success);
    ASSERT_TRUE(held.stepper.PushStatuses(FirstNumber + 1, Held));
    // Its reply comes behind every status pushed: the stream has raised them.
    std::int32_t position = 0;
    ASSERT_EQ(ZORV_GetPositionCounter(held.handle, &position, 60000), ZORV_ResultCode_Success);
    if (row.again == Again::AfterUnregistering) {
        ASSERT_EQ(Unregister(row.kind, held.handle), ZORV_ResultCode_Success);
    }
    const unsigned userData = row.again == Again::SameUserData ? OldUserData : NewUserData;
    ASSERT_EQ(Register(row.kind, held.handle, userData), ZORV_ResultCode_Success);
    held.hold.Release();
    ASSERT_TRUE(held.stepper.PushStatus(Marker) && held.stepper.PushStatus(Marker));
    ASSERT_TRUE(held.hold.WaitForCount(static_cast<std::size_t>(Held) + 3)) << held.hold.Count() << " statuses";

    Received expected;
    for (std::int32_t number = row.again == Again::AfterUnregistering ? Marker : FirstNumber + 1; number <= Marker;
         ++number) {
        expected.emplace_back(row.kind == Kind::Notification ? Notified : number, userData);
    }
    // Up to the first Marker: the second may be on its way to a packets-
    // transceived callback still.
    Received received = record.Calls();
    const auto marker = std::find_if(received.begin(), received.end(),
                                     [&](const auto& call) { return call.first == Marker; });
    received.erase(marker == received.end() ? marker : marker + 1, received.end());
    EXPECT_EQ(received, expected);
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndRegistrations, HeldBackForACallbackRegisteredAgainTest,
    testing::Values(RegisteredAgain{"PacketNewUserData", Kind::Packet, Again::NewUserData},
                    RegisteredAgain{"PacketSameUserData", Kind::Packet, Again::SameUserData},
                    RegisteredAgain{"PacketAfterUnregistering", Kind::Packet, Again::AfterUnregistering},
                    RegisteredAgain{"PacketsTransceivedNewUserData", Kind::PacketsTransceived, Again::NewUserData},
                    RegisteredAgain{"PacketsTransceivedSameUserData", Kind::PacketsTransceived,
                                    Again::SameUserData},
                    RegisteredAgain{"PacketsTransceivedAfterUnregistering", Kind::PacketsTransceived,
                                    Again::AfterUnregistering},
                    RegisteredAgain{"NotificationNewUserData", Kind::Notification, Again::NewUserData},
                    RegisteredAgain{"NotificationSameUserData", Kind::Notification, Again::SameUserData},
                    RegisteredAgain{"NotificationAfterUnregistering", Kind::Notification,
                                    Again::AfterUnregistering}),
    [](const testing::TestParamInfo<RegisteredAgain>& tested) { return std::string(tested.param.name); });

}  // namespace heldbackbound
}  // namespace
}  // namespace Corvelin::MotionControl
