#include "transport/datastreams/streamreadturns.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "threading/callbackdelivery.h"
#include "threading/deferredcallbacks.h"
#include "threading/ithreadlog.h"

// Named apart: the unity build puts this file beside other stream tests.
namespace Corvelin::MotionControl::Transport::DataStreams::ReadTurnsTesting {
namespace {

using namespace std::chrono_literals;
using Threading::CallbackDelivery;
using Threading::DeferredCallbacks;

// A failure guard only: every wait ends on its condition.
constexpr auto Patience = 60s;
// How long the reader waits per turn before it looks at its stop.
constexpr auto ReaderWait = 10ms;

// A read the receiver was handed: on which thread, and what.
struct Read {
    std::thread::id thread;
    std::string bytes;
};

// A connection (a socket pair, read end non-blocking), its closing
// descriptor, a real delivery, the turns and a reader thread looping on
// ReaderTurn, with everything the receiver, ReadReady and the reader see
// recorded under one lock.
class StreamReadTurnsTest : public ::testing::Test {
protected:
    // Hands what it receives to the test, as the packet filter takes a
    // stream's bytes.
    class Receiver : public IByteReceiver {
    public:
        explicit Receiver(StreamReadTurnsTest& test) : test_(test) {}
        void ReceiveBytes(const std::byte* bytes, unsigned count) override {
            test_.Received(std::string_view(reinterpret_cast<const char*>(bytes), count));
        }
        void DropPartialPacket() override {}

    private:
        StreamReadTurnsTest& test_;
    };

    // Fails the test at once when the delivery leaves calls out.
    class Warnings : public Threading::IThreadLog {
    public:
        explicit Warnings(StreamReadTurnsTest& test) : test_(test) {}
        void LogThreadWarning(const std::string& text) override {
            {
                std::lock_guard lock(test_.mutex_);
                test_.warnings_.push_back(text);
            }
            test_.changed_.notify_all();
        }
        void LogThreadError(const std::string& /*text*/) override {}

    private:
        StreamReadTurnsTest& test_;
    };

    void SetUp() override {
        int pair[2] = {-1, -1};
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        connection_ = pair[0];
        peer_ = pair[1];
        ASSERT_EQ(::fcntl(connection_, F_SETFL, ::fcntl(connection_, F_GETFL) | O_NONBLOCK), 0);
        closing_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        ASSERT_NE(closing_, -1);
        delivery_.Initialize(std::make_shared<Warnings>(*this));
        turns_ = std::make_unique<StreamReadTurns>(delivery_, [] { return std::make_shared<int>(0); });
    }

    void TearDown() override {
        OpenLatch();
        StopReader();
        if (turns_) {
            turns_->Disconnect();
            turns_.reset();
        }
        delivery_.Stop();
        for (const int handle : {connection_, peer_, closing_}) {
            if (handle != -1) {
                ::close(handle);
            }
        }
    }

    // Connects the turns to the socket pair and starts the reader, which is
    // marked as a stream's reader is: what its reads raise goes to the
    // delivery.
    void ConnectAndStartReader() {
        turns_->Connect(connection_, closing_, [this](short, std::byte* buffer, std::size_t capacity,
                                                      std::size_t& count) { return ReadReady(buffer, capacity, count); },
                        std::make_shared<Receiver>(*this));
        reader_ = std::thread([this] {
            const CallbackDelivery::Mark mark(delivery_);
            std::string failure;
            while (!stopReader_) {
                const StreamReadTurns::Turn turn = turns_->ReaderTurn(ReaderWait, failure);
                const bool reading = turns_->IsReadingOnThisThread();
                {
                    std::lock_guard lock(mutex_);
                    ++readerTurns_;
                    failedTurns_ += turn == StreamReadTurns::Turn::Failed ? 1 : 0;
                    closingTurns_ += turn == StreamReadTurns::Turn::Closing ? 1 : 0;
                    if (turn == StreamReadTurns::Turn::WaitFailed) {
                        waitFailures_.push_back(failure);
                    }
                    readingOutsideRead_ = readingOutsideRead_ || reading;
                }
                Notify();
            }
        });
        readerThread_ = reader_.get_id();
    }

    void StopReader() {
        stopReader_ = true;
        if (reader_.joinable()) {
            reader_.join();
        }
    }

    // Hands the delivery a call, which starts its thread; its id.
    std::thread::id StartDelivery() {
        std::promise<std::thread::id> thread;
        CallbackDelivery::Calls calls;
        calls.emplace_back([&thread] { thread.set_value(std::this_thread::get_id()); });
        EXPECT_TRUE(delivery_.Hand(calls));
        auto ran = thread.get_future();
        EXPECT_EQ(ran.wait_for(Patience), std::future_status::ready);
        const std::thread::id id = ran.get();
        std::lock_guard lock(mutex_);
        deliveryThread_ = id;
        return id;
    }

    // Raises a call from inside a read, as the packet filter raises a
    // packet's: held back in a scope, then handed to the delivery the
    // reading thread is marked with.
    static void Raise(std::function<void()> call) {
        const DeferredCallbacks::Scope scope;
        DeferredCallbacks::Run(std::move(call));
    }

    // Raises a call that holds the delivery until the latch opens.
    void RaiseHolding() {
        Raise([this, opened = opened_] {
            {
                std::lock_guard lock(mutex_);
                holding_ = true;
            }
            changed_.notify_all();
            static_cast<void>(opened.wait_for(Patience));
            std::lock_guard lock(mutex_);
            ran_ += 'H';
            ranOn_.push_back(std::this_thread::get_id());
        });
    }

    // Raises a call that notes `name` and its thread as it runs.
    void RaiseNoting(char name) {
        Raise([this, name] {
            {
                std::lock_guard lock(mutex_);
                ran_ += name;
                ranOn_.push_back(std::this_thread::get_id());
            }
            changed_.notify_all();
        });
    }

    void OpenLatch() {
        if (!std::exchange(latchOpened_, true)) {
            latch_.set_value();
        }
    }

    void Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(peer_, bytes.data(), bytes.size());
            ASSERT_GT(written, 0);
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    // Wakes the test's waits, unless a flood keeps the reading threads
    // quiet: a wake-up per read would leave gaps in the reader's hold of the
    // lock that a real reader does not leave.
    void Notify() {
        if (!quiet_) {
            changed_.notify_all();
        }
    }

    template <typename Condition>
    bool WaitUntil(Condition condition) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, Patience, [&] { return condition(); });
    }

    // Writes a byte at a time, each waited for, until one is read on the
    // delivery's thread: it has taken the turn, and keeps it while no call
    // is raised.
    bool PingUntilTheDeliveryReads() {
        for (;;) {
            std::size_t reads = 0;
            {
                std::lock_guard lock(mutex_);
                reads = reads_.size();
            }
            Write(".");
            if (!WaitUntil([&] { return reads_.size() > reads; })) {
                return false;
            }
            std::lock_guard lock(mutex_);
            if (reads_.back().thread == deliveryThread_) {
                return true;
            }
        }
    }

    // Gives both threads their turns with the connection's bytes waiting:
    // the delivery runs two calls (each followed by its idle work) and the
    // reader goes round a few times.
    void LetBothThreadsTakeTurns() {
        for (int call = 0; call < 2; ++call) {
            std::promise<bool> ran;
            CallbackDelivery::Calls calls;
            calls.emplace_back([this, &ran] { ran.set_value(turns_->IsReadingOnThisThread()); });
            ASSERT_TRUE(delivery_.Hand(calls));
            auto reading = ran.get_future();
            ASSERT_EQ(reading.wait_for(Patience), std::future_status::ready);
            EXPECT_FALSE(reading.get()) << "a handed call runs outside any read";
            std::size_t turns = 0;
            {
                std::lock_guard lock(mutex_);
                turns = readerTurns_;
            }
            ASSERT_TRUE(WaitUntil([&] { return readerTurns_ >= turns + 3; }));
        }
    }

    std::string AllReceived() {
        std::lock_guard lock(mutex_);
        std::string all;
        for (const Read& read : reads_) {
            all += read.bytes;
        }
        return all;
    }

    CallbackDelivery delivery_;
    std::unique_ptr<StreamReadTurns> turns_;
    int connection_ = -1;
    int peer_ = -1;
    int closing_ = -1;
    std::thread reader_;
    std::thread::id readerThread_;
    std::atomic<bool> stopReader_{false};

    // Set before the connection: called, with no lock of the test held, per
    // read inside the receiver, and per ReadReady with what it read, whose
    // failure it decides.
    std::function<void(std::string_view bytes)> onRead_;
    std::function<bool(std::string_view bytes)> readFails_;
    // Off for a flood: only counted.
    bool keepBytes_ = true;
    std::atomic<bool> quiet_{false};

    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread::id deliveryThread_;
    std::vector<Read> reads_;
    std::size_t readCount_ = 0;
    std::size_t bytesReceived_ = 0;
    std::size_t readReadyCalls_ = 0;
    std::thread::id failedOn_;
    std::size_t readerTurns_ = 0;
    std::size_t failedTurns_ = 0;
    std::size_t closingTurns_ = 0;
    std::vector<std::string> waitFailures_;
    bool readingOutsideRead_ = false;
    std::vector<std::string> warnings_;
    // What the tests' receivers raise, and what those calls do.
    std::promise<void> latch_;
    const std::shared_future<void> opened_ = latch_.get_future().share();
    bool latchOpened_ = false;
    bool holding_ = false;
    std::string ran_;
    std::vector<std::thread::id> ranOn_;
    std::size_t ranCount_ = 0;
    std::size_t lateDeliveryReads_ = 0;
    bool disconnected_ = false;
    bool readingInside_ = false;
    std::thread::id disconnectedOn_;

private:
    bool ReadReady(std::byte* buffer, std::size_t capacity, std::size_t& count) {
        const ssize_t got = ::read(connection_, buffer, capacity);
        const std::string_view bytes(reinterpret_cast<const char*>(buffer), got > 0 ? static_cast<std::size_t>(got) : 0);
        const bool fails = readFails_ && readFails_(bytes);
        {
            std::lock_guard lock(mutex_);
            ++readReadyCalls_;
            if (fails) {
                failedOn_ = std::this_thread::get_id();
            }
        }
        Notify();
        count = fails ? 0 : bytes.size();
        return !fails && (got > 0 || (got == -1 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)));
    }

    void Received(std::string_view bytes) {
        {
            std::lock_guard lock(mutex_);
            ++readCount_;
            bytesReceived_ += bytes.size();
            if (keepBytes_) {
                reads_.push_back({std::this_thread::get_id(), std::string(bytes)});
            }
        }
        Notify();
        if (onRead_) {
            onRead_(bytes);
        }
    }
};

// With no call to run, the delivery's own thread reads; while a call holds
// it, the reader reads on, and what those reads raise runs after that call,
// in order; once calls are done the delivery takes the turn back.
TEST_F(StreamReadTurnsTest, TheDeliveryReadsWhileIdleAndTheReaderWhileACallHoldsIt) {
    onRead_ = [this](std::string_view bytes) {
        for (const char byte : bytes) {
            if (byte == 'H') {
                RaiseHolding();
            } else if (byte != '.') {
                RaiseNoting(byte);
            }
        }
    };
    ConnectAndStartReader();
    const std::thread::id delivery = StartDelivery();
    ASSERT_TRUE(PingUntilTheDeliveryReads());
    // Idle, the delivery keeps the turn: every read is its own.
    for (int ping = 0; ping < 3; ++ping) {
        ASSERT_TRUE(PingUntilTheDeliveryReads());
        std::lock_guard lock(mutex_);
        ASSERT_EQ(reads_.back().thread, delivery);
    }

    Write("H");
    ASSERT_TRUE(WaitUntil([&] { return holding_; }));
    for (const char* bytes : {"x", "y"}) {
        std::size_t expected = 1;
        {
            std::lock_guard lock(mutex_);
            expected += bytesReceived_;
        }
        Write(bytes);
        ASSERT_TRUE(WaitUntil([&] { return bytesReceived_ == expected; })) << "read while a call holds the delivery";
        std::lock_guard lock(mutex_);
        EXPECT_EQ(reads_.back().bytes, bytes);
        EXPECT_EQ(reads_.back().thread, readerThread_);
        EXPECT_EQ(ran_, "");
    }
    OpenLatch();
    ASSERT_TRUE(WaitUntil([&] { return ran_.size() == 3; }));
    {
        std::lock_guard lock(mutex_);
        EXPECT_EQ(ran_, "Hxy");
        for (const std::thread::id thread : ranOn_) {
            EXPECT_EQ(thread, delivery);
        }
        EXPECT_FALSE(readingOutsideRead_);
    }
    EXPECT_TRUE(PingUntilTheDeliveryReads()) << "the delivery takes the turn back";
}

// Nobody listens: no delivery thread is ever started, and the reader reads
// everything, in order, a flow larger than one read included.
TEST_F(StreamReadTurnsTest, WithoutADeliveryThreadTheReaderReadsEverything) {
    std::string sent;
    for (std::size_t index = 0; index < 10 * StreamReadTurns::BufferSize + 17; ++index) {
        sent += static_cast<char>('a' + index % 26);
    }
    ConnectAndStartReader();
    Write("first");
    ASSERT_TRUE(WaitUntil([&] { return bytesReceived_ == 5; }));
    Write(sent);
    ASSERT_TRUE(WaitUntil([&] { return bytesReceived_ == 5 + sent.size(); }));
    EXPECT_EQ(AllReceived(), "first" + sent);
    std::lock_guard lock(mutex_);
    for (const Read& read : reads_) {
        EXPECT_EQ(read.thread, readerThread_);
    }
}

// A peer floods the connection and every read raises a call: the reader,
// which could take the lock again and again, still lets the delivery's
// thread take its turn between its calls, so the calls never pile up to
// the delivery's bound and none is left out.
TEST_F(StreamReadTurnsTest, AFloodNeitherStarvesTheDeliveryNorLeavesCallsOut) {
    // Beyond what the delivery holds of calls that may be left out, each
    // counted as holding at least this.
    constexpr std::size_t CallBytes = 256;
    constexpr std::size_t FloodReads = CallbackDelivery::MaxHeldBytes / CallBytes + 4096;
    keepBytes_ = false;
    onRead_ = [this](std::string_view) {
        {
            std::lock_guard lock(mutex_);
            if (std::this_thread::get_id() == deliveryThread_ && readCount_ > FloodReads) {
                ++lateDeliveryReads_;
                changed_.notify_all();
            }
        }
        const DeferredCallbacks::Scope scope;
        DeferredCallbacks::RunOrLeaveOut(
            [this] {
                {
                    std::lock_guard lock(mutex_);
                    ++ranCount_;
                }
                Notify();
            },
            CallBytes);
    };
    quiet_ = true;
    ConnectAndStartReader();
    StartDelivery();
    std::atomic<bool> stopFlood{false};
    std::size_t written = 0;
    std::thread flood([&] {
        const std::string chunk(64 * 1024, '.');
        while (!stopFlood) {
            const ssize_t sent = ::write(peer_, chunk.data(), chunk.size());
            if (sent <= 0) {
                return;
            }
            written += static_cast<std::size_t>(sent);
        }
    });
    const bool deliveryRead = WaitUntil([&] { return lateDeliveryReads_ > 0 || !warnings_.empty(); });
    stopFlood = true;
    flood.join();
    quiet_ = false;
    changed_.notify_all();
    ASSERT_TRUE(WaitUntil([&] { return bytesReceived_ == written || !warnings_.empty(); }));
    ASSERT_TRUE(WaitUntil([&] { return ranCount_ == readCount_ || !warnings_.empty(); }));
    std::lock_guard lock(mutex_);
    EXPECT_TRUE(deliveryRead && lateDeliveryReads_ > 0) << "the delivery's thread never read late in the flood";
    EXPECT_EQ(warnings_, std::vector<std::string>{});
    EXPECT_EQ(ranCount_, readCount_) << "every read raised one call";
}

// A failure met on the delivery's turn goes to the reader, whose next turn
// reports it, once; nobody reads the connection after it.
TEST_F(StreamReadTurnsTest, AFailureOnTheDeliverysTurnGoesToTheReaderAndEndsTheReading) {
    readFails_ = [](std::string_view bytes) { return bytes.find('F') != std::string_view::npos; };
    ConnectAndStartReader();
    const std::thread::id delivery = StartDelivery();
    ASSERT_TRUE(PingUntilTheDeliveryReads());
    Write("F");
    ASSERT_TRUE(WaitUntil([&] { return failedTurns_ == 1; }));
    std::size_t calls = 0;
    {
        std::lock_guard lock(mutex_);
        EXPECT_EQ(failedOn_, delivery);
        calls = readReadyCalls_;
    }
    const std::string received = AllReceived();
    Write("after");
    LetBothThreadsTakeTurns();
    std::lock_guard lock(mutex_);
    EXPECT_EQ(readReadyCalls_, calls);
    EXPECT_EQ(failedTurns_, 1u);
    EXPECT_FALSE(readingOutsideRead_);
    std::string all;
    for (const Read& read : reads_) {
        all += read.bytes;
    }
    EXPECT_EQ(all, received);
}

// Which thread reads the byte whose receiver disconnects the stream.
enum class DisconnectingThread { Delivery, ReaderWhileACallRuns };

class StreamReadTurnsDisconnectTest : public StreamReadTurnsTest,
                                      public ::testing::WithParamInterface<DisconnectingThread> {};

// A receiver that disconnects from inside its read (its write met the
// connection's failure) returns, on either reading thread, and nothing is
// read after it.
TEST_P(StreamReadTurnsDisconnectTest, ADisconnectFromInsideAReadReturnsAndEndsTheReading) {
    onRead_ = [this](std::string_view bytes) {
        if (bytes.find('H') != std::string_view::npos) {
            RaiseHolding();
        }
        if (bytes.find('D') != std::string_view::npos) {
            const bool reading = turns_->IsReadingOnThisThread();
            turns_->Disconnect();
            {
                std::lock_guard lock(mutex_);
                readingInside_ = reading;
                disconnected_ = true;
                disconnectedOn_ = std::this_thread::get_id();
            }
            changed_.notify_all();
        }
    };
    ConnectAndStartReader();
    const std::thread::id delivery = StartDelivery();
    ASSERT_TRUE(PingUntilTheDeliveryReads());
    if (GetParam() == DisconnectingThread::ReaderWhileACallRuns) {
        Write("H");
        ASSERT_TRUE(WaitUntil([&] { return holding_; }));
    }
    Write("D");
    ASSERT_TRUE(WaitUntil([&] { return disconnected_; }));
    OpenLatch();
    std::size_t calls = 0;
    {
        std::lock_guard lock(mutex_);
        EXPECT_EQ(disconnectedOn_, GetParam() == DisconnectingThread::Delivery ? delivery : readerThread_);
        EXPECT_TRUE(readingInside_);
        calls = readReadyCalls_;
    }
    EXPECT_FALSE(turns_->IsReadingOnThisThread());
    const std::string received = AllReceived();
    Write("after");
    LetBothThreadsTakeTurns();
    std::lock_guard lock(mutex_);
    EXPECT_EQ(readReadyCalls_, calls);
    EXPECT_FALSE(readingOutsideRead_);
    std::string all;
    for (const Read& read : reads_) {
        all += read.bytes;
    }
    EXPECT_EQ(all, received);
}

INSTANTIATE_TEST_SUITE_P(EitherThread, StreamReadTurnsDisconnectTest,
                         ::testing::Values(DisconnectingThread::Delivery, DisconnectingThread::ReaderWhileACallRuns));

// Destroyed while the delivery's thread waits in its idle work, the turns
// take themselves off it without waiting for the connection, and the
// delivery runs what is handed later on its own thread.
TEST_F(StreamReadTurnsTest, DestroyedWhileTheDeliveryWaitsTheyLetItGoOnAlone) {
    ConnectAndStartReader();
    const std::thread::id delivery = StartDelivery();
    ASSERT_TRUE(PingUntilTheDeliveryReads());
    StopReader();
    auto destroyed = std::async(std::launch::async, [this] { turns_.reset(); });
    const bool ended = destroyed.wait_for(Patience) == std::future_status::ready;
    if (!ended) {
        // Frees a delivery left waiting in the turns' idle work, so the
        // destruction, and the test, end with the failure below.
        const std::uint64_t one = 1;
        EXPECT_EQ(::write(closing_, &one, sizeof(one)), static_cast<ssize_t>(sizeof(one)));
    }
    ASSERT_TRUE(ended) << "the destructor waits for the idle work";
    std::promise<std::thread::id> ranOn;
    CallbackDelivery::Calls calls;
    calls.emplace_back([&ranOn] { ranOn.set_value(std::this_thread::get_id()); });
    ASSERT_TRUE(delivery_.Hand(calls));
    auto ran = ranOn.get_future();
    ASSERT_EQ(ran.wait_for(Patience), std::future_status::ready);
    EXPECT_EQ(ran.get(), delivery);
}

// What is raised to follow a hand-over under way (a stream's error, met by
// a write inside the receiver or on another thread) runs after every byte
// of that read, on the reading thread, in the order raised; with no
// hand-over under way it runs at once, on the raising thread.
TEST_F(StreamReadTurnsTest, WhatWaitsForAHandOverFollowsEveryByteOfIt) {
    std::promise<void> raisedElsewhere;
    std::shared_future<void> raised = raisedElsewhere.get_future().share();
    std::promise<void> reachedFirst;
    onRead_ = [this, raised, &reachedFirst](std::string_view bytes) {
        for (const char byte : bytes) {
            RaiseNoting(byte);
            if (byte == 'a') {
                // Another thread raises now, while this read is handed over.
                reachedFirst.set_value();
                static_cast<void>(raised.wait_for(Patience));
            } else if (byte == 'b') {
                // A write of this thread's, inside the receiver, met a failure.
                turns_->AfterHandOver([this] { RaiseNoting('1'); });
                turns_->AfterHandOver([this] { RaiseNoting('2'); });
            }
        }
    };
    ConnectAndStartReader();
    Write("abc");
    ASSERT_EQ(reachedFirst.get_future().wait_for(Patience), std::future_status::ready);
    // The reader is inside this turn until the hand-over has ended.
    std::size_t turn = 0;
    {
        std::lock_guard lock(mutex_);
        ASSERT_EQ(reads_.back().thread, readerThread_);
        turn = readerTurns_;
    }
    turns_->AfterHandOver([this] { RaiseNoting('0'); });
    raisedElsewhere.set_value();
    ASSERT_TRUE(WaitUntil([&] { return ran_.size() == 6; })) << ran_;
    {
        std::lock_guard lock(mutex_);
        EXPECT_EQ(ran_, "abc012");
    }
    // The delivery may run '2' before the reader has left its hand-over:
    // with nothing handing over any more, a call runs at once, here.
    ASSERT_TRUE(WaitUntil([&] { return readerTurns_ > turn; }));
    turns_->AfterHandOver([this] { RaiseNoting('!'); });
    std::lock_guard lock(mutex_);
    EXPECT_EQ(ran_, "abc012!");
    EXPECT_EQ(ranOn_.back(), std::this_thread::get_id());
}

// Where the reader's epoll set cannot serve, the reader waits by poll: each
// case makes the system refuse the set one thing, as it may.
enum class Refused { SetAndWakeUps, Connection, ClosingDescriptor };

class StreamReadTurnsRefusedTest : public StreamReadTurnsTest, public ::testing::WithParamInterface<Refused> {
protected:
    // A regular file, which an epoll set refuses and poll finds readable.
    static int RegularFile(std::string_view content) {
        const int file = ::memfd_create("turns", MFD_CLOEXEC);
        EXPECT_NE(file, -1);
        EXPECT_EQ(::write(file, content.data(), content.size()), static_cast<ssize_t>(content.size()));
        EXPECT_EQ(::lseek(file, 0, SEEK_SET), 0);
        return file;
    }
};

TEST_P(StreamReadTurnsRefusedTest, TheReaderWaitsByPollWhereTheSetCannotServe) {
    switch (GetParam()) {
        case Refused::SetAndWakeUps: {
            // No descriptor to be had while the turns are made.
            turns_.reset();
            rlimit limit{};
            ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
            rlimit none = limit;
            none.rlim_cur = 0;
            ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
            turns_ = std::make_unique<StreamReadTurns>(delivery_, [] { return std::make_shared<int>(0); });
            ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
            break;
        }
        case Refused::Connection:
            ::close(connection_);
            connection_ = RegularFile("abc");
            break;
        case Refused::ClosingDescriptor:
            ::close(closing_);
            closing_ = RegularFile("closing");
            break;
    }
    ConnectAndStartReader();
    if (GetParam() == Refused::ClosingDescriptor) {
        ASSERT_TRUE(WaitUntil([&] { return closingTurns_ > 0; })) << "the closing descriptor was not watched";
        return;
    }
    if (GetParam() == Refused::SetAndWakeUps) {
        Write("abc");
    }
    ASSERT_TRUE(WaitUntil([&] { return bytesReceived_ == 3; })) << "the connection was not read";
    EXPECT_EQ(AllReceived(), "abc");
    // Between connections the reader's turn waits, as ever.
    turns_->Disconnect();
    std::size_t turns = 0;
    {
        std::lock_guard lock(mutex_);
        turns = readerTurns_;
    }
    ASSERT_TRUE(WaitUntil([&] { return readerTurns_ >= turns + 3; }));
    std::lock_guard lock(mutex_);
    EXPECT_EQ(waitFailures_, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EachFallback, StreamReadTurnsRefusedTest,
                         ::testing::Values(Refused::SetAndWakeUps, Refused::Connection, Refused::ClosingDescriptor),
                         [](const ::testing::TestParamInfo<Refused>& each) {
                             switch (each.param) {
                                 case Refused::SetAndWakeUps:
                                     return std::string("SetAndWakeUps");
                                 case Refused::Connection:
                                     return std::string("Connection");
                                 case Refused::ClosingDescriptor:
                                     break;
                             }
                             return std::string("ClosingDescriptor");
                         });

}  // namespace
}  // namespace Corvelin::MotionControl::Transport::DataStreams::ReadTurnsTesting
