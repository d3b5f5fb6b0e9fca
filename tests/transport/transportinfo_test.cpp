/*
 * Checks how a transport text becomes a transport type, an information object and the data stream
 * strings which that object detects. One table drives the main test: each row goes through
 * GetTransportType, then the factory's Create, then detection, and the log of the whole trip is
 * compared with the row. The smaller tests feed the same classes ready-made components, null
 * loggers or null utilities, or look at the identity of created objects. Fixture tests start with
 * a fresh log, utilities and factory, since GoogleTest builds a new fixture object for each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/logcapture.h"
#include "transport/ipv4info.h"
#include "transport/serialportinfo.h"
#include "transport/transportinfofactory.h"
#include "transport/transportutilities.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Transport {
namespace {

using Logging::LogCategory;
using Logging::LogLevel;

// Rows are brace-initialised by position, so the order of the fields is part of the table's
// format.
struct TransportCase {
    std::string transport;
    // Also decides whether an information object is expected: Ipv4 and SerialPort have one,
    // Simulated and None do not.
    TransportType type;
    // What the factory's information object detects; empty when it detects
    // nothing or when there is no information object.
    std::vector<std::string> dataStreams;
    // The one line logged by the factory and detection; empty for none.
    std::string logLine;
};

// Quotes the transport exactly as passed in, untrimmed, so " , , " keeps its blanks and an empty
// transport gives two quotes with nothing between them.
std::string NoProvider(const std::string& transport) {
    return "No transport provider available for transport: \"" + transport + "\"";
}

// A leading 0 makes a port octal: 040303 is 4*4096 + 3*64 + 3 = 16579. Bad ports fall under two
// messages. The texts abc, -1 and 99999999999 (too large for 32 bits) count as badly formatted,
// while 0, 65536 and an empty port count as out of range.
const std::vector<TransportCase>& Cases() {
    static const std::vector<TransportCase> cases = {
        // Serial ports.
        {"/dev/ttyUSB0", TransportType::SerialPort, {"type=serialport,port=/dev/ttyUSB0"}, ""},
        {"port=/dev/ttyUSB1", TransportType::SerialPort, {"type=serialport,port=/dev/ttyUSB1"}, ""},
        {"type=serialport,port=/dev/ttyUSB0", TransportType::SerialPort, {"type=serialport,port=/dev/ttyUSB0"}, ""},
        {" port = /dev/ttyUSB2 , ", TransportType::SerialPort, {"type=serialport,port=/dev/ttyUSB2"}, ""},
        {"type=serialport,port=COM3", TransportType::SerialPort, {"type=serialport,port=COM3"}, ""},
        {"type=serialport", TransportType::SerialPort, {}, ""},
        {"type=serialport,port=", TransportType::SerialPort, {}, ""},
        // IPv4.
        {"address=10.0.0.5,port=40303", TransportType::Ipv4, {"type=ipv4,address=10.0.0.5,port=40303"}, ""},
        {"type=ipv4,address=10.0.0.5,port=8001", TransportType::Ipv4, {"type=ipv4,address=10.0.0.5,port=8001"}, ""},
        {"10.0.0.5:40303", TransportType::Ipv4, {"type=ipv4,address=10.0.0.5,port=40303"}, ""},
        {"10.0.0.5:8000", TransportType::Ipv4, {"type=ipv4,address=10.0.0.5,port=8000"}, ""},
        // Blanks around the colon are trimmed, as in the named forms.
        {"127.0.0.1 :40303", TransportType::Ipv4, {"type=ipv4,address=127.0.0.1,port=40303"}, ""},
        {" 127.0.0.1\t: 8000 ", TransportType::Ipv4, {"type=ipv4,address=127.0.0.1,port=8000"}, ""},
        {"type=ipv4,address=10.0.0.5", TransportType::Ipv4, {"type=ipv4,address=10.0.0.5,port=40303"}, ""},
        {"address=h,port=040303", TransportType::Ipv4, {"type=ipv4,address=h,port=16579"}, ""},
        {"address=h,port=65535", TransportType::Ipv4, {"type=ipv4,address=h,port=65535"}, ""},
        {"Type=ipv4,address=h,port=1", TransportType::Ipv4, {"type=ipv4,address=h,port=1"}, ""},
        // A named address wins over a bare address:port.
        {"address=10.0.0.5,9.9.9.9:1", TransportType::Ipv4, {"type=ipv4,address=10.0.0.5,port=40303"}, ""},
        // The missing address is not logged; a bad port is.
        {"type=ipv4,port=40303", TransportType::Ipv4, {}, ""},
        {"address=10.0.0.5,port=abc", TransportType::Ipv4, {},
         "Port is incorrectly formatted. Expected an integer, but found \"abc\"."},
        {"address=10.0.0.5,port=-1", TransportType::Ipv4, {},
         "Port is incorrectly formatted. Expected an integer, but found \"-1\"."},
        {"address=10.0.0.5,port=99999999999", TransportType::Ipv4, {},
         "Port is incorrectly formatted. Expected an integer, but found \"99999999999\"."},
        {"10.0.0.5:", TransportType::Ipv4, {}, "Port is out of range. Expected 1 to 65535, but found \"\"."},
        {"address=h,port=0", TransportType::Ipv4, {}, "Port is out of range. Expected 1 to 65535, but found \"0\"."},
        {"address=h,port=65536", TransportType::Ipv4, {},
         "Port is out of range. Expected 1 to 65535, but found \"65536\"."},
        // Simulated: classified, but no information object.
        {"type=simulated,42", TransportType::Simulated, {}, NoProvider("type=simulated,42")},
        // Not a transport. Type values are exact and stop auto-detection.
        {"COM3", TransportType::None, {}, NoProvider("COM3")},
        {"dev/ttyUSB0", TransportType::None, {}, NoProvider("dev/ttyUSB0")},
        {"a/b", TransportType::None, {}, NoProvider("a/b")},
        {"address=10.0.0.5", TransportType::None, {}, NoProvider("address=10.0.0.5")},
        {"type=IPv4,address=10.0.0.5", TransportType::None, {}, NoProvider("type=IPv4,address=10.0.0.5")},
        {"type=SerialPort,/dev/ttyUSB0", TransportType::None, {}, NoProvider("type=SerialPort,/dev/ttyUSB0")},
        {"type=ipv4x,10.0.0.5:40303", TransportType::None, {}, NoProvider("type=ipv4x,10.0.0.5:40303")},
        {"", TransportType::None, {}, NoProvider("")},
        {" , , ", TransportType::None, {}, NoProvider(" , , ")},
    };
    return cases;
}

class TransportInfoTest : public ::testing::Test {
protected:
    // Must stay above factory_, as must utilities_: members are initialised in declaration order,
    // and factory_ is built from both.
    std::shared_ptr<Testing::LogCapture> log_ = std::make_shared<Testing::LogCapture>();
    std::shared_ptr<TransportUtilities> utilities_ =
        std::make_shared<TransportUtilities>(std::make_shared<Utilities::StringUtilities>());
    TransportInfoFactory factory_{log_, utilities_};
};

TEST_F(TransportInfoTest, ClassifiesAndDetectsDataStreams) {
    for (const auto& testCase : Cases()) {
        SCOPED_TRACE("transport: '" + testCase.transport + "'");
        // The rows share one log, so a line left by an earlier row would upset this row's count.
        log_->Clear();

        EXPECT_EQ(utilities_->GetTransportType(testCase.transport), testCase.type);

        // Starts non-empty to show that detection replaces the list rather than appending to it,
        // even when it finds nothing.
        std::vector<std::string> dataStreams{"left over"};
        const std::shared_ptr<IInfo> info = factory_.Create(testCase.transport);
        const bool hasInfo = testCase.type == TransportType::Ipv4 || testCase.type == TransportType::SerialPort;
        // A mismatch here ends the whole test, so later rows do not run; the EXPECT checks let the
        // loop go on.
        ASSERT_EQ(info != nullptr, hasInfo);
        if (info) {
            // True is expected even for a bad port or a missing address: the result does not say
            // whether a stream was found, only the list does.
            EXPECT_TRUE(info->DetectDataStreamStrings(testCase.transport, dataStreams));
            EXPECT_EQ(dataStreams, testCase.dataStreams);
            // Every detected string opens the transport it came from.
            for (const auto& dataStream : dataStreams) {
                EXPECT_EQ(utilities_->GetTransportType(dataStream), testCase.type);
            }
        }

        // Taken after classification, creation and detection, so an extra line from one of them
        // fails the row.
        const auto entries = log_->Entries();
        if (testCase.logLine.empty()) {
            EXPECT_TRUE(entries.empty());
        } else {
            // The size is asserted first because entries[0] does not exist in an empty list.
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].text, testCase.logLine);
            EXPECT_EQ(entries[0].level, LogLevel::Error);
            EXPECT_EQ(entries[0].category, LogCategory::Internal);
        }
    }
}

// Skips text parsing. A value without a name is stored under the empty name, which is how a bare
// path reaches the classifier.
TEST_F(TransportInfoTest, ClassifiesParsedComponents) {
    EXPECT_EQ(utilities_->GetTransportType(Utilities::NamedValues{{"port", "x"}}), TransportType::SerialPort);
    // An address outweighs a port: port alone means a serial port, both together mean IPv4.
    EXPECT_EQ(utilities_->GetTransportType(Utilities::NamedValues{{"port", "x"}, {"address", "y"}}),
              TransportType::Ipv4);
    // A bare value needs its leading slash to count as a serial port; a slash further in, as in
    // x/y, is not enough.
    EXPECT_EQ(utilities_->GetTransportType(Utilities::NamedValues{{"", "/x"}}), TransportType::SerialPort);
    EXPECT_EQ(utilities_->GetTransportType(Utilities::NamedValues{{"", "x/y"}}), TransportType::None);
    // An explicit type settles the matter before the port is considered.
    EXPECT_EQ(utilities_->GetTransportType(Utilities::NamedValues{{"type", "simulated"}, {"port", "x"}}),
              TransportType::Simulated);
    EXPECT_EQ(utilities_->GetTransportType(Utilities::NamedValues{}), TransportType::None);
}

// GetAddressAndPort returns true only when both parts are found, but on false it still fills in
// the part that was good.
TEST_F(TransportInfoTest, AddressAndPortAreSetIndependently) {
    Ipv4Info info(log_);
    Utilities::StringUtilities strings;
    // Parses the text with the real string utilities, so the components have the same form as in
    // production use.
    auto read = [&](const std::string& transport, std::optional<std::string>& address,
                    std::optional<std::int32_t>& port) {
        Utilities::NamedValues components;
        strings.GetNamedValues(transport, components);
        return info.GetAddressAndPort(components, address, port);
    };

    std::optional<std::string> address;
    std::optional<std::int32_t> port;
    EXPECT_FALSE(read("type=ipv4,port=8000", address, port));
    EXPECT_FALSE(address.has_value());
    EXPECT_EQ(port, 8000);

    // Clears the 8000 from the call before, so the checks below see only what the next call sets.
    address.reset();
    port.reset();
    EXPECT_FALSE(read("address=10.0.0.5,port=x", address, port));
    EXPECT_EQ(address, "10.0.0.5");
    EXPECT_FALSE(port.has_value());

    address.reset();
    port.reset();
    EXPECT_TRUE(read("127.0.0.1:5", address, port));
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(port, 5);
}

TEST_F(TransportInfoTest, OffersNoCommunicationDelays) {
    // A made-up address that is compared but never dereferenced; it shows whether the output
    // pointer was written.
    auto* const sentinel = reinterpret_cast<ICommunicationDelayInfo*>(0x1);
    ICommunicationDelayInfo* provider = sentinel;
    EXPECT_FALSE(Ipv4Info(log_).GetCommunicationDelayInfoProvider(&provider));
    EXPECT_FALSE(SerialPortInfo(log_).GetCommunicationDelayInfoProvider(&provider));
    // One check covers both calls, since they were given the same pointer.
    EXPECT_EQ(provider, sentinel);
}

TEST(TransportInfoWithoutLoggerTest, WorksWithoutLoggerOrUtilities) {
    std::vector<std::string> dataStreams;
    // The text port=abc would log an error if there were a logger, so this takes the path where a
    // null one matters.
    EXPECT_TRUE(Ipv4Info(nullptr).DetectDataStreamStrings("address=h,port=abc", dataStreams));
    EXPECT_TRUE(dataStreams.empty());

    // Without string utilities the text cannot be classified, so even a valid serial path gives no
    // object.
    TransportInfoFactory noLogger(nullptr, std::make_shared<TransportUtilities>(nullptr));
    EXPECT_EQ(noLogger.Create("/dev/ttyUSB0"), nullptr);

    auto log = std::make_shared<Testing::LogCapture>();
    TransportInfoFactory noUtilities(log, nullptr);
    EXPECT_EQ(noUtilities.Create("/dev/ttyUSB0"), nullptr);
    // With a logger present, the missing utilities are reported like an unknown transport.
    EXPECT_TRUE(log->Contains(NoProvider("/dev/ttyUSB0")));
}

TEST(TransportInfoFactoryTest, EachCreateGivesANewObject) {
    TransportInfoFactory factory(nullptr, std::make_shared<TransportUtilities>(
                                              std::make_shared<Utilities::StringUtilities>()));
    const auto first = factory.Create("10.0.0.5:40303");
    // Both objects are held at once, so different pointers really mean two objects and not a
    // reused address.
    const auto second = factory.Create("10.0.0.5:40303");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<Ipv4Info*>(first.get()), nullptr);
    // The temporary object lives until the end of the full expression, long enough for the cast
    // and comparison.
    EXPECT_NE(dynamic_cast<SerialPortInfo*>(factory.Create("/dev/ttyUSB0").get()), nullptr);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Transport
