#include "discovery/ethernetdiscovery.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/qeldevicefactory.h"
#include "support/hardwareinforeply.h"
#include "support/logcapture.h"
#include "support/loopbackcontroller.h"
#include "support/scriptedcontroller.h"
#include "support/scripteddcservo.h"
#include "support/threadcensus.h"
#include "support/wirelinks.h"
#include "transport/packetfilters/packetfilterfactory.h"

namespace Corvelin::MotionControl::Discovery {
namespace {

using namespace std::chrono_literals;

constexpr auto EthernetProbeWait = 150ms;
// For scans whose controllers must answer: a scripted controller answers in
// a few milliseconds, far more on a busy machine.
constexpr auto EthernetPatientProbeWait = 1s;

// The real factory, counting the probe devices alive at once (each lives
// inside one probe task) and, when asked, throwing from the nth probe.
class EthernetProbeCountingFactory final : public Devices::IQelDeviceFactory {
public:
    explicit EthernetProbeCountingFactory(std::shared_ptr<Logging::IAddTextToLog> log)
        : inner_(std::make_shared<Devices::QelDeviceFactory>(std::move(log), nullptr)) {}

    std::shared_ptr<Devices::IQelDevice> Create(
        std::shared_ptr<ZORV_DeviceInfo> deviceInfo, std::optional<std::byte> address,
        std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer,
        std::shared_ptr<Transport::DataStreams::IDataStream> stream, ZORV_OperatingMode modes,
        std::shared_ptr<ZORV_HardwareInfo> hardwareInfo, ResultCode& result) override {
        return inner_->Create(std::move(deviceInfo), address, std::move(distributer), std::move(stream), modes,
                              std::move(hardwareInfo), result);
    }

    std::shared_ptr<Devices::IQelDevice> CreateDiscoveryDevice(
        std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer,
        std::shared_ptr<Transport::DataStreams::IDataStream> stream, ResultCode& result) override {
        if (++calls_ == throwOnCall) {
            throw std::runtime_error("probe failed");
        }
        if (beforeProbe) {
            beforeProbe();
        }
        auto device = inner_->CreateDiscoveryDevice(std::move(distributer), std::move(stream), result);
        if (!device) {
            return device;
        }
        {
            std::lock_guard lock(mutex_);
            peak_ = std::max(peak_, ++live_);
        }
        Devices::IQelDevice* const raw = device.get();
        auto release = [this, held = std::move(device)](Devices::IQelDevice*) mutable {
            held.reset();
            std::lock_guard lock(mutex_);
            --live_;
        };
        return std::shared_ptr<Devices::IQelDevice>(raw, std::move(release));
    }

    int Peak() const {
        std::lock_guard lock(mutex_);
        return peak_;
    }

    int throwOnCall = 0;
    // Run inside each probe task, once its connection is made.
    std::function<void()> beforeProbe;

private:
    const std::shared_ptr<Devices::IQelDeviceFactory> inner_;
    std::atomic<int> calls_{0};
    mutable std::mutex mutex_;
    int live_ = 0;
    int peak_ = 0;
};

// Two slots, short hardware-information waits, and DC servos (serial
// number 2700000<last octet>) wherever a test puts them, all on one port.
// The scans stay in 127.0.9.x: the fake controllers of other tests, in
// test processes running beside this one, listen at 127.0.0.1 on ports the
// system picks, and one on the scanned port would answer the scan.
class EthernetDiscoveryTest : public ::testing::Test {
protected:
    struct Servo {
        Servo(const std::string& address, std::uint16_t port) : link(address, port), controller(link, 0x50) {}
        Testing::LoopbackLink link;
        Testing::ScriptedController controller;
    };

    Servo& AddServo(const std::string& address, std::uint32_t serialNumber) {
        servos_.push_back(std::make_unique<Servo>(address, port_));
        port_ = servos_.front()->link.Controller().Port();
        Testing::DcServoScript script;
        script.serialNumber = serialNumber;
        Testing::ScriptDcServo(servos_.back()->controller, script);
        return *servos_.back();
    }

    // With the short probe wait, or the patient one where the controllers
    // must answer.
    ResultCode Scan(const std::string& first, const std::string& last, std::vector<ZORV_DeviceInfo>& records,
                    std::uint16_t& count, bool patient = false) {
        return (patient ? patientDiscovery_ : discovery_)
            .DiscoverEthernetDeviceInfo(first, last, port_, 500000, records.data(),
                                        static_cast<std::uint16_t>(records.size()), &count);
    }

    std::shared_ptr<Testing::LogCapture> log_ = std::make_shared<Testing::LogCapture>();
    std::shared_ptr<EthernetProbeCountingFactory> factory_ = std::make_shared<EthernetProbeCountingFactory>(log_);
    EthernetDiscovery discovery_{log_, factory_, std::make_shared<Transport::PacketFilters::PacketFilterFactory>(log_),
                                 2, EthernetProbeWait};
    EthernetDiscovery patientDiscovery_{log_, factory_,
                                        std::make_shared<Transport::PacketFilters::PacketFilterFactory>(log_), 2,
                                        EthernetPatientProbeWait};
    std::uint16_t port_ = 0;
    std::vector<std::unique_ptr<Servo>> servos_;
};

TEST_F(EthernetDiscoveryTest, NeverRunsMoreProbesAtOnceThanItHasSlots) {
    // Silent listeners: every probe holds its connection for two waits.
    std::vector<std::unique_ptr<Testing::LoopbackController>> silent;
    for (int octet = 1; octet <= 5; ++octet) {
        silent.push_back(
            std::make_unique<Testing::LoopbackController>("127.0.9." + std::to_string(octet), port_));
        port_ = silent.front()->Port();
    }
    std::vector<ZORV_DeviceInfo> records(2);
    std::uint16_t count = 7;
    EXPECT_EQ(Scan("127.0.9.1", "127.0.9.5", records, count), ResultCode::Success);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(factory_->Peak(), 2);
    // Each listener takes its connection on a thread of its own, maybe after
    // the scan has returned.
    for (const auto& listener : silent) {
        EXPECT_TRUE(listener->WaitForConnections(1, 60s)) << listener->Address();
        EXPECT_EQ(listener->ConnectionCount(), 1u) << listener->Address();
    }
}

TEST_F(EthernetDiscoveryTest, KeepsAddressOrderAndHandsOutNoAddressOnceTheArrayIsFull) {
    AddServo("127.0.9.2", 27000002);
    AddServo("127.0.9.5", 27000005);
    AddServo("127.0.9.7", 27000007);

    std::vector<ZORV_DeviceInfo> all(3);
    std::uint16_t count = 0;
    // A scan that left a task or a stream reader running would leave a
    // thread started during it.
    const Testing::ThreadCensus threads;
    ASSERT_EQ(Scan("127.0.9.1", "127.0.9.8", all, count, true), ResultCode::Success);
    EXPECT_TRUE(threads.WaitUntilStartedThreadsEnd()) << threads.StartedThreads().size() << " still running";
    ASSERT_EQ(count, 3u);
    EXPECT_STREQ(all[0].device, "27000002");
    EXPECT_STREQ(all[1].device, "27000005");
    EXPECT_STREQ(all[2].device, "27000007");
    EXPECT_STREQ(all[1].transport, ("127.0.9.5:" + std::to_string(port_)).c_str());

    // With two slots the first sweep asks .1 and .2; the find at .2 fills
    // the array, so .5 and .7 are never asked. A silent listener at .1
    // holds the other slot for its waits: refused at once, it could reach .5
    // before a busy machine let .2 answer.
    const Testing::LoopbackController silent("127.0.9.1", port_);
    const std::size_t askedAt5 = servos_[1]->link.Controller().ConnectionCount();
    const std::size_t askedAt7 = servos_[2]->link.Controller().ConnectionCount();
    std::vector<ZORV_DeviceInfo> one(1);
    ASSERT_EQ(Scan("127.0.9.1", "127.0.9.8", one, count, true), ResultCode::Success);
    EXPECT_EQ(count, 1u);
    EXPECT_STREQ(one[0].device, "27000002");
    EXPECT_EQ(servos_[1]->link.Controller().ConnectionCount(), askedAt5);
    EXPECT_EQ(servos_[2]->link.Controller().ConnectionCount(), askedAt7);
}

TEST_F(EthernetDiscoveryTest, AProbeThatThrowsStopsTheScanWith5AfterTheOthersEnd) {
    AddServo("127.0.9.2", 27000002);
    AddServo("127.0.9.5", 27000005);
    factory_->throwOnCall = 1;
    std::vector<ZORV_DeviceInfo> records(3);
    std::uint16_t count = 7;
    // The probe at .2 throws while .3 (nobody there) runs beside it; no
    // further address is handed out, so .5 is never asked.
    EXPECT_EQ(Scan("127.0.9.1", "127.0.9.8", records, count), ResultCode::Fail);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(servos_[1]->link.Controller().ConnectionCount(), 0u);
}

// While it lives, this process can open only `spare` more descriptors.
class EthernetScanDescriptorLimit {
public:
    explicit EthernetScanDescriptorLimit(rlim_t spare) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit limited = saved_;
        limited.rlim_cur = static_cast<rlim_t>(lowestFree) + spare;
        ::setrlimit(RLIMIT_NOFILE, &limited);
    }
    ~EthernetScanDescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

    EthernetScanDescriptorLimit(const EthernetScanDescriptorLimit&) = delete;
    EthernetScanDescriptorLimit& operator=(const EthernetScanDescriptorLimit&) = delete;

private:
    rlimit saved_{};
};

// A listener at 127.0.9.1 that never accepts: a connection to it is made
// (it waits in the backlog) and holds no descriptor of this process.
class EthernetBacklogOnlyListener {
public:
    EthernetBacklogOnlyListener() : handle_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.9.1", &address.sin_addr);
        socklen_t length = sizeof(address);
        if (handle_ != -1 && ::bind(handle_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::listen(handle_, 4) == 0 && ::getsockname(handle_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~EthernetBacklogOnlyListener() {
        if (handle_ != -1) {
            ::close(handle_);
        }
    }

    EthernetBacklogOnlyListener(const EthernetBacklogOnlyListener&) = delete;
    EthernetBacklogOnlyListener& operator=(const EthernetBacklogOnlyListener&) = delete;

    // 0 when no listener could be made.
    std::uint16_t Port() const { return port_; }

private:
    const int handle_;
    std::uint16_t port_ = 0;
};

TEST_F(EthernetDiscoveryTest, ASocketThatCannotBeMadeGives5AndLeavesTheCountAlone) {
#ifdef ZORV_TESTS_UNDER_UBSAN
    GTEST_SKIP() << "the sanitizer's memory checks need descriptors the test takes away";
#endif
    // The first slot's probe connects and is held until the second slot's
    // socket failed: a probe refused at once could close its socket, and so
    // free a descriptor, before the second slot asked for one.
    const EthernetBacklogOnlyListener listener;
    ASSERT_NE(listener.Port(), 0u);
    factory_->beforeProbe = [lines = log_] {
        lines->WaitForContaining("EthernetDiscovery failed to create socket", 1min);
    };
    std::vector<ZORV_DeviceInfo> records(2);
    std::uint16_t count = 7;
    // A scan that left a task or a stream reader running would leave a
    // thread started during it.
    const Testing::ThreadCensus threads;
    ResultCode result = ResultCode::Success;
    {
        // Enough for the first slot's socket and its wake handle, not for the
        // second's socket: the first slot's task is joined before the call
        // returns.
        EthernetScanDescriptorLimit limit(2);
        result = discovery_.DiscoverEthernetDeviceInfo("127.0.9.1", "127.0.9.8", listener.Port(), 500000,
                                                       records.data(), 2, &count);
    }
    EXPECT_EQ(result, ResultCode::Fail);
    EXPECT_EQ(count, 7u);
    EXPECT_TRUE(threads.WaitUntilStartedThreadsEnd()) << threads.StartedThreads().size() << " still running";
    bool logged = false;
    for (const auto& entry : log_->Entries()) {
        if (entry.text.rfind("EthernetDiscovery failed to create socket. 'socket' error code ", 0) == 0) {
            logged = entry.level == Logging::LogLevel::Error && entry.category == Logging::LogCategory::Internal;
        }
    }
    EXPECT_TRUE(logged);
}

TEST_F(EthernetDiscoveryTest, ARackGivesOneRecordAndItsBaysAreNotAsked) {
    Testing::LoopbackLink link("127.0.9.4", 0);
    port_ = link.Controller().Port();
    Testing::ScriptedController rack(link, 0x11);
    Testing::ScriptedController bay(link, 0x21);
    Testing::AnswerTheProbe(rack, {103000001, "BBD203", 1, 1, 3});
    Testing::AnswerTheProbe(bay, {104000001, "BBD2CH", 1, 1, 1});
    std::vector<ZORV_DeviceInfo> records(3);
    std::uint16_t count = 0;
    ASSERT_EQ(Scan("127.0.9.4", "127.0.9.4", records, count, true), ResultCode::Success);
    ASSERT_EQ(count, 1u);
    EXPECT_STREQ(records[0].device, "103000001");
    EXPECT_TRUE(bay.Requests().empty());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Discovery
