/*
 * Covers the auxiliary I/O ports, whose modes are cached per port while one word of software
 * states is shared by them. Every reply carries both, so it can update two caches and raise two
 * kinds of notification. Set messages also carry both, which is why a mode cannot be set until the
 * states are known. Ports are named by bits 1, 2 and 4, and a set may combine them. Batched
 * setting writes are merged with the cache and sent as whole port sets, one message per changed
 * mode.
 */
#include "devices/features/io/auxioconfigurationparamsdevicefeature.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/featurebed.h"
#include "support/indexnotificationrecorder.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::Boolean;
using Testing::Integer;

constexpr std::uint8_t AuxIoMainUnit = 0x11;

// Writes a word low byte first, as it travels: 0x0102 becomes the bytes 02 and 01. Testing::Hex
// goes the other way, from text to bytes.
std::string Hex(std::uint16_t word) {
    return Testing::ToHex(Testing::Bytes{static_cast<std::byte>(word & 0xFF), static_cast<std::byte>(word >> 8)});
}

// A reply for `port` with `mode` and `states`.
std::string AuxIoReply(std::uint16_t port, std::uint16_t mode, std::uint16_t states) {
    // The length 06 counts the three words, so the whole packet is 12 bytes.
    return "68 02 06 00 81 11 " + Hex(port) + " " + Hex(mode) + " " + Hex(states);
}

// A set message for `ports` with `mode` and `states`.
std::string Set(std::uint16_t ports, std::uint16_t mode, std::uint16_t states) {
    // Here the port word is a set of bits: 5 means ports 1 and 3, and 0 names no port.
    return "66 02 06 00 91 01 " + Hex(ports) + " " + Hex(mode) + " " + Hex(states);
}

// The port count is a constructor argument so that a derived fixture can run the same setup with
// another number. The default of 3 lets the test framework construct this class without arguments.
class AuxIoConfigurationParamsDeviceFeatureTest : public ::testing::Test {
protected:
    explicit AuxIoConfigurationParamsDeviceFeatureTest(std::int32_t ports = 3)
        : f_(
              [ports](auto command) {
                  return std::make_shared<AuxIoConfigurationParamsDeviceFeature>(FirmwareVersion(), ports, command);
              },
              AuxIoMainUnit, std::byte{0}) {
        f_.feature->RegisterNotificationConsumer(&indices_);
    }
    ~AuxIoConfigurationParamsDeviceFeatureTest() override { f_.feature->UnregisterNotificationConsumer(&indices_); }

    // Caches the three ports' modes and the states.
    void Cache(ZORV_AuxIoPortMode port1, ZORV_AuxIoPortMode port2, ZORV_AuxIoPortMode port3, std::uint16_t states) {
        // Replies are handed straight to the feature, so no request has to be scripted. Port 3 is
        // named by its bit, 4.
        ASSERT_TRUE(f_.feature->ProcessQelMessage(0x0268, Testing::Hex(AuxIoReply(1, port1, states))));
        ASSERT_TRUE(f_.feature->ProcessQelMessage(0x0268, Testing::Hex(AuxIoReply(2, port2, states))));
        ASSERT_TRUE(f_.feature->ProcessQelMessage(0x0268, Testing::Hex(AuxIoReply(4, port3, states))));
        // Throws away the events caused by this setup, so that a test sees only its own.
        f_.notifications.TakeEvents();
    }

    Testing::FeatureBed<AuxIoConfigurationParamsDeviceFeature> f_;
    Testing::IndexNotificationRecorder indices_;
};

constexpr ZORV_AuxIoPortMode Software = ZORV_AuxIoPortMode_SoftwareControlled;
constexpr ZORV_AuxIoPortMode Encoder = ZORV_AuxIoPortMode_EncoderOutput;

TEST_F(AuxIoConfigurationParamsDeviceFeatureTest, RequestsNameOnePortAndRepliesFillBothCaches) {
    ZORV_AuxIoPortMode mode = 0;
    std::uint16_t states = 0;
    // An uncached mode gives InvalidArgument, while uncached states give DataNotLoaded.
    EXPECT_EQ(f_.feature->GetAuxIoPortMode(ZORV_AuxIoPortNumber_Port2, &mode, 0ms), ResultCode::InvalidArgument);
    EXPECT_EQ(f_.feature->GetAuxIoSoftwareStates(&states, 0ms), ResultCode::DataNotLoaded);
    // The message would have to carry the software states as well, and none are cached yet, so
    // nothing is sent.
    EXPECT_EQ(f_.feature->SetAuxIoPortMode(ZORV_AuxIoPortNumber_Port1, Encoder), ResultCode::DataNotLoaded);
    EXPECT_TRUE(f_.bed.controller.Requests().empty());

    f_.bed.controller.Expect("67 02 00 01 11 01").Reply(AuxIoReply(1, Encoder, 5));
    f_.bed.controller.Expect("67 02 00 02 11 01").Reply(AuxIoReply(2, Software, 5));
    f_.bed.controller.Expect("67 02 00 04 11 01").Reply(AuxIoReply(4, Software, 5));
    ASSERT_EQ(f_.feature->LoadParams(1000ms), ResultCode::Success);
    // The first reply fills a mode and the states. The later ones repeat states 5, so they
    // announce only their modes.
    EXPECT_EQ(f_.notifications.TakeEvents(),
              (std::vector<std::string>{"#1", "auxIo.motor1EncoderOutput", "#2", "auxIo.softwareStates", "#1",
                                        "auxIo.motor2EncoderOutput", "#1", "auxIo.motor3EncoderOutput"}));
    // The index is the port's bit, hence 4 for port 3. The states notification is not recorded
    // here.
    EXPECT_EQ(indices_.Indices(), (std::vector<std::pair<ZORV_NotificationId, std::uint16_t>>{{1, 1}, {1, 2}, {1, 4}}));
    EXPECT_EQ(+f_.Setting("auxIo.motor1EncoderOutput").value.booleanValue, 1);
    EXPECT_EQ(+f_.Setting("auxIo.softwareStates").value.integerValue, 5);

    // The states belong to no single port, so the request names port 0. The reply matches what is
    // cached and raises no event.
    f_.bed.controller.Expect("67 02 00 00 11 01").Reply(AuxIoReply(2, Software, 5));
    ASSERT_EQ(f_.feature->GetAuxIoSoftwareStates(&states, 1000ms), ResultCode::Success);
    EXPECT_EQ(states, 5);
    EXPECT_TRUE(f_.notifications.Events().empty());

    for (const std::size_t size : {11u, 14u}) {
        // The mode differs from the cached one, so a packet accepted by mistake would change the
        // cache.
        Testing::Bytes packet = Testing::Hex(AuxIoReply(2, Encoder, 5));
        packet.resize(size);
        EXPECT_FALSE(f_.feature->ProcessQelMessage(0x0268, packet));
        EXPECT_TRUE(f_.bed.log->WaitFor("Received HCMSG_MOD_GET_AUXIOCONFIG packet with unexpected size (" +
                                            std::to_string(size) + " bytes, expected 12). The packet was ignored.",
                                        60s));
    }
    EXPECT_TRUE(f_.Met()) << f_.bed.controller.Describe();
}

TEST_F(AuxIoConfigurationParamsDeviceFeatureTest, ASetNamesASetOfPortsAndCachesEachOfThem) {
    Cache(Software, Software, Software, 5);
    // An empty port set and a mode of 0 are both refused before anything is sent.
    EXPECT_EQ(f_.feature->SetAuxIoPortMode(ZORV_AuxIoPortNumber_None, Encoder), ResultCode::InvalidArgument);
    EXPECT_EQ(f_.feature->SetAuxIoPortMode(ZORV_AuxIoPortNumber_Port1, 0), ResultCode::InvalidArgument);
    EXPECT_TRUE(f_.bed.controller.Requests().empty());

    // Ports 1 and 3 make 1 | 4 = 5, the encoder mode goes out as 2, and states 5 come from the
    // cache.
    f_.bed.controller.Expect("66 02 06 00 91 01 05 00 02 00 05 00");
    ASSERT_EQ(f_.feature->SetAuxIoPortMode(ZORV_AuxIoPortNumber_Port1 | ZORV_AuxIoPortNumber_Port3, Encoder),
              ResultCode::Success);
    // One message was sent, but each port it names gets its own notification.
    EXPECT_EQ(f_.notifications.TakeEvents(), (std::vector<std::string>{"#1", "auxIo.motor1EncoderOutput", "#1",
                                                                        "auxIo.motor3EncoderOutput"}));
    // Setting the states directly names no port and sends mode 1. The softwareStates setting,
    // tested further down, sends the encoder mode in that place.
    f_.bed.controller.Expect("66 02 06 00 91 01 00 00 01 00 03 00");
    ASSERT_EQ(f_.feature->SetAuxIoSoftwareStates(3), ResultCode::Success);
    ZORV_AuxIoPortMode mode = 0;
    // The set did not wait for a reply, yet the new mode is already in the cache.
    ASSERT_EQ(f_.feature->GetAuxIoPortMode(ZORV_AuxIoPortNumber_Port3, &mode, 0ms), ResultCode::Success);
    EXPECT_EQ(mode, Encoder);
    EXPECT_TRUE(f_.Met()) << f_.bed.controller.Describe();
}

// Each set message names every listed port that is to be in its mode.
TEST_F(AuxIoConfigurationParamsDeviceFeatureTest, BatchesSendTheWholeSetOfEachChangedMode) {
    // One batch: the setting writes made in it, and the messages that completing it must send. The
    // cache starts with ports 1 and 2 as encoder outputs, port 3 under software control and states
    // 5.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, ZORV_Value>> writes;
        std::vector<std::string> sent;
    };
    // Turning port 3 to encoder puts all three in that mode, 1 | 2 | 4 = 7. Turning port 1 to
    // software leaves it with port 3, 1 | 4 = 5. Writing a value that is already cached sends
    // nothing.
    const std::vector<Case> cases{
        {"port 3 to encoder", {{"auxIo.motor3EncoderOutput", Boolean(true)}}, {Set(7, Encoder, 5)}},
        {"port 1 to software", {{"auxIo.motor1EncoderOutput", Boolean(false)}}, {Set(5, Software, 5)}},
        {"states only", {{"auxIo.softwareStates", Integer(9)}}, {Set(0, Encoder, 9)}},
        {"no change", {{"auxIo.motor1EncoderOutput", Boolean(true)}}, {}},
    };
    std::int32_t batch = 10;
    for (const Case& c : cases) {
        // The previous case changed the cache, so the starting state is put back first.
        Cache(Encoder, Encoder, Software, 5);
        const std::size_t before = f_.bed.controller.Requests().size();
        for (const auto& [name, value] : c.writes) {
            ASSERT_EQ(f_.feature->SetSetting(name, value, batch), ResultCode::Success) << c.what;
        }
        for (const std::string& message : c.sent) {
            f_.bed.controller.Expect(message);
        }
        EXPECT_EQ(f_.feature->CompleteBatchUpdate(batch), ResultCode::Success) << c.what;
        // Comparing request counts catches an extra message, which matters most for the case that
        // expects none.
        EXPECT_EQ(f_.bed.controller.Requests().size() - before, c.sent.size()) << c.what;
        EXPECT_TRUE(f_.Met()) << c.what << ": " << f_.bed.controller.Describe();
        ++batch;
    }
}

TEST_F(AuxIoConfigurationParamsDeviceFeatureTest, ABatchChangingBothModesSendsTheEncoderSetFirst) {
    // Port 1 leaves the encoder set and port 2 joins it, so ports 2 and 3 give 6 and port 1 alone
    // gives 1. The write to software comes first, yet the encoder message is sent first.
    Cache(Encoder, Software, Encoder, 5);
    constexpr std::int32_t Batch = 2;
    EXPECT_EQ(f_.feature->SetSetting("auxIo.motor1EncoderOutput", Boolean(false), Batch), ResultCode::Success);
    EXPECT_EQ(f_.feature->SetSetting("auxIo.motor2EncoderOutput", Boolean(true), Batch), ResultCode::Success);
    f_.bed.controller.Expect(Set(6, Encoder, 5));
    f_.bed.controller.Expect(Set(1, Software, 5));
    EXPECT_EQ(f_.feature->CompleteBatchUpdate(Batch), ResultCode::Success);
    EXPECT_TRUE(f_.Met()) << f_.bed.controller.Describe();

    // Without a batch a write is sent at once; an unknown key changes nothing.
    f_.bed.controller.Expect(Set(0, Encoder, 0x0102));
    // The states are 16 bits wide, so 0x10102 loses its top bit and goes out as 0x0102.
    EXPECT_EQ(f_.feature->SetSetting("auxIo.softwareStates", Integer(0x10102), std::nullopt), ResultCode::Success);
    EXPECT_EQ(f_.feature->UpdateParams(4, Integer(1), Batch), ResultCode::InvalidArgument);
    // The refused key left nothing in the batch, so completing it sends no message.
    EXPECT_EQ(f_.feature->CompleteBatchUpdate(Batch), ResultCode::Success);
    EXPECT_TRUE(f_.Met()) << f_.bed.controller.Describe();
}

// The same fixture for a device with two ports.
class TwoPortAuxIoTest : public AuxIoConfigurationParamsDeviceFeatureTest {
protected:
    TwoPortAuxIoTest() : AuxIoConfigurationParamsDeviceFeatureTest(2) {}
};

TEST_F(TwoPortAuxIoTest, AllFourSettingsExistAndLoadingAsksTwoPorts) {
    std::vector<std::shared_ptr<ISettingStore>> stores;
    f_.feature->GetSettingStores(stores);
    // The settings do not depend on the port count: motor 3's is listed even with two ports.
    ASSERT_EQ(stores.size(), 4u);
    EXPECT_EQ(stores[2]->GetName(), "auxIo.motor3EncoderOutput");
    EXPECT_STREQ(f_.Setting("auxIo.motor1EncoderOutput").displayName, "AUX I/O|Motor 1 Encoder Output");

    f_.bed.controller.Expect("67 02 00 01 11 01").Reply(AuxIoReply(1, Encoder, 0));
    f_.bed.controller.Expect("67 02 00 02 11 01").Reply(AuxIoReply(2, Encoder, 0));
    ASSERT_EQ(f_.feature->LoadParams(1000ms), ResultCode::Success);
    // Port 3, bit 4, is not asked for.
    EXPECT_EQ(f_.bed.controller.Requests().size(), 2u);
    EXPECT_TRUE(f_.Met()) << f_.bed.controller.Describe();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
