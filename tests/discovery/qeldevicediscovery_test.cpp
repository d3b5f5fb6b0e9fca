/*
 * Checks which addresses QelDeviceDiscovery asks on a stream, in which order, and what it records
 * from the replies. Each test sets scripted controllers on a simulated stream, runs one discovery
 * and compares two things: the packets the host wrote and the devices it returned. The single-unit
 * address 0x50 is normally asked first, then the motherboard at 0x11, then a rack's bays from 0x21
 * upwards. Later tests cover identification by serial number and versions, generic serial numbers,
 * malformed replies, cancelling and the serial number held by a USB bridge.
 */
#include "discovery/qeldevicediscovery.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devices/qeldevicefactory.h"
#include "discovery/ideviceinfo.h"
#include "support/hardwareinforeply.h"
#include "support/logcapture.h"
#include "support/scriptedcontroller.h"
#include "transport/datastreams/ibyteswrittenhandler.h"
#include "transport/datastreams/igetftdiserialnumber.h"
#include "transport/datastreams/simulateddatastream.h"
#include "transport/packetfilters/packetfilterfactory.h"

namespace Corvelin::MotionControl::Discovery {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::HardwareInfoFields;
using Testing::HardwareInfoReply;
using Testing::HeaderRequest;
using Testing::ScriptedController;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Expected packets are built from these two: the hardware-information request and the goodbye that
// ends a conversation with a device that answered.
constexpr std::uint16_t RequestInfo = 0x0005;
constexpr std::uint16_t Disconnect = 0x0002;
// Silence at an address costs this much; the replies of the scripted
// controllers come before the request's write returns.
constexpr std::chrono::milliseconds ShortWait{30};

// Every packet the host writes to the stream, in order, whatever its address.
class WireRecorder final : public Transport::DataStreams::IBytesWrittenHandler {
public:
    // The lock lets a write arrive from another thread while a test is reading the packets.
    void BytesWritten(std::vector<std::byte> bytes) override {
        std::lock_guard lock(mutex_);
        packets_.push_back(std::move(bytes));
    }
    // Returns a copy made under the lock, so a test can compare it at leisure while further
    // packets are added.
    std::vector<Bytes> Packets() const {
        std::lock_guard lock(mutex_);
        return packets_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Bytes> packets_;
};

// A simulated stream whose USB bridge holds a serial number. The streams
// log nothing: `log` holds discovery's lines alone.
class BridgedStream final : public Transport::DataStreams::SimulatedDataStream,
                            public Transport::DataStreams::IGetFtdiSerialNumber {
public:
    // Uses the same settings as the fixture's MakeStream, so the bridge serial is the only
    // difference discovery can notice between the two kinds of stream.
    explicit BridgedStream(std::string bridgeSerial)
        : SimulatedDataStream(Transport::PacketFilters::PacketFilterType::HostController,
                              std::make_shared<Transport::PacketFilters::PacketFilterFactory>(nullptr),
                              Utilities::NamedValues{{"", "83000001"}, {"type", "simulated"}}, nullptr),
          bridgeSerial_(std::move(bridgeSerial)) {}
    // The text is handed over as it is, digits or not; telling a usable number from other text is
    // left to discovery.
    std::string GetFtdiSerialNumber() override { return bridgeSerial_; }

private:
    const std::string bridgeSerial_;
};

class QelDeviceDiscoveryTest : public ::testing::Test {
protected:
    // Every test starts with a recorded stream, so only those needing another kind, or a fresh
    // one, call UseStream themselves.
    QelDeviceDiscoveryTest() { UseStream(MakeStream()); }
    // The stream knows the recorder by plain address. Taking it off here keeps a stream with
    // another owner from calling a recorder that no longer exists.
    ~QelDeviceDiscoveryTest() override { stream->UnregisterBytesWrittenHandler(&wire); }

    std::shared_ptr<Transport::DataStreams::SimulatedDataStream> MakeStream() {
        return std::make_shared<Transport::DataStreams::SimulatedDataStream>(
            Transport::PacketFilters::PacketFilterType::HostController,
            std::make_shared<Transport::PacketFilters::PacketFilterFactory>(nullptr),
            Utilities::NamedValues{{"", "83000001"}, {"type", "simulated"}}, nullptr);
    }
    // Moves the recorder from the old stream to the new one; on the first call, from the
    // constructor, there is no old one. Packets recorded earlier are kept, so a test that switches
    // after a discovery must look at the end of the list. Controllers attach to the stream current
    // when they are made, so create them after the switch.
    void UseStream(std::shared_ptr<Transport::DataStreams::SimulatedDataStream> next) {
        if (stream) {
            stream->UnregisterBytesWrittenHandler(&wire);
        }
        stream = std::move(next);
        stream->RegisterBytesWrittenHandler(&wire);
    }

    // A controller at `address` that answers the hardware-information request.
    std::unique_ptr<ScriptedController> Answering(std::uint8_t address, const HardwareInfoFields& fields) {
        // The caller must keep the returned pointer for as long as the controller is to answer,
        // even if the variable is never read again.
        auto controller = std::make_unique<ScriptedController>(stream, address);
        Testing::AnswerTheProbe(*controller, fields);
        return controller;
    }

    // Collects into a new list each time, so results of repeated discoveries in one test do not
    // add up. By default bays are probed and nothing can cancel.
    std::vector<std::shared_ptr<IAvailableDevice>> Discover(bool suppressBays = false,
                                                            const Threading::IIsCancelRequested* cancel = nullptr) {
        std::vector<std::shared_ptr<IAvailableDevice>> devices;
        discovery.DiscoverDevices(stream, devices, suppressBays, cancel);
        return devices;
    }

    // Declared ahead of discovery because members are initialised in order of declaration and
    // discovery is built with this log.
    const std::shared_ptr<Testing::LogCapture> log = std::make_shared<Testing::LogCapture>();
    WireRecorder wire;
    std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream;
    // The short wait keeps tests quick: a silent stream costs two waits, one for each address
    // asked.
    QelDeviceDiscovery discovery{log, std::make_shared<Devices::QelDeviceFactory>(log, nullptr), ShortWait};
};

TEST_F(QelDeviceDiscoveryTest, RecordsTheControllerAtTheSingleUnitAddressAndLeavesItWithoutAskingTheMotherboard) {
    auto servo = Answering(0x50, {27000123, "TDC001"});

    const auto devices = Discover();

    // The full list proves the absence too: after an answer at 0x50 there is no request to 0x11.
    EXPECT_THAT(wire.Packets(), ElementsAre(HeaderRequest(RequestInfo, 0x50), HeaderRequest(Disconnect, 0x50)));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0]->GetDeviceAddress(), std::byte{0x50});
    EXPECT_FALSE(devices[0]->IsSimulated());
    EXPECT_EQ(std::uint32_t{devices[0]->GetHardwareInfo().serialNumber}, 27000123u);
    const ZORV_DeviceInfo info = devices[0]->GetDeviceInfo()->GetDeviceInfo();
    EXPECT_EQ(ZORV_DeviceType{info.deviceType}, 8u);
    EXPECT_STREQ(info.description, "Tessel Brushed Controller");
    EXPECT_STREQ(info.device, "27000123");
    EXPECT_STREQ(info.partNumber, "TDC001");
    EXPECT_STREQ(info.transport, "27000123");  // the simulated stream's minimal transport string
    EXPECT_FALSE(devices[0]->GetDeviceInfo()->GetParentDeviceString().has_value());
}

// A goodbye goes only to an address that answered, so two requests are all that is written.
// Silence is ordinary and leaves no line in the log.
TEST_F(QelDeviceDiscoveryTest, AsksBothAddressesOfASilentStreamAndSaysNoGoodbye) {
    EXPECT_THAT(Discover(), IsEmpty());
    EXPECT_THAT(wire.Packets(), ElementsAre(HeaderRequest(RequestInfo, 0x50), HeaderRequest(RequestInfo, 0x11)));
    EXPECT_THAT(log->Texts(), IsEmpty());
}

TEST_F(QelDeviceDiscoveryTest, PassesOverAPiezoBayAtTheSingleUnitAddressAndRecordsTheRackBehindIt) {
    // Prefix 91 marks a bay that is not recorded by itself. It does answer at 0x50, but discovery
    // goes on to 0x11 as if it had not, and sends it no goodbye.
    auto bay = Answering(0x50, {91000001});
    // The last value is the number of bays. With 0 the rack is recorded and no bay address is
    // asked.
    auto rack = Answering(0x11, {71000002, "BPC303", 1, 1, 0});

    const auto devices = Discover();

    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0]->GetDeviceAddress(), std::byte{0x11});
    EXPECT_EQ(ZORV_DeviceType{devices[0]->GetDeviceInfo()->GetDeviceInfo().deviceType}, 3u);
    EXPECT_THAT(wire.Packets(), ElementsAre(HeaderRequest(RequestInfo, 0x50), HeaderRequest(RequestInfo, 0x11),
                                            HeaderRequest(Disconnect, 0x11)));
}

TEST_F(QelDeviceDiscoveryTest, RecordsThePlinthControllerAtTheFirstBayAddressAndLeavesItThere) {
    auto plinth = Answering(0x50, {67000004});
    // Accepts the goodbye and replies to nothing. The plinth answers at 0x50 but is recorded at
    // 0x21, and the goodbye follows the recorded address.
    ScriptedController firstBay(stream, 0x21);
    firstBay.Allow(HeaderRequest(Disconnect, 0x21));

    const auto devices = Discover();

    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0]->GetDeviceAddress(), std::byte{0x21});
    EXPECT_EQ(ZORV_DeviceType{devices[0]->GetDeviceInfo()->GetDeviceInfo().deviceType}, 12u);
    EXPECT_THAT(wire.Packets(), ElementsAre(HeaderRequest(RequestInfo, 0x50), HeaderRequest(Disconnect, 0x21)));
}

TEST_F(QelDeviceDiscoveryTest, ProbesTheRacksBaysInOrderAndRecordsTheRackFirstAndTheBaysAsItsChildren) {
    // Three bays are announced, and bay n has the address 0x20 + n, so 0x21, 0x22 and 0x23 are
    // asked. No controller is set at 0x22: the gap costs a wait but does not end the search.
    auto rack = Answering(0x11, {103000001, "BBD203", 1, 1, 3});
    auto first = Answering(0x21, {104000011});
    auto third = Answering(0x23, {104000013});

    const auto devices = Discover();

    // One goodbye, to the rack, closes the whole conversation; the bays that answered get none of
    // their own.
    EXPECT_THAT(wire.Packets(),
                ElementsAre(HeaderRequest(RequestInfo, 0x50), HeaderRequest(RequestInfo, 0x11),
                            HeaderRequest(RequestInfo, 0x21), HeaderRequest(RequestInfo, 0x22),
                            HeaderRequest(RequestInfo, 0x23), HeaderRequest(Disconnect, 0x11)));
    // Three devices are the rack and two bays. The silent second bay leaves no empty place, so the
    // third bay stands at index 2.
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0]->GetDeviceInfo()->GetDeviceString(), "103000001");
    EXPECT_FALSE(devices[0]->GetDeviceInfo()->GetParentDeviceString().has_value());
    EXPECT_EQ(devices[1]->GetDeviceInfo()->GetDeviceString(), "104000011");
    EXPECT_EQ(devices[1]->GetDeviceAddress(), std::byte{0x21});
    EXPECT_EQ(devices[2]->GetDeviceInfo()->GetDeviceString(), "104000013");
    EXPECT_EQ(devices[2]->GetDeviceAddress(), std::byte{0x23});
    // Starts at 1 because index 0 is the rack, which has no parent.
    for (std::size_t bay = 1; bay < devices.size(); ++bay) {
        EXPECT_EQ(devices[bay]->GetDeviceInfo()->GetParentDeviceString(), std::optional<std::string>("103000001"));
        EXPECT_EQ(ZORV_DeviceType{devices[bay]->GetDeviceInfo()->GetDeviceInfo().deviceType}, 1u);
    }
}

TEST_F(QelDeviceDiscoveryTest, AsksNoBayWhenBaysAreSuppressedAndNoneBeyondTheTenth) {
    // Announces far more bays than are ever asked, so both the suppression and the upper limit
    // have something to hold back.
    auto rack = Answering(0x11, {103000001, "BBD203", 1, 1, 40});

    EXPECT_EQ(Discover(true).size(), 1u);
    EXPECT_THAT(wire.Packets(), ElementsAre(HeaderRequest(RequestInfo, 0x50), HeaderRequest(RequestInfo, 0x11),
                                            HeaderRequest(Disconnect, 0x11)));

    // The first rack stays attached to the old stream, so the new stream needs a controller of its
    // own.
    UseStream(MakeStream());
    auto again = Answering(0x11, {103000001, "BBD203", 1, 1, 40});
    Discover();
    const auto packets = wire.Packets();
    // Guards the subtraction below: sizes are unsigned, so with fewer than two packets the index
    // would wrap to a huge value.
    ASSERT_GE(packets.size(), 2u);
    // The last request before the goodbye goes to 0x2A, which is 0x20 + 10, although 40 bays were
    // announced.
    EXPECT_EQ(packets[packets.size() - 2], HeaderRequest(RequestInfo, 0x2A));
    EXPECT_EQ(packets.back(), HeaderRequest(Disconnect, 0x11));
}

// One row of the table. An empty type means that the device must not be recorded, and the
// description is then not compared. The name becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct IdentificationCase {
    const char* name;
    HardwareInfoFields fields;
    std::optional<ZORV_DeviceType> type;
    const char* description;
};

class QelDeviceIdentificationTest : public QelDeviceDiscoveryTest,
                                    public ::testing::WithParamInterface<IdentificationCase> {};

TEST_P(QelDeviceIdentificationTest, IdentifiesTheTypeFromThePrefixAndTheVersionsAndStillSaysGoodbye) {
    const IdentificationCase& row = GetParam();
    auto controller = Answering(0x50, row.fields);

    const auto devices = Discover();

    // Checked before the type is looked at, so the rows without a type also prove that a
    // controller which answered is left properly.
    EXPECT_EQ(wire.Packets().back(), HeaderRequest(Disconnect, 0x50));
    if (!row.type) {
        EXPECT_THAT(devices, IsEmpty());
        return;
    }
    ASSERT_EQ(devices.size(), 1u);
    const ZORV_DeviceInfo info = devices[0]->GetDeviceInfo()->GetDeviceInfo();
    EXPECT_EQ(ZORV_DeviceType{info.deviceType}, *row.type);
    EXPECT_STREQ(info.description, row.description);
}

// The model text is the same in all rows, so the type can only come from the serial number and the
// two versions.
HardwareInfoFields Fields(std::uint32_t serial, std::uint16_t hardware, std::uint8_t firmwareMajor) {
    return {serial, "TST001", hardware, firmwareMajor, 1};
}

// The prefix is what stands before the last six digits: 127000123 gives 127. Where a version
// decides, a pair of rows sits on either side of the limit. Prefix 90 gives type 6 at hardware
// version 3 and 14 at version 4; prefix 26 needs firmware major 2, and prefix 45 hardware version
// 3, to be recorded at all. 0xFFFFFFFF is 4294967295, whose prefix 4294 matches no type.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, QelDeviceIdentificationTest,
    ::testing::Values(
        IdentificationCase{"StepperBayBeforeV4", Fields(90000001, 3, 1), 6, "Benchtop Stepper Controller Channel"},
        IdentificationCase{"StepperBayV4", Fields(90000001, 4, 1), 14, "Benchtop Stepper Controller Channel"},
        IdentificationCase{"StepperBeforeV4", Fields(40000001, 3, 1), 15, "Benchtop Stepper Controller"},
        IdentificationCase{"StepperV4", Fields(40000001, 4, 1), 16, "Benchtop Stepper Controller"},
        IdentificationCase{"CompactStepperSecondGeneration", Fields(26000001, 1, 2), 11, "Tessel Stepper Controller"},
        IdentificationCase{"CompactStepperFirstGeneration", Fields(26000001, 1, 1), std::nullopt, ""},
        IdentificationCase{"IntegratedStageRevision2", Fields(45000001, 2, 1), std::nullopt, ""},
        IdentificationCase{"IntegratedStageRevision3", Fields(45000001, 3, 1), 13,
                           "Linear Translation Stage with Integrated Stepper Controller"},
        IdentificationCase{"Solenoid", Fields(68000001, 1, 1), 25, "Tessel Solenoid Controller"},
        IdentificationCase{"UniversalStepperChannel", Fields(127000123, 1, 1), 22,
                           "Benchtop Stepper Controller Channel"},
        IdentificationCase{"BeamTracker", Fields(57000001, 1, 1), 27, "Tessel Orbisense"},
        IdentificationCase{"UnknownPrefix", Fields(99000001, 1, 1), std::nullopt, ""},
        IdentificationCase{"NeverInitialised", Fields(0xFFFFFFFF, 1, 1), std::nullopt, ""}),
    [](const ::testing::TestParamInfo<IdentificationCase>& row) { return std::string(row.param.name); });

TEST_F(QelDeviceDiscoveryTest, WarnsOfAGenericSerialNumberAndStillRecordsTheDeviceByItsPrefix) {
    // Both numbers bring the warning, but only 27000000 has a prefix that names a type. 0 has
    // none, so it is warned about and then not recorded.
    for (const std::uint32_t serial : {27000000u, 0u}) {
        // A new stream and an emptied log for each round keep the count of exactly one entry
        // meaningful.
        UseStream(MakeStream());
        log->Clear();
        auto controller = Answering(0x50, {serial});

        const auto devices = Discover();

        const std::string expected =
            "A device containing an uninitialized or generic serial number has been discovered (" +
            std::to_string(serial) + ")";
        ASSERT_EQ(log->Entries().size(), 1u) << serial;
        EXPECT_EQ(log->Entries()[0].text, expected);
        EXPECT_EQ(log->Entries()[0].level, Logging::LogLevel::Warning);
        EXPECT_EQ(devices.size(), serial == 0 ? 0u : 1u) << serial;
    }
}

TEST_F(QelDeviceDiscoveryTest, KeepsEightCharactersOfAModelFieldWithoutTerminator) {
    // Eight characters fill the model field completely and leave no room for a terminating zero.
    auto controller = Answering(0x50, {27000123, "ABCDEFGH"});

    const auto devices = Discover();

    ASSERT_EQ(devices.size(), 1u);
    const ZORV_HardwareInfo& hardware = devices[0]->GetHardwareInfo();
    // The length is given explicitly because reading the field as a C string would run past its
    // end.
    EXPECT_EQ(std::string(hardware.partNumber, sizeof(hardware.partNumber)), "ABCDEFGH");
    // The record's field keeps seven of them and its terminator.
    EXPECT_STREQ(devices[0]->GetDeviceInfo()->GetDeviceInfo().partNumber, "ABCDEFG");
}

TEST_F(QelDeviceDiscoveryTest, LogsAHardwareInformationReplyOfTheWrongSizeAndTreatsTheAddressAsSilent) {
    ScriptedController broken(stream, 0x50);
    Bytes shortReply = HardwareInfoReply(0x50, {27000123});
    // A full reply has 90 bytes, and cutting four leaves 86. The length in the header is lowered
    // to 80 to match, since 6 bytes of header and 80 of data make 86. The packet is thus complete
    // in itself, and only its size is wrong for this message.
    shortReply.resize(shortReply.size() - 4);
    shortReply[2] = std::byte{80};
    broken.Allow(HeaderRequest(RequestInfo, 0x50)).Reply(shortReply);

    EXPECT_THAT(Discover(), IsEmpty());

    EXPECT_THAT(log->Texts(), ElementsAre("Received HCMSG_HW_GET_INFO packet with unexpected size (86 bytes, "
                                          "expected 90). The packet was ignored."));
    // As after silence, the next address is asked and 0x50 gets no goodbye.
    EXPECT_THAT(wire.Packets(), ElementsAre(HeaderRequest(RequestInfo, 0x50), HeaderRequest(RequestInfo, 0x11)));
}

TEST_F(QelDeviceDiscoveryTest, AsksNothingOnceCancelled) {
    struct Cancelled final : Threading::IIsCancelRequested {
        bool IsCancelRequested() const override { return true; }
    } cancelled;
    // A controller that would answer is present, so the empty results come from the cancelling and
    // not from silence.
    auto servo = Answering(0x50, {27000123});

    EXPECT_THAT(Discover(false, &cancelled), IsEmpty());
    EXPECT_THAT(wire.Packets(), IsEmpty());
}

TEST_F(QelDeviceDiscoveryTest, AsksTheMotherboardFirstWhenTheUsbBridgeNamesARack) {
    // Prefix 70 belongs to a rack, so 0x11 is asked first. The rack answers there and 0x50 is
    // never asked.
    UseStream(std::make_shared<BridgedStream>("70000005"));
    auto rack = Answering(0x11, {70000005, "BSC203", 1, 1, 0});

    EXPECT_EQ(Discover().size(), 1u);
    EXPECT_THAT(wire.Packets(), ElementsAre(HeaderRequest(RequestInfo, 0x11), HeaderRequest(Disconnect, 0x11)));
}

TEST_F(QelDeviceDiscoveryTest, ReplacesAGenericSerialNumberByTheUsbBridgesAndSaysSo) {
    // The bridge holds a usable number while the controller reports the generic 27000000. The
    // bridge's number then becomes the device string, and the single log line is information, not
    // a warning.
    UseStream(std::make_shared<BridgedStream>("27000456"));
    auto servo = Answering(0x50, {27000000});

    const auto devices = Discover();

    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0]->GetDeviceInfo()->GetDeviceString(), "27000456");
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].level, Logging::LogLevel::Information);
    EXPECT_EQ(log->Entries()[0].text, "A device containing an uninitialized or generic serial number has been discovered. The FTDI-held "
              "serial number (27000456) will be used instead.");
}

TEST_F(QelDeviceDiscoveryTest, IgnoresABridgeSerialThatIsNotANumber) {
    // With letters in the bridge's text there is nothing to replace the generic number with.
    // Discovery falls back to the plain warning and still records the device by its prefix 27.
    UseStream(std::make_shared<BridgedStream>("FT12AB"));
    auto servo = Answering(0x50, {27000000});

    EXPECT_EQ(Discover().size(), 1u);
    // Using at() makes an empty log fail the test with an exception, where plain indexing would be
    // undefined.
    EXPECT_EQ(log->Entries().at(0).level, Logging::LogLevel::Warning);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Discovery
