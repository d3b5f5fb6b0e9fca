#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/logcapture.h"
#include "support/notificationrecorder.h"
#include "transport/packetfilters/corvelinhostcontrollerpacketfilter.h"
#include "transport/packetfilters/packetfilterfactory.h"

namespace Corvelin::MotionControl::Transport::PacketFilters {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using Packet = std::vector<std::byte>;

Packet Bytes(std::initializer_list<int> values) {
    Packet bytes;
    for (int value : values) {
        bytes.push_back(static_cast<std::byte>(value));
    }
    return bytes;
}

// Stands in for the owning stream.
class FakeStreamNames : public DataStreams::IGetDataStreamDisplayName,
                        public DataStreams::IGetDataStreamTypeDisplayName {
public:
    std::string GetDataStreamDisplayName() override { return displayName; }
    std::string GetDataStreamTypeDisplayName() override { return typeDisplayName; }

    std::string displayName = "/dev/ttyUSB0";
    std::string typeDisplayName = "SERIALPORT";
};

class RecordingReceiver : public IReceivePacket {
public:
    void ReceivePacket(const std::byte* packet, unsigned length) override {
        const Packet copy(packet, packet + length);
        packets.push_back(copy);
        if (onPacket) {
            onPacket(copy);
        }
    }

    std::vector<Packet> packets;
    std::function<void(const Packet&)> onPacket;
};

// A window no test outlasts, so only ticks the test makes itself happen.
constexpr std::chrono::milliseconds NeverTicks = std::chrono::hours(1);

class PacketFilterTest : public ::testing::Test {
protected:
    std::unique_ptr<CorvelinHostControllerPacketFilter> MakeFilter(std::chrono::milliseconds window = NeverTicks) {
        auto filter = std::make_unique<CorvelinHostControllerPacketFilter>(log_, names_, names_, window);
        filter->RegisterPacketReceiver(&receiver_);
        filter->RegisterNotificationConsumer(&notifications_);
        return filter;
    }

    static void Feed(CorvelinHostControllerPacketFilter& filter, const Packet& bytes) {
        filter.ReceiveBytes(bytes.data(), static_cast<unsigned>(bytes.size()));
    }

    std::shared_ptr<Testing::LogCapture> log_ = std::make_shared<Testing::LogCapture>();
    FakeStreamNames names_;
    RecordingReceiver receiver_;
    Testing::NotificationRecorder notifications_;
};

TEST_F(PacketFilterTest, TwoHeaderOnlyPacketsInOneCallGiveTwoBroadcastsInOrder) {
    auto filter = MakeFilter();
    Feed(*filter, Bytes({0x44, 0x04, 0x01, 0x00, 0x01, 0x50, 0x06, 0x00, 0x00, 0x00, 0x01, 0x50}));
    EXPECT_THAT(receiver_.packets, ElementsAre(Bytes({0x44, 0x04, 0x01, 0x00, 0x01, 0x50}),
                                               Bytes({0x06, 0x00, 0x00, 0x00, 0x01, 0x50})));

    // The buffer was left empty: the next six bytes are a packet of their own.
    Feed(*filter, Bytes({0x02, 0x00, 0x00, 0x00, 0x01, 0x50}));
    EXPECT_EQ(receiver_.packets.size(), 3u);
}

TEST_F(PacketFilterTest, FramesByTheHeaderRules) {
    struct Case {
        std::string name;
        Packet packet;
    };
    const std::vector<Case> cases{
        {"data packet, length 4", Bytes({0x91, 0x04, 0x04, 0x00, 0x81, 0x50, 1, 2, 3, 4})},
        {"data flag with length 0", Bytes({0x91, 0x04, 0x00, 0x00, 0x81, 0x50})},
        {"header-only, bytes 2-3 not a length", Bytes({0x44, 0x04, 0xFF, 0xFF, 0x01, 0x50})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        receiver_.packets.clear();
        auto filter = MakeFilter();
        // One byte per call: nothing until the last byte.
        for (std::size_t i = 0; i < c.packet.size(); ++i) {
            EXPECT_TRUE(receiver_.packets.empty()) << "after byte " << i;
            filter->ReceiveBytes(&c.packet[i], 1);
        }
        EXPECT_THAT(receiver_.packets, ElementsAre(c.packet));
    }
}

TEST_F(PacketFilterTest, FramesPacketsSplitAnywhere) {
    for (unsigned seed : {1u, 2u, 3u, 42u, 1234u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        auto next = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

        std::vector<Packet> sent;
        Packet flow;
        for (int i = 0; i < 200; ++i) {
            Packet packet;
            const int id = next(0, 0xFFFF);
            if (next(0, 2) == 0) {
                // Header only; the parameter bytes are anything at all.
                packet = Bytes({id & 0xFF, id >> 8, next(0, 255), next(0, 255), next(0, 0x7F), 0x50});
            } else {
                const int length = next(0, 300);
                packet = Bytes({id & 0xFF, id >> 8, length & 0xFF, length >> 8, 0x80 | next(0, 0x7F), 0x50});
                for (int j = 0; j < length; ++j) {
                    packet.push_back(static_cast<std::byte>(next(0, 255)));
                }
            }
            flow.insert(flow.end(), packet.begin(), packet.end());
            sent.push_back(std::move(packet));
        }

        receiver_.packets.clear();
        auto filter = MakeFilter();
        for (std::size_t offset = 0; offset < flow.size();) {
            const auto count = std::min(flow.size() - offset, static_cast<std::size_t>(next(0, 40)));
            filter->ReceiveBytes(flow.data() + offset, static_cast<unsigned>(count));
            offset += count;
        }
        EXPECT_EQ(receiver_.packets, sent);
    }
}

TEST_F(PacketFilterTest, LogsEveryPacketWithTheStreamsCurrentNames) {
    auto filter = MakeFilter();
    Feed(*filter, Bytes({0x06, 0x00, 0x00, 0x00, 0x50, 0x01}));
    names_.displayName = "x";
    names_.typeDisplayName = "IPv4";
    Feed(*filter, Bytes({0x91, 0x04, 0x01, 0x00, 0x81, 0x50, 0xAB}));

    const auto entries = log_->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "[/dev/ttyUSB0, SERIALPORT] RX (6 bytes) [06 00 00 00 50 01]");
    EXPECT_EQ(entries[0].level, Logging::LogLevel::Information);
    EXPECT_EQ(entries[0].category, Logging::LogCategory::Communication);
    EXPECT_EQ(entries[1].text, "[x, IPv4] RX (7 bytes) [91 04 01 00 81 50 AB]");
}

TEST_F(PacketFilterTest, WithoutALoggerFramingGoesOn) {
    CorvelinHostControllerPacketFilter filter(nullptr, names_, names_, NeverTicks);
    filter.RegisterPacketReceiver(&receiver_);
    Feed(filter, Bytes({0x06, 0x00, 0x00, 0x00, 0x50, 0x01}));
    EXPECT_EQ(receiver_.packets.size(), 1u);
}

TEST_F(PacketFilterTest, HandsEachPacketToEveryRegisteredReceiver) {
    auto filter = MakeFilter();
    RecordingReceiver second;
    RecordingReceiver neverRegistered;
    filter->RegisterPacketReceiver(&second);
    filter->RegisterPacketReceiver(&second);
    filter->UnregisterPacketReceiver(&neverRegistered);
    filter->RegisterPacketReceiver(nullptr);

    Feed(*filter, Bytes({0x06, 0x00, 0x00, 0x00, 0x50, 0x01}));
    EXPECT_EQ(receiver_.packets.size(), 1u);
    EXPECT_EQ(second.packets.size(), 1u);

    filter->UnregisterPacketReceiver(&second);
    Feed(*filter, Bytes({0x06, 0x00, 0x00, 0x00, 0x50, 0x01}));
    EXPECT_EQ(receiver_.packets.size(), 2u);
    EXPECT_EQ(second.packets.size(), 1u);
}

TEST_F(PacketFilterTest, AReceiverMayUnregisterItselfDuringTheBroadcast) {
    auto filter = MakeFilter();
    RecordingReceiver leaving;
    leaving.onPacket = [&](const Packet&) { filter->UnregisterPacketReceiver(&leaving); };
    filter->RegisterPacketReceiver(&leaving);

    Feed(*filter, Bytes({0x06, 0x00, 0x00, 0x00, 0x50, 0x01, 0x06, 0x00, 0x00, 0x00, 0x50, 0x01}));
    EXPECT_EQ(leaving.packets.size(), 1u);
    EXPECT_EQ(receiver_.packets.size(), 2u);
}

TEST_F(PacketFilterTest, AReplyFedBackFromInsideABroadcastIsFramedOnItsOwn) {
    auto filter = MakeFilter();
    const Packet request = Bytes({0x05, 0x00, 0x00, 0x00, 0x50, 0x01});
    const Packet reply = Bytes({0x06, 0x00, 0x04, 0x00, 0x81, 0x50, 1, 2, 3, 4});
    // Like a simulated controller, answer on the same thread before returning.
    receiver_.onPacket = [&](const Packet& packet) {
        if (packet == request) {
            Feed(*filter, reply);
        }
    };

    Feed(*filter, request);
    Feed(*filter, request);
    EXPECT_THAT(receiver_.packets, ElementsAre(request, reply, request, reply));
}

TEST_F(PacketFilterTest, NotifiesItsConsumers) {
    auto filter = MakeFilter();
    Testing::NotificationRecorder other;
    filter->RegisterNotificationConsumer(&other);
    filter->Notify(ZORV_NotificationId_DataStreamError, 1, 2);
    filter->UnregisterNotificationConsumer(&other);
    filter->Notify(ZORV_NotificationId_DataStreamError, 1, 2);
    EXPECT_EQ(other.Count(ZORV_NotificationId_DataStreamError), 1u);
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_DataStreamError), 2u);
}

// Ticks made by hand on a filter whose own timer never fires.
TEST_F(PacketFilterTest, WithoutAnyByteTheWarningComesAtTheSecondTickWithoutALastDataTime) {
    auto filter = MakeFilter();
    filter->BackgroundTimerElapsedCallback();
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_ReceiveInactivity), 0u);
    filter->BackgroundTimerElapsedCallback();
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_ReceiveInactivity), 1u);

    const auto entries = log_->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text,
              "[/dev/ttyUSB0, SERIALPORT] RX inactivity window (3600000 ms) exceeded. "
              "Potential connection issue or unresponsive peer.");
    EXPECT_EQ(entries[0].level, Logging::LogLevel::Warning);
    EXPECT_EQ(entries[0].category, Logging::LogCategory::Internal);
}

TEST_F(PacketFilterTest, ALongSilenceWarnsOnceAndTheNextByteRecoversOnce) {
    auto filter = MakeFilter();
    Feed(*filter, Bytes({0x06, 0x00, 0x00, 0x00, 0x50, 0x01}));
    filter->BackgroundTimerElapsedCallback();  // sees the packet
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_ReceiveInactivity), 0u);
    for (int tick = 0; tick < 10; ++tick) {
        filter->BackgroundTimerElapsedCallback();
    }
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_ReceiveInactivity), 1u);
    EXPECT_EQ(log_->CountContaining("RX inactivity window"), 1u);
    EXPECT_EQ(log_->CountContaining("Last data received at "), 1u);

    Feed(*filter, Bytes({0x06, 0x00}));
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_CommunicationsReestablished), 1u);
    EXPECT_EQ(log_->Count("[/dev/ttyUSB0, SERIALPORT] Communications re-established."), 1u);
    Feed(*filter, Bytes({0x00, 0x00, 0x50, 0x01}));
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_CommunicationsReestablished), 1u);
    // 78 comes before the packet it belongs to is logged.
    EXPECT_EQ(log_->Texts().back(), "[/dev/ttyUSB0, SERIALPORT] RX (6 bytes) [06 00 00 00 50 01]");
    EXPECT_THAT(notifications_.Ids(), ElementsAre(77u, 78u));
}

// A receiver that takes longer than the window over one packet (two ticks
// pass while it holds the reader): the packet after it in the same call is
// data after the silence, and ends it at once; a partial packet after that
// is still coming, and is kept.
TEST_F(PacketFilterTest, APacketAfterTheWarningInTheSameCallRecoversAtOnce) {
    auto filter = MakeFilter();
    const Packet first = Bytes({0x06, 0x00, 0x00, 0x00, 0x50, 0x01});
    const Packet second = Bytes({0x91, 0x04, 0x02, 0x00, 0x81, 0x50, 0xAA, 0xBB});
    const Packet third = Bytes({0x92, 0x04, 0x01, 0x00, 0x81, 0x50, 0xCC});
    receiver_.onPacket = [&](const Packet& packet) {
        if (packet == first) {
            filter->BackgroundTimerElapsedCallback();
            filter->BackgroundTimerElapsedCallback();
            EXPECT_EQ(notifications_.Count(ZORV_NotificationId_ReceiveInactivity), 1u);
        }
    };
    Packet chunk = first;
    chunk.insert(chunk.end(), second.begin(), second.end());
    chunk.insert(chunk.end(), third.begin(), third.begin() + 3);
    Feed(*filter, chunk);
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_CommunicationsReestablished), 1u);
    Feed(*filter, Packet(third.begin() + 3, third.end()));

    EXPECT_THAT(receiver_.packets, ElementsAre(first, second, third));
    EXPECT_EQ(log_->CountContaining("Dropped"), 0u);
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_CommunicationsReestablished), 1u);
    const auto ids = notifications_.Ids();
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[0], 77u);
    EXPECT_EQ(ids[1], 78u);
}

// Framing never validates, so a bad header or garbage would misframe
// everything after it; the silence that follows ends it.
TEST_F(PacketFilterTest, ASilenceDropsAPartialPacketSoTheNextPacketIsFramed) {
    struct Case {
        std::string name;
        Packet stale;
        std::string logged;
    };
    const std::vector<Case> cases{
        {"header claiming 256 data bytes", Bytes({0x64, 0x04, 0x00, 0x01, 0x81, 0x50, 1, 2, 3}),
         "[/dev/ttyUSB0, SERIALPORT] Dropped a partial packet of 9 bytes [64 04 00 01 81 50 ...] after RX "
         "inactivity."},
        {"seven garbage bytes: a header and one byte more", Bytes({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}),
         "[/dev/ttyUSB0, SERIALPORT] Dropped a partial packet of 1 bytes [07] after RX inactivity."},
        {"four bytes of a header", Bytes({0x64, 0x04, 0x0E, 0x00}),
         "[/dev/ttyUSB0, SERIALPORT] Dropped a partial packet of 4 bytes [64 04 0E 00] after RX inactivity."},
    };
    const Packet genuine = Bytes({0x64, 0x04, 0x02, 0x00, 0x81, 0x50, 0x01, 0x00});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        receiver_.packets.clear();
        log_->Clear();
        auto filter = MakeFilter();
        Feed(*filter, c.stale);
        filter->BackgroundTimerElapsedCallback();
        filter->BackgroundTimerElapsedCallback();
        Feed(*filter, genuine);
        Feed(*filter, genuine);

        // Six of the seven garbage bytes made a "packet" before the silence.
        const std::size_t before = c.stale.size() == 7 ? 1 : 0;
        ASSERT_EQ(receiver_.packets.size(), before + 2);
        EXPECT_EQ(receiver_.packets[before], genuine);
        EXPECT_EQ(receiver_.packets[before + 1], genuine);
        EXPECT_EQ(log_->Count(c.logged), 1u);
    }
}

// A header that lies about its length holds framing off for one window of
// silence, not two: the next packet after that window is framed on its own,
// whenever the watchdog happens to tick.
TEST_F(PacketFilterTest, APartialPacketIsDroppedOnceItsLastByteIsAWindowOld) {
    constexpr auto Window = 400ms;
    auto filter = MakeFilter(Window);
    const Packet genuine = Bytes({0x64, 0x04, 0x02, 0x00, 0x81, 0x50, 0x01, 0x00});
    Feed(*filter, Bytes({0x64, 0x04, 0x00, 0x01, 0x81, 0x50, 1, 2, 3}));  // claims 256 data bytes
    // The silence is the input here: a little over one window of it.
    std::this_thread::sleep_for(Window + Window / 8);
    Feed(*filter, genuine);
    EXPECT_THAT(receiver_.packets, ElementsAre(genuine));
    EXPECT_EQ(log_->Count("[/dev/ttyUSB0, SERIALPORT] Dropped a partial packet of 9 bytes [64 04 00 01 81 50 ...] "
                          "after RX inactivity."),
              1u);

    // Bytes that keep coming within the window are a packet in progress.
    Feed(*filter, Packet(genuine.begin(), genuine.begin() + 3));
    Feed(*filter, Packet(genuine.begin() + 3, genuine.end()));
    EXPECT_THAT(receiver_.packets, ElementsAre(genuine, genuine));
}

// Behind a reader that looks at its connection, the time between reads is
// no silence: a process stopped for longer than the window (here its
// reader, with the watchdog ticking on) finds the rest of the packet
// waiting, and keeps it whole, without a 77.
TEST_F(PacketFilterTest, BehindAWatchingReaderAStallOfTheProcessIsNoSilence) {
    constexpr auto Window = 200ms;
    auto filter = MakeFilter(Window);
    filter->SetWatchedByReader(true);
    const Packet moveCompleted =
        Bytes({0x64, 0x04, 0x0E, 0x00, 0x81, 0x50, 0x01, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    Feed(*filter, Packet(moveCompleted.begin(), moveCompleted.begin() + 9));
    // Found empty just after those bytes; then the stall, the input here.
    filter->NothingWaiting(std::chrono::steady_clock::now());
    std::this_thread::sleep_for(3 * Window);
    filter->BackgroundTimerElapsedCallback();
    filter->BackgroundTimerElapsedCallback();
    Feed(*filter, Packet(moveCompleted.begin() + 9, moveCompleted.end()));

    EXPECT_THAT(receiver_.packets, ElementsAre(moveCompleted));
    EXPECT_EQ(log_->CountContaining("Dropped"), 0u);
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_ReceiveInactivity), 0u);
}

// What the reader found is the silence: the connection empty at two moments
// a window apart with nothing read in between drops the partial packet and
// raises 77; anything less keeps it. The moments are given, not waited for.
TEST_F(PacketFilterTest, BehindAWatchingReaderOnlyAnEmptyConnectionAWindowLongIsSilence) {
    struct Case {
        std::string name;
        // The looks, as offsets from the first; a byte of the packet read
        // after the first look when `byteBetween`.
        std::vector<std::chrono::milliseconds> looks;
        bool byteBetween;
        bool silent;
    };
    const std::vector<Case> cases{
        {"empty a window apart", {0ms, NeverTicks}, false, true},
        {"empty ever more often across a window", {0ms, 1ms, NeverTicks / 2, NeverTicks}, false, true},
        {"empty just short of a window apart", {0ms, NeverTicks - 1ms}, false, false},
        {"a byte read between the looks", {0ms, NeverTicks}, true, false},
        {"one look only", {NeverTicks}, false, false},
    };
    const Packet moveCompleted =
        Bytes({0x64, 0x04, 0x0E, 0x00, 0x81, 0x50, 0x01, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        receiver_.packets.clear();
        notifications_.Clear();
        log_->Clear();
        auto filter = MakeFilter();
        filter->SetWatchedByReader(true);
        std::size_t fed = 9;
        Feed(*filter, Packet(moveCompleted.begin(), moveCompleted.begin() + 9));
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t look = 0; look < c.looks.size(); ++look) {
            filter->NothingWaiting(start + c.looks[look]);
            if (look == 0 && c.byteBetween) {
                Feed(*filter, Packet(moveCompleted.begin() + 9, moveCompleted.begin() + 10));
                fed = 10;
            }
        }
        filter->BackgroundTimerElapsedCallback();
        filter->BackgroundTimerElapsedCallback();
        EXPECT_EQ(notifications_.Count(ZORV_NotificationId_ReceiveInactivity), c.silent ? 1u : 0u);

        // A dropped packet is sent again whole; a kept one is completed.
        Feed(*filter, c.silent ? moveCompleted : Packet(moveCompleted.begin() + static_cast<std::ptrdiff_t>(fed),
                                                        moveCompleted.end()));
        EXPECT_THAT(receiver_.packets, ElementsAre(moveCompleted));
        EXPECT_EQ(log_->Count("[/dev/ttyUSB0, SERIALPORT] Dropped a partial packet of " +
                              std::to_string(fed) + " bytes [64 04 0E 00 81 50 ...] after RX inactivity."),
                  c.silent ? 1u : 0u);
    }
}

TEST_F(PacketFilterTest, ANewConnectionDropsThePartialPacketOfTheLastOne) {
    auto filter = MakeFilter();
    const Packet moveCompleted =
        Bytes({0x64, 0x04, 0x0E, 0x00, 0x81, 0x50, 0x01, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    Feed(*filter, Packet(moveCompleted.begin(), moveCompleted.begin() + 12));
    filter->DropPartialPacket();
    Feed(*filter, moveCompleted);
    EXPECT_THAT(receiver_.packets, ElementsAre(moveCompleted));
    EXPECT_EQ(log_->Count("[/dev/ttyUSB0, SERIALPORT] Dropped a partial packet of 12 bytes [64 04 0E 00 81 50 ...] "
                          "left by the previous connection."),
              1u);

    // Asked with nothing partial, it drops nothing and logs nothing.
    filter->DropPartialPacket();
    Feed(*filter, moveCompleted);
    EXPECT_EQ(receiver_.packets.size(), 2u);
    EXPECT_EQ(log_->CountContaining("Dropped"), 1u);
}

TEST_F(PacketFilterTest, TheWarningQuotesTheWindowAndTheTimeOfTheLastByte) {
    auto filter = MakeFilter(CorvelinHostControllerPacketFilter::DefaultInactivityWindow);
    EXPECT_EQ(filter->GetInactivityWindow(), 2500ms);
    names_.displayName = "x";
    names_.typeDisplayName = "IPv4";
    Feed(*filter, Bytes({0x06}));
    // Two ticks make a warning; should the real timer tick in between, a
    // third one is harmless.
    for (int tick = 0; tick < 3; ++tick) {
        filter->BackgroundTimerElapsedCallback();
    }

    ASSERT_TRUE(log_->WaitForContaining("RX inactivity window", 0ms));
    const std::regex expected(
        R"(\[x, IPv4\] RX inactivity window \(2500 ms\) exceeded\. Last data received at )"
        R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\. Potential connection issue or unresponsive peer\.)");
    bool matched = false;
    for (const auto& text : log_->Texts()) {
        matched = matched || std::regex_match(text, expected);
    }
    EXPECT_TRUE(matched);
}

TEST_F(PacketFilterTest, TheWatchdogRunsOnItsOwnTimer) {
    auto filter = MakeFilter(50ms);
    ASSERT_TRUE(filter->IsWatchdogRunning());

    ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_ReceiveInactivity, 60s));
    ASSERT_TRUE(log_->WaitForContaining("RX inactivity window (50 ms) exceeded.", 60s));

    Feed(*filter, Bytes({0x06, 0x00, 0x00, 0x00, 0x50, 0x01}));
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_CommunicationsReestablished), 1u);
    EXPECT_TRUE(log_->Contains("[/dev/ttyUSB0, SERIALPORT] Communications re-established."));

    // The silence that follows is reported again, once it has lasted.
    EXPECT_TRUE(notifications_.WaitFor(ZORV_NotificationId_ReceiveInactivity, 60s, 2));
}

TEST_F(PacketFilterTest, DestroyingAFilterStopsItsWatchdog) {
    // Filters destroyed at once never report a silence: a watchdog tick that
    // outlived its filter would (and, under the sanitizers, touch freed
    // memory).
    for (int i = 0; i < 20; ++i) {
        auto filter = MakeFilter(20ms);
        Feed(*filter, Bytes({0x06, 0x00, 0x00}));
    }
    const std::size_t reports = notifications_.Count(ZORV_NotificationId_ReceiveInactivity);
    const std::size_t lines = log_->CountContaining("RX inactivity window");

    // Absence is watched on a living filter of the same window rather than
    // on the clock: once it has reported three silences, its watchdog has
    // ticked at least six times, under whatever load the machine has, and
    // a stray tick of the destroyed ones would have come by then. The
    // bound only keeps a broken timer from hanging the test.
    Testing::NotificationRecorder living;
    auto reference = std::make_unique<CorvelinHostControllerPacketFilter>(nullptr, names_, names_, 20ms);
    reference->RegisterNotificationConsumer(&living);
    for (std::size_t silence = 1; silence <= 3; ++silence) {
        ASSERT_TRUE(living.WaitFor(ZORV_NotificationId_ReceiveInactivity, 120s, silence));
        Feed(*reference, Bytes({0x06, 0x00, 0x00, 0x00, 0x50, 0x01}));  // ends the silence
    }
    reference.reset();
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_ReceiveInactivity), reports);
    EXPECT_EQ(log_->CountContaining("RX inactivity window"), lines);
}

TEST(PacketFilterFactoryTest, MakesTheHostControllerFilterOnly) {
    FakeStreamNames names;
    PacketFilterFactory factory(std::make_shared<Testing::LogCapture>(), NeverTicks);

    const auto filter = factory.Create(PacketFilterType::HostController, names, names, nullptr);
    ASSERT_NE(filter, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<DataStreams::IByteReceiver>(filter), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Devices::Features::INotificationProvider>(filter), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<CorvelinHostControllerPacketFilter>(filter)->GetInactivityWindow(),
              NeverTicks);

    EXPECT_EQ(factory.Create(static_cast<PacketFilterType>(1), names, names, nullptr), nullptr);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Transport::PacketFilters
