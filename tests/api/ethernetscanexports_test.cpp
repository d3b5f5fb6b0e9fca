#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zorv_qv_native.h"
#include "support/scriptedcontroller.h"
#include "support/scripteddcservo.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;

// A DC servo listening on one loopback address; its serial number ends in
// the address's last octet, so a record names the address it came from.
struct EthernetScanServo {
    EthernetScanServo(const std::string& address, std::uint16_t port) : link(address, port), servo(link, 0x50) {
        Testing::DcServoScript script;
        script.serialNumber = 27000000 + LastOctet(address);
        Testing::ScriptDcServo(servo, script);
    }
    static std::uint32_t LastOctet(const std::string& address) {
        return static_cast<std::uint32_t>(std::stoul(address.substr(address.rfind('.') + 1)));
    }

    Testing::LoopbackLink link;
    Testing::ScriptedController servo;
};

// One scan through the C interface. `found` are the servos' addresses whose
// records come back, in order; `connected`, when given, the only servos
// that may see a connection.
struct EthernetScanCase {
    const char* what;
    std::vector<std::string> servos;
    const char* host1;
    const char* host2;
    std::uint16_t arrayLength;
    std::vector<std::string> found;
    std::uint32_t result = 0;
    std::optional<std::vector<std::string>> connected;
    bool started = true;
    bool nullCount = false;
};

// The scans stay in 127.0.10.x, where no other test listens: the fake
// controllers of test processes running beside this one listen elsewhere on
// loopback, on ports the system picks, and one on the scanned port would be
// probed by the scan and answer it. The host-name case reaches only
// 127.0.0.1 at the port its own servo holds there.
const std::vector<std::string> EthernetScanNetwork = {"127.0.10.2", "127.0.10.5", "127.0.10.7"};

class EthernetScanExportsTest : public ::testing::TestWithParam<EthernetScanCase> {};

TEST_P(EthernetScanExportsTest, WritesTheRecordsOfTheControllersThatAnswer) {
    const EthernetScanCase& row = GetParam();
    std::vector<std::unique_ptr<EthernetScanServo>> servos;
    std::uint16_t port = 0;
    for (const std::string& address : row.servos) {
        servos.push_back(std::make_unique<EthernetScanServo>(address, port));
        port = servos.front()->link.Controller().Port();
        ASSERT_NE(port, 0);
    }
    std::optional<Testing::StartedLibrary> library;
    if (row.started) {
        library.emplace();
        ASSERT_TRUE(library->IsStarted());
    }

    std::vector<ZORV_DeviceInfo> records(4);
    std::memset(records.data(), 0xEE, records.size() * sizeof(ZORV_DeviceInfo));
    std::uint16_t count = 0xBEEF;
    const std::uint32_t result = ZORV_DiscoverEthernetDeviceInfo(row.host1, row.host2, port, 500000, records.data(),
                                                                 row.arrayLength, row.nullCount ? nullptr : &count);
    EXPECT_EQ(result, row.result);
    if (row.started && !row.nullCount) {
        EXPECT_EQ(count, row.found.size());
    } else {
        EXPECT_EQ(count, 0xBEEF);
    }
    for (std::size_t index = 0; index < row.found.size() && index < records.size(); ++index) {
        SCOPED_TRACE(row.found[index]);
        const ZORV_DeviceType type = records[index].deviceType;
        EXPECT_EQ(type, 8u);
        EXPECT_STREQ(records[index].device,
                     std::to_string(27000000 + EthernetScanServo::LastOctet(row.found[index])).c_str());
        EXPECT_STREQ(records[index].description, "Tessel Brushed Controller");
    }
    // Nothing past the last record written.
    const auto* bytes = reinterpret_cast<const unsigned char*>(records.data());
    EXPECT_EQ(bytes[row.found.size() * sizeof(ZORV_DeviceInfo)], 0xEE);

    if (row.connected) {
        for (const auto& servo : servos) {
            const std::string& address = servo->link.Controller().Address();
            const bool allowed =
                std::find(row.connected->begin(), row.connected->end(), address) != row.connected->end();
            EXPECT_EQ(servo->link.Controller().ConnectionCount(), allowed ? 1u : 0u) << address;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scans, EthernetScanExportsTest,
    ::testing::Values(
        EthernetScanCase{"range", EthernetScanNetwork, "127.0.10.1", "127.0.10.8", 4, EthernetScanNetwork, 0,
                         EthernetScanNetwork},
        EthernetScanCase{"array of one", EthernetScanNetwork, "127.0.10.1", "127.0.10.8", 1, {"127.0.10.2"}, 0,
                         std::nullopt},
        EthernetScanCase{"array of none", EthernetScanNetwork, "127.0.10.1", "127.0.10.8", 0, {}, 0, std::nullopt},
        EthernetScanCase{"first is last", EthernetScanNetwork, "127.0.10.5", "127.0.10.5", 4, {"127.0.10.5"}, 0,
                         std::vector<std::string>{"127.0.10.5"}},
        EthernetScanCase{"reversed by more than one", EthernetScanNetwork, "127.0.10.5", "127.0.10.1", 4, {}, 0,
                         std::vector<std::string>{}},
        EthernetScanCase{"reversed by one", EthernetScanNetwork, "127.0.10.5", "127.0.10.4", 4, {}, 0,
                         std::vector<std::string>{}},
        EthernetScanCase{"host name, last host ignored", {"127.0.0.1", "127.0.10.7"}, "localhost", "127.0.10.7", 4,
                         {"127.0.0.1"}, 0, std::vector<std::string>{"127.0.0.1"}},
        EthernetScanCase{"nothing answers", EthernetScanNetwork, "127.0.10.3", "127.0.10.4", 4, {}, 0,
                         std::vector<std::string>{}},
        EthernetScanCase{"before start-up", EthernetScanNetwork, "127.0.10.1", "127.0.10.8", 4, {}, 8,
                         std::vector<std::string>{}, false},
        EthernetScanCase{"no count", EthernetScanNetwork, "127.0.10.1", "127.0.10.8", 4, {}, 12,
                         std::vector<std::string>{}, true, true}),
    [](const ::testing::TestParamInfo<EthernetScanCase>& testInfo) {
        std::string name;
        for (const char* letter = testInfo.param.what; *letter != '\0'; ++letter) {
            if (std::isalnum(static_cast<unsigned char>(*letter)) != 0) {
                name += *letter;
            }
        }
        return name;
    });

}  // namespace
}  // namespace Corvelin::MotionControl
