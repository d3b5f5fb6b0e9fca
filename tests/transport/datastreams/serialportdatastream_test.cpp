#include "transport/datastreams/serialportdatastream.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/hexbytes.h"
#include "support/logcapture.h"
#include "support/notificationrecorder.h"
#include "support/packetrecorder.h"
#include "support/pseudoterminal.h"
#include "support/signal.h"
#include "support/transportcomponents.h"
#include "transport/datastreams/ibytereceiver.h"
#include "transport/packetfilters/packetfilterfactory.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Transport::DataStreams {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::Hex;
using Testing::LogCapture;
using Testing::NotificationRecorder;
using Testing::PacketRecorder;
using Testing::PseudoTerminal;
using Testing::TransportComponents;

constexpr auto SerialWait = 60s;
// For a step a test holds on purpose: far beyond what it takes.
constexpr auto HeldPatience = 60s;
// Keeps the recovery tests fast; the default is 2500 ms.
constexpr auto ShortRecovery = 100ms;

class SerialHandler : public IBytesWrittenHandler {
public:
    void BytesWritten(std::vector<std::byte> bytes) override {
        std::lock_guard lock(mutex_);
        received_.push_back(std::move(bytes));
    }
    std::vector<Bytes> Received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Bytes> received_;
};

// Records the chunks the reader hands over, to see how it reads.
class ChunkRecorder : public PacketFilters::IPacketDistributer, public IByteReceiver {
public:
    void RegisterPacketReceiver(PacketFilters::IReceivePacket*) override {}
    void UnregisterPacketReceiver(PacketFilters::IReceivePacket*) override {}
    void DropPartialPacket() override {}
    void ReceiveBytes(const std::byte* bytes, unsigned count) override {
        {
            std::lock_guard lock(mutex_);
            chunks_.emplace_back(bytes, bytes + count);
            total_ += count;
        }
        changed_.notify_all();
    }
    bool WaitForTotal(std::size_t total, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return total_ >= total; });
    }
    std::vector<Bytes> Chunks() {
        std::lock_guard lock(mutex_);
        return chunks_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Bytes> chunks_;
    std::size_t total_ = 0;
};

class ChunkRecorderFactory : public PacketFilters::IPacketFilterFactory {
public:
    std::shared_ptr<PacketFilters::IPacketDistributer> Create(PacketFilters::PacketFilterType,
                                                              IGetDataStreamDisplayName&,
                                                              IGetDataStreamTypeDisplayName&,
                                                              Threading::CallbackDelivery*) override {
        return recorder;
    }
    std::shared_ptr<ChunkRecorder> recorder = std::make_shared<ChunkRecorder>();
};

class SerialPortDataStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!pty_.IsAvailable()) {
            GTEST_SKIP() << pty_.GetErrorText();
        }
        port_ = pty_.GetPortPath();
    }

    std::unique_ptr<SerialPortDataStream> MakeStream(
        const std::string& transport, std::chrono::milliseconds recovery = ShortRecovery,
        std::chrono::milliseconds writeLimit = SerialPortDataStream::DefaultWriteLimit,
        std::shared_ptr<PacketFilters::IPacketFilterFactory> factory = nullptr) {
        if (!factory) {
            factory = std::make_shared<PacketFilters::PacketFilterFactory>(log_);
        }
        return std::make_unique<SerialPortDataStream>(PacketFilters::PacketFilterType::HostController, factory,
                                                      TransportComponents(transport), log_, recovery, writeLimit);
    }

    // Open stream with the recorders attached; its first open's 80 happened
    // before anyone could register, so the recorder is cleared.
    std::unique_ptr<SerialPortDataStream> MakeObservedStream(
        std::chrono::milliseconds writeLimit = SerialPortDataStream::DefaultWriteLimit) {
        auto stream = MakeStream("type=serialport,port=" + port_, ShortRecovery, writeLimit);
        stream->RegisterNotificationConsumer(&notifications_);
        stream->RegisterPacketReceiver(&packets_);
        stream->RegisterBytesWrittenHandler(&handler_);
        return stream;
    }

    static ResultCode Write(SerialPortDataStream& stream, const Bytes& bytes) {
        return stream.WriteBytes(bytes.data(), static_cast<unsigned>(bytes.size()));
    }

    // Declared before any stream so that they outlive it.
    PseudoTerminal pty_;
    std::string port_;
    std::shared_ptr<LogCapture> log_ = std::make_shared<LogCapture>();
    NotificationRecorder notifications_;
    PacketRecorder packets_;
    SerialHandler handler_;
};

TEST_F(SerialPortDataStreamTest, OpensThePortRawAt115200AndNamesItself) {
    const auto stream = MakeStream("type=serialport,port=" + port_);

    ASSERT_TRUE(stream->IsOpen());
    EXPECT_TRUE(log_->Contains("[SERIALPORT] Opened " + port_));
    EXPECT_EQ(stream->GetDataStreamDisplayName(), port_);
    EXPECT_EQ(stream->GetDataStreamTypeDisplayName(), "SERIALPORT");
    EXPECT_EQ(stream->GetMinimalTransportString("ignored"), port_);
    EXPECT_TRUE(stream->SupportsDiscoveryWithFilterType(PacketFilters::PacketFilterType{7}));

    termios settings{};
    ASSERT_TRUE(pty_.GetSettings(settings));
    EXPECT_EQ(cfgetispeed(&settings), B115200);
    EXPECT_EQ(cfgetospeed(&settings), B115200);
    EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(settings.c_cflag & (CSTOPB | PARENB), 0u);
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(settings.c_oflag & OPOST, 0u);
}

TEST_F(SerialPortDataStreamTest, EveryOpenRaisesDataStreamOpened) {
    const auto stream = MakeObservedStream();
    stream->Close();
    EXPECT_TRUE(log_->Contains("[SERIALPORT] Closed " + port_));
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_EQ(stream->GetDataStreamDisplayName(), "");

    stream->Open();

    ASSERT_TRUE(stream->IsOpen());
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_DataStreamOpened), 1u);
    EXPECT_EQ(log_->Count("[SERIALPORT] Opened " + port_), 2u);
    // Open on an open stream changes nothing.
    stream->Open();
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_DataStreamOpened), 1u);
}

TEST_F(SerialPortDataStreamTest, TheNameIsGivenOnlyOnceTheReaderRuns) {
    // Reads the stream's name while the open is reported, before the reader
    // starts: a stream whose reader fails at that point closes unnamed.
    class NameAtOpen : public Devices::Features::INotificationConsumer {
    public:
        void ConsumeNotification(ZORV_NotificationId id, std::uint32_t, std::uint32_t) override {
            if (id == ZORV_NotificationId_DataStreamOpened && stream != nullptr) {
                names.push_back(stream->GetDataStreamDisplayName());
            }
        }
        void RegisterNotificationProviders(const std::vector<Devices::Features::INotificationProvider*>&) override {}
        void UnregisterAllNotificationProviders() override {}
        void RegisterNotificationProvider(Devices::Features::INotificationProvider*) override {}
        void UnregisterNotificationProvider(Devices::Features::INotificationProvider*) override {}
        SerialPortDataStream* stream = nullptr;
        std::vector<std::string> names;
    } nameAtOpen;
    const auto stream = MakeStream("type=serialport,port=" + port_);
    stream->Close();
    nameAtOpen.stream = stream.get();
    stream->RegisterNotificationConsumer(&nameAtOpen);

    stream->Open();

    EXPECT_EQ(nameAtOpen.names, std::vector<std::string>{""});
    EXPECT_EQ(stream->GetDataStreamDisplayName(), port_);
    stream->UnregisterNotificationConsumer(&nameAtOpen);
}

TEST_F(SerialPortDataStreamTest, CloseRestoresTheSettingsThePortHad) {
    termios before{};
    ASSERT_TRUE(pty_.GetSettings(before));
    const auto stream = MakeStream("type=serialport,port=" + port_);
    ASSERT_TRUE(stream->IsOpen());

    stream->Close();

    termios after{};
    ASSERT_TRUE(pty_.GetSettings(after));
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    // A second close finds nothing to do and logs nothing.
    stream->Close();
    EXPECT_EQ(log_->CountContaining("[SERIALPORT] Closed"), 1u);
}

TEST_F(SerialPortDataStreamTest, WriteReachesTheDeviceByteExactWithItsTransmitLine) {
    const auto stream = MakeObservedStream();
    // Bytes a cooked terminal would have changed (CR, LF, DEL, 0xFF).
    const Bytes packet = Hex("23 02 0D 0A 50 01 7F FF 00 11 13");

    EXPECT_EQ(Write(*stream, packet), ResultCode::Success);

    EXPECT_EQ(pty_.Read(packet.size(), SerialWait), packet);
    EXPECT_TRUE(log_->Contains("[" + port_ + ", SERIALPORT] TX (11 bytes) [23 02 0D 0A 50 01 7F FF 00 11 13]"));
    EXPECT_THAT(handler_.Received(), ::testing::ElementsAre(packet));
}

TEST_F(SerialPortDataStreamTest, EmptyWriteWritesNothingAndNullBytesAreRefused) {
    const auto stream = MakeObservedStream();

    EXPECT_EQ(stream->WriteBytes(nullptr, 0), ResultCode::Success);
    EXPECT_EQ(stream->WriteBytes(nullptr, 6), ResultCode::InvalidArgument);

    EXPECT_FALSE(pty_.WaitForInput(50ms));
    EXPECT_EQ(log_->CountContaining("TX ("), 0u);
    EXPECT_TRUE(handler_.Received().empty());
}

TEST_F(SerialPortDataStreamTest, BytesFromTheDeviceReachThePacketFilterAsPackets) {
    const auto stream = MakeObservedStream();
    const Bytes first = Hex("06 00 00 00 01 50");
    const Bytes data = Hex("81 04 04 00 81 50 01 02 03 04");
    const Bytes last = Hex("12 00 01 02 01 50");
    Bytes all = first;
    all.insert(all.end(), data.begin(), data.end());
    all.insert(all.end(), last.begin(), last.end());

    ASSERT_TRUE(pty_.Write(all));

    ASSERT_TRUE(packets_.WaitForCount(3, SerialWait));
    EXPECT_THAT(packets_.Packets(), ::testing::ElementsAre(first, data, last));
    EXPECT_TRUE(log_->Contains("[" + port_ + ", SERIALPORT] RX (10 bytes) [81 04 04 00 81 50 01 02 03 04]"));
    // Delivered on the reader thread, not the test's.
    EXPECT_NE(packets_.Threads().front(), std::this_thread::get_id());
}

TEST_F(SerialPortDataStreamTest, ReaderHandsOverWhatArrivedTogetherNotOneByteAtATime) {
    const auto factory = std::make_shared<ChunkRecorderFactory>();
    const auto stream = MakeStream("type=serialport,port=" + port_, ShortRecovery,
                                   SerialPortDataStream::DefaultWriteLimit, factory);
    ASSERT_TRUE(stream->IsOpen());
    Bytes reply(200);
    for (std::size_t i = 0; i < reply.size(); ++i) {
        reply[i] = static_cast<std::byte>(i);
    }

    ASSERT_TRUE(pty_.Write(reply));

    ASSERT_TRUE(factory->recorder->WaitForTotal(reply.size(), SerialWait));
    Bytes joined;
    for (const auto& chunk : factory->recorder->Chunks()) {
        joined.insert(joined.end(), chunk.begin(), chunk.end());
    }
    EXPECT_EQ(joined, reply);
    EXPECT_LT(factory->recorder->Chunks().size(), 10u);
}

TEST_F(SerialPortDataStreamTest, UnpluggedDeviceIsReportedClosedAndReopenedWhenBack) {
    const auto stream = MakeObservedStream();

    pty_.Unplug();

    ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_DataStreamError, SerialWait));
    EXPECT_TRUE(log_->WaitFor("[SERIALPORT] Closed " + port_, SerialWait));
    EXPECT_TRUE(
        log_->Contains("[SERIALPORT] RX failure: 'poll' reported hang up (peer has closed the connection/channel)"));
    EXPECT_TRUE(log_->Contains("[SERIALPORT] " + port_ + " Communications Error Detected"));
    const auto texts = log_->Texts();
    const auto position = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text); };
    EXPECT_LT(position("[SERIALPORT] " + port_ + " Communications Error Detected"),
              position("[SERIALPORT] Closed " + port_));
    EXPECT_FALSE(stream->IsOpen());
    // Recovery keeps trying while the device is away.
    EXPECT_TRUE(log_->WaitFor("[SERIALPORT] Open " + port_ + " failed", SerialWait, 2));
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_DataStreamOpened), 0u);

    ASSERT_TRUE(pty_.Replace());

    ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_DataStreamOpened, SerialWait));
    EXPECT_TRUE(log_->WaitFor("[SERIALPORT] Opened " + port_, SerialWait, 2));
    EXPECT_TRUE(stream->IsOpen());
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_DataStreamError), 1u);
    // The reopened stream carries bytes both ways.
    const Bytes packet = Hex("05 00 00 00 50 01");
    EXPECT_EQ(Write(*stream, packet), ResultCode::Success);
    EXPECT_EQ(pty_.Read(packet.size(), SerialWait), packet);
    ASSERT_TRUE(pty_.Write(packet));
    EXPECT_TRUE(packets_.WaitForCount(1, SerialWait));
}

// The epoll sets open in this process.
std::set<int> EpollSets() {
    std::set<int> sets;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).string() == "anon_inode:[eventpoll]" && !error) {
            sets.insert(std::stoi(entry.path().filename().string()));
        }
    }
    return sets;
}

// The reader's wait fails for good (its epoll set's descriptor given to
// something else, as a stray close and open in the process may): rather
// than try again and again at once, the reader takes the error path, as a
// failed read does.
TEST_F(SerialPortDataStreamTest, AReaderWhoseWaitFailsTakesTheErrorPath) {
    const std::set<int> before = EpollSets();
    const auto stream = MakeObservedStream();
    std::vector<int> made;
    for (const int set : EpollSets()) {
        if (before.count(set) == 0) {
            made.push_back(set);
        }
    }
    ASSERT_EQ(made.size(), 1u) << "the stream's reader set";
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ASSERT_NE(null, -1);
    ASSERT_NE(::dup3(null, made[0], O_CLOEXEC), -1);
    ::close(null);

    ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_DataStreamError, SerialWait));
    EXPECT_TRUE(log_->Contains("[SERIALPORT] RX failure: 'epoll_wait' error code " + std::to_string(EINVAL)));
    EXPECT_TRUE(log_->Contains("[SERIALPORT] " + port_ + " Communications Error Detected"));
}

TEST_F(SerialPortDataStreamTest, APacketCutOffByTheUnplugIsDroppedOnReopen) {
    const auto stream = MakeObservedStream();
    const Bytes before = Hex("64 04 0E 00 81 50 01 00 11 11 11 11 11 11 11 11 11 11 11 11");
    const Bytes after = Hex("64 04 0E 00 81 50 01 00 22 22 22 22 22 22 22 22 22 22 22 22");
    // The cut packet is followed by a whole one, so its bytes are known to
    // have reached the filter before the unplug.
    const Bytes marker = Hex("06 00 00 00 01 50");
    Bytes cut = marker;
    cut.insert(cut.end(), before.begin(), before.begin() + 12);
    ASSERT_TRUE(pty_.Write(cut));
    ASSERT_TRUE(packets_.WaitForCount(1, SerialWait));
    ASSERT_TRUE(log_->WaitForContaining("RX (6 bytes)", SerialWait));

    pty_.Unplug();
    ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_DataStreamError, SerialWait));
    ASSERT_TRUE(pty_.Replace());
    ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_DataStreamOpened, SerialWait));
    ASSERT_TRUE(pty_.Write(after));

    ASSERT_TRUE(packets_.WaitForCount(2, SerialWait));
    EXPECT_THAT(packets_.Packets(), ::testing::ElementsAre(marker, after));
}

TEST_F(SerialPortDataStreamTest, FailureMetByReaderAndWriterAtOnceIsHandledOnce) {
    const auto stream = MakeObservedStream();
    // Expectations only until the writer is joined.
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        const Bytes packet = Hex("05 00 00 00 50 01");
        while (!stop) {
            // Writes fail once the port is unplugged: what counts is how the failure is handled.
            IgnoreResult(Write(*stream, packet), "the outcome is observed through the log");
        }
    });
    EXPECT_TRUE(log_->WaitForContaining("] TX (6 bytes)", SerialWait));

    pty_.Unplug();

    EXPECT_TRUE(log_->WaitFor("[SERIALPORT] Open " + port_ + " failed", SerialWait));
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_DataStreamError), 1u);
    EXPECT_EQ(log_->Count("[SERIALPORT] " + port_ + " Communications Error Detected"), 1u);
    EXPECT_EQ(log_->Count("[SERIALPORT] Closed " + port_), 1u);
    stop = true;
    writer.join();
    ASSERT_TRUE(pty_.Replace());
    EXPECT_TRUE(notifications_.WaitFor(ZORV_NotificationId_DataStreamOpened, SerialWait));
}

TEST_F(SerialPortDataStreamTest, DestroyingARecoveringStreamStopsTheRecovery) {
    auto stream = MakeObservedStream();
    pty_.Unplug();
    ASSERT_TRUE(log_->WaitFor("[SERIALPORT] Open " + port_ + " failed", SerialWait));

    stream.reset();

    log_->Clear();
    ASSERT_TRUE(pty_.Replace());
    EXPECT_FALSE(log_->WaitForContaining("[SERIALPORT] Open", 3 * ShortRecovery));
}

TEST_F(SerialPortDataStreamTest, WriteThatTheDeviceDoesNotTakeGivesUpAndTakesTheErrorPath) {
    // Nobody reads the master, so the terminal's buffer fills up.
    const auto stream = MakeObservedStream(300ms);
    const Bytes large(64 * 1024, std::byte{0x55});

    EXPECT_EQ(Write(*stream, large), ResultCode::TransportError);

    EXPECT_TRUE(log_->Contains("[SERIALPORT] " + port_ + " TX failure: 'write' did not complete within 300 ms"));
    const auto written = handler_.Received();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_GT(written.front().size(), 0u);
    EXPECT_LT(written.front().size(), large.size());
    // The transmit line shows the bytes actually written, once.
    EXPECT_EQ(log_->CountContaining("TX ("), 1u);
    EXPECT_EQ(log_->CountContaining("[" + port_ + ", SERIALPORT] TX (" + std::to_string(written.front().size()) +
                                    " bytes) [55 55 "),
              1u);
    // The error path closes the port and recovery reopens it.
    ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_DataStreamError, SerialWait));
    EXPECT_TRUE(log_->WaitFor("[SERIALPORT] " + port_ + " Communications Error Detected", SerialWait));
    EXPECT_TRUE(notifications_.WaitFor(ZORV_NotificationId_DataStreamOpened, SerialWait));
    EXPECT_TRUE(log_->WaitFor("[SERIALPORT] Opened " + port_, SerialWait, 2));
}

// A device that stops reading fails the stream's write at its limit, and
// may still send: what it sends once the error is raised is never read, so
// nothing of that opening comes after its error. The error's consumer runs
// on the thread raising it, before the port closes, and there has the
// device send a status and looks for it for as long as a woken reader would
// take to read it on a loaded machine.
TEST_F(SerialPortDataStreamTest, WhatARefusedWriteLeavesUnreadIsNeverReadAfterTheError) {
    constexpr auto ReadWouldTake = 3s;
    bool sentAtTheError = false;
    bool readAfterTheError = false;
    Testing::Signal looked;
    notifications_.SetHook([&](ZORV_NotificationId id) {
        if (id == ZORV_NotificationId_DataStreamError && !looked.IsSet()) {
            sentAtTheError = pty_.Write(Hex("06 00 54 00 01 50"));
            readAfterTheError = packets_.WaitForCount(1, ReadWouldTake);
            looked.Set();
        }
    });
    // Nobody reads the master, so the terminal's buffer fills up.
    const auto stream = MakeObservedStream(300ms);

    EXPECT_EQ(Write(*stream, Bytes(64 * 1024, std::byte{0x55})), ResultCode::TransportError);
    ASSERT_TRUE(looked.WaitFor(SerialWait));
    EXPECT_TRUE(sentAtTheError);
    EXPECT_FALSE(readAfterTheError);
}

// A write fails while its bytes-written handler closes the port and opens
// it again: the failure belongs to the opening the write was made in, so the
// new opening is left open, with no error path and no 79.
TEST_F(SerialPortDataStreamTest, AWriteFailureLeavesAnOpeningMadeSinceAlone) {
    class Reopener : public IBytesWrittenHandler {
    public:
        void BytesWritten(std::vector<std::byte> /*bytes*/) override {
            stream->Close();
            stream->Open();
        }
        SerialPortDataStream* stream = nullptr;
    } reopener;
    // Nobody reads the master, so the terminal's buffer fills up.
    auto stream = MakeStream("type=serialport,port=" + port_, ShortRecovery, 300ms);
    stream->RegisterNotificationConsumer(&notifications_);
    reopener.stream = stream.get();
    stream->RegisterBytesWrittenHandler(&reopener);

    EXPECT_EQ(Write(*stream, Bytes(64 * 1024, std::byte{0x55})), ResultCode::TransportError);

    EXPECT_TRUE(stream->IsOpen());
    EXPECT_EQ(log_->Count("[SERIALPORT] Opened " + port_), 2u);
    // Joins a recovery the failure would have started, error path and all.
    stream->UnregisterBytesWrittenHandler(&reopener);
    stream.reset();
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_DataStreamError), 0u);
    EXPECT_EQ(log_->CountContaining("Communications Error Detected"), 0u);
}

// A write fails, and its report comes only after the port has dropped and
// been reopened and a write of the new opening has failed too, while
// recovery is still busy with that reopen: the stale report leaves the new
// opening's failure in place, so the new opening takes its error path.
TEST_F(SerialPortDataStreamTest, AStaleWriteFailureLeavesTheNewOpeningsFailureToRecovery) {
    // Holds recovery inside the 80 of its reopen, once armed.
    class HeldReopen : public NotificationRecorder {
    public:
        void ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override {
            NotificationRecorder::ConsumeNotification(id, param1, param2);
            if (id == ZORV_NotificationId_DataStreamOpened && armed.exchange(false)) {
                held.Set();
                static_cast<void>(release.WaitFor(HeldPatience));
            }
        }
        std::atomic<bool> armed{false};
        Testing::Signal held;
        Testing::Signal release;
    } notifications;
    // Runs between the first write's failure and its report.
    class DropAndFailAgain : public IBytesWrittenHandler {
    public:
        void BytesWritten(std::vector<std::byte> /*bytes*/) override {
            if (entered.exchange(true)) {
                return;
            }
            notifications->armed = true;
            replaced = pty->Replace();
            reopenHeld = notifications->held.WaitFor(HeldPatience);
            // Nobody reads the new terminal either.
            secondWrite = Write(*stream, Bytes(64 * 1024, std::byte{0x55}));
        }
        std::atomic<bool> entered{false};
        HeldReopen* notifications = nullptr;
        PseudoTerminal* pty = nullptr;
        SerialPortDataStream* stream = nullptr;
        bool replaced = false;
        bool reopenHeld = false;
        ResultCode secondWrite = ResultCode::Success;
    } dropper;
    auto stream = MakeStream("type=serialport,port=" + port_, ShortRecovery, 300ms);
    stream->RegisterNotificationConsumer(&notifications);
    dropper.notifications = &notifications;
    dropper.pty = &pty_;
    dropper.stream = stream.get();
    stream->RegisterBytesWrittenHandler(&dropper);

    EXPECT_EQ(Write(*stream, Bytes(64 * 1024, std::byte{0x55})), ResultCode::TransportError);
    notifications.release.Set();
    ASSERT_TRUE(dropper.replaced);
    ASSERT_TRUE(dropper.reopenHeld);
    EXPECT_EQ(dropper.secondWrite, ResultCode::TransportError);
    // The drop's error, then the second write's.
    EXPECT_TRUE(notifications.WaitFor(ZORV_NotificationId_DataStreamError, HeldPatience, 2));
    stream->UnregisterBytesWrittenHandler(&dropper);
    stream.reset();
}

TEST_F(SerialPortDataStreamTest, BareDevicePathIsUsedAsThePort) {
    const auto stream = MakeStream(port_);

    EXPECT_TRUE(stream->IsOpen());
    EXPECT_EQ(stream->GetMinimalTransportString(""), "=" + port_);
}

TEST_F(SerialPortDataStreamTest, MissingDeviceFailsToOpenWithoutRecovery) {
    const std::string missing = port_ + "-absent";
    const auto stream = MakeStream("type=serialport,port=" + missing, 10ms);

    EXPECT_FALSE(stream->IsOpen());
    EXPECT_EQ(log_->Count("[SERIALPORT] Open " + missing + " failed"), 1u);
    EXPECT_EQ(log_->CountContaining("[SERIALPORT] Closed"), 0u);
    EXPECT_FALSE(log_->WaitFor("[SERIALPORT] Open " + missing + " failed", 200ms, 2));
}

// Another program holds the port (an exclusive lock on its own
// descriptor): the open is refused at once, says why, and leaves the line as
// it found it, the bytes waiting there unread and the settings unchanged.
// Once the holder lets go, the stream opens.
TEST_F(SerialPortDataStreamTest, APortHeldByAnotherProgramIsRefusedAndLeftAsItWas) {
    const int holder = ::open(pty_.GetSlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_NE(holder, -1);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    termios held{};
    ASSERT_EQ(::tcgetattr(holder, &held), 0);
    ASSERT_EQ(::cfsetspeed(&held, B9600), 0);
    held.c_lflag |= ICANON;
    ASSERT_EQ(::tcsetattr(holder, TCSANOW, &held), 0);
    // A line of printable bytes: nothing the line discipline acts on.
    ASSERT_TRUE(pty_.Write(Hex("41 42 43 0A")));
    pollfd waiting{holder, POLLIN, 0};
    ASSERT_EQ(::poll(&waiting, 1, 5000), 1);

    const auto stream = MakeStream(port_);

    EXPECT_FALSE(stream->IsOpen());
    EXPECT_TRUE(stream->IsPortInUse());
    EXPECT_TRUE(
        log_->Contains("[SERIALPORT] Open " + port_ + " refused: the port is in use by another program or stream"));
    termios after{};
    ASSERT_EQ(::tcgetattr(holder, &after), 0);
    EXPECT_EQ(cfgetospeed(&after), B9600);
    EXPECT_NE(after.c_lflag & ICANON, 0u);
    std::array<std::byte, 16> line{};
    EXPECT_EQ(::read(holder, line.data(), line.size()), 4);
    ::close(holder);

    stream->Open();
    EXPECT_TRUE(stream->IsOpen());
    EXPECT_FALSE(stream->IsPortInUse());
}

// Two streams of this process on one port, each with its own text: the
// second is refused while the first is open, and opens once the first has
// closed.
TEST_F(SerialPortDataStreamTest, AnotherStreamHoldsThePortUntilItCloses) {
    const auto first = MakeStream(port_);
    ASSERT_TRUE(first->IsOpen());

    const auto second = MakeStream("type=serialport,port=" + port_, 10ms);
    EXPECT_FALSE(second->IsOpen());
    EXPECT_TRUE(second->IsPortInUse());

    first->Close();
    second->Open();
    EXPECT_TRUE(second->IsOpen());
}

struct InvalidPortCase {
    std::string transport;
    // What the refusal line says after the rule: the path refused.
    std::string refused;
};

class SerialPortDataStreamInvalidPortTest : public ::testing::TestWithParam<InvalidPortCase> {};

TEST_P(SerialPortDataStreamInvalidPortTest, IsRefusedWithoutTouchingAnyDevice) {
    const auto log = std::make_shared<LogCapture>();
    SerialPortDataStream stream(PacketFilters::PacketFilterType::HostController,
                                std::make_shared<PacketFilters::PacketFilterFactory>(log),
                                TransportComponents(GetParam().transport), log);

    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.GetDataStreamDisplayName(), "");
    EXPECT_THAT(log->Texts(), ::testing::ElementsAre("[SERIALPORT] Open aborted. Missing or invalid port specifier: "
                                                     "a serial port is a path beginning with /dev/ttyUSB" +
                                                     GetParam().refused));

    const Bytes packet = Hex("05 00 00 00 50 01");
    EXPECT_EQ(stream.WriteBytes(packet.data(), 6), ResultCode::TransportClosed);
    EXPECT_EQ(log->Texts().size(), 1u);
}

// A path may hold any bytes: the line shows it quoted, escaped (a UTF-8
// character kept) and cut short, so that it stays one short line whose path
// reads unambiguously.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerialPortDataStreamInvalidPortTest,
    ::testing::Values(InvalidPortCase{"type=serialport,port=/dev/ttyS0", ", not \"/dev/ttyS0\""},
                      InvalidPortCase{"type=serialport", ", and none was given"},
                      InvalidPortCase{"type=serialport,port=/dev/ttyusb0", ", not \"/dev/ttyusb0\""},
                      InvalidPortCase{"port=/dev/ttyACM0", ", not \"/dev/ttyACM0\""},
                      InvalidPortCase{"port=", ", not \"\""},
                      InvalidPortCase{"port=/dev/a\"b\\c\td\x7f\xc3\xa9\xb0",
                                      ", not \"/dev/a\\\"b\\\\c\\x09d\\x7f\xc3\xa9\\xb0\""},
                      InvalidPortCase{"/" + std::string(127, 'x') + "yz", ", not \"/" + std::string(127, 'x') + "\"..."}));

TEST(SerialPortDataStreamPortRuleTest, AcceptsOnlyPathsBeginningWithDevTtyUsb) {
    struct Case {
        const char* transport;
        bool valid;
        const char* port;
    };
    const Case cases[] = {
        {"type=serialport,port=/dev/ttyUSB0", true, "/dev/ttyUSB0"},
        {"/dev/ttyUSB1", true, "/dev/ttyUSB1"},
        {"port=/dev/ttyUSB2,/dev/ttyUSB3", true, "/dev/ttyUSB2"},
        {"port=/dev/ttyUSB", true, "/dev/ttyUSB"},
        {"port=/dev/ttyACM0", false, ""},
        {"port=/dev/ttyusb0", false, ""},
        {"type=serialport", false, ""},
    };
    for (const auto& testCase : cases) {
        std::string port = "stale";
        EXPECT_EQ(SerialPortDataStream::GetPortString(TransportComponents(testCase.transport), port), testCase.valid)
            << testCase.transport;
        EXPECT_EQ(port, testCase.port) << testCase.transport;
    }
    // A leading blank survives only where the parser keeps it: never as a
    // path start.
    std::string port;
    EXPECT_FALSE(SerialPortDataStream::GetPortString({{"port", " /dev/ttyUSB0"}}, port));
}

TEST(SerialPortDataStreamProviderTest, ServesTheSamePortOfASerialTransportOnly) {
    const auto log = std::make_shared<LogCapture>();
    // Never opens: the answers do not depend on the port being there.
    SerialPortDataStream stream(PacketFilters::PacketFilterType::HostController,
                                std::make_shared<PacketFilters::PacketFilterFactory>(log),
                                TransportComponents("port=/dev/ttyUSB-zorv-absent,type=serialport,baud=9600"), log);
    ASSERT_FALSE(stream.IsOpen());

    EXPECT_TRUE(stream.IsProviderOf(TransportComponents("type=serialport,port=/dev/ttyUSB-zorv-absent")));
    EXPECT_TRUE(stream.IsProviderOf(TransportComponents("/dev/ttyUSB-zorv-absent")));
    EXPECT_TRUE(stream.IsProviderOf(TransportComponents("port=/dev/ttyUSB-zorv-absent")));
    EXPECT_FALSE(stream.IsProviderOf(TransportComponents("type=serialport,port=/dev/ttyusb-zorv-absent")));
    EXPECT_FALSE(stream.IsProviderOf(TransportComponents("type=serialport,port=/dev/ttyUSB-zorv-other")));
    EXPECT_FALSE(stream.IsProviderOf(TransportComponents("type=ipv4,port=/dev/ttyUSB-zorv-absent")));
    EXPECT_FALSE(stream.IsProviderOf(TransportComponents("type=simulated,/dev/ttyUSB-zorv-absent")));
    EXPECT_EQ(stream.GetMinimalTransportString("x"), "baud=9600,/dev/ttyUSB-zorv-absent");
}

}  // namespace
}  // namespace Corvelin::MotionControl::Transport::DataStreams
