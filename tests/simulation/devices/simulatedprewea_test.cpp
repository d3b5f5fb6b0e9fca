/*
 * Checks a simulated compact piezo controller with a strain gauge reader, through its packets, its
 * state store and its table of responders. A host packet goes over the bed's stream to a
 * responder, which reads or changes the store; an engine working on the same store advances
 * zeroing as the test ticks the manual source. The status word is where the two meet, since the
 * packets own its enable bit and the engine owns the rest. The last test compares the ids a host
 * sends with the registered responders, in both directions.
 */
#include "simulation/devices/simulatedprewea.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/commandids.h"
#include "simulation/devices/simulationfactory.h"
#include "simulation/simulatedmanualticksource.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"

namespace Corvelin::MotionControl::Simulation::Devices {
namespace {

namespace PreweAIds = Protocol::Qel::HostControllerProtocol::CommandIds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using PreweAKey = MotionControl::Devices::QelProcessorKey;

// The serial number is echoed in the hardware information, and the factory must answer this part
// number with a SimulatedPreweA, because Unit() casts to it.
constexpr const char* PreweADescription = R"({"PartNumber": "PREWEA", "SerialNumber": 113000001})";

// The unit as the factory builds it, on a hand-driven tick source, attached
// to a simulated stream whose host side records the replies.
class SimulatedPreweATest : public ::testing::Test {
protected:
    void SetUp() override {
        SimulationFactory factory(SimulatedControllerContext{ticks_, bed_.log});
        std::string refusal;
        device_ = factory.CreateSimulation(0, PreweADescription, refusal);
        // Ends SetUp, and with it the test, before a null device could be used; the factory's
        // reason is printed with the failure.
        ASSERT_NE(device_, nullptr) << refusal;
        device_->SetDataStream(bed_.stream);
    }

    SimulatedPreweA& Unit() { return dynamic_cast<SimulatedPreweA&>(*device_); }
    // Read directly from the store, so a test can follow the bits tick by tick without adding
    // packets to the host's record.
    std::uint32_t StatusBits() { return Unit().Store().GetPiezoStatus().statusBits; }
    std::vector<std::string> Write(const char* packet) { return bed_.Write(packet); }

    Testing::SimulatedFeatureBed bed_;
    std::shared_ptr<SimulatedManualTickSource> ticks_ = std::make_shared<SimulatedManualTickSource>();
    // Destroyed first among the members, and one test resets it early to watch the tick source
    // carry on without it.
    std::shared_ptr<ISimulatedQelDevice> device_;
};

TEST_F(SimulatedPreweATest, AFreshUnitReportsItsIdentity) {
    const SimulatedDeviceInfo entry = device_->GetDeviceInfo();
    // This is the device list's own type number; the hardware reply below carries 18 in its type
    // word.
    EXPECT_EQ(entry.deviceType, 17u);
    EXPECT_EQ(entry.partNumber, "PREWEA");
    EXPECT_EQ(entry.description, "Tessel Piezo Controller And Strain Gauge Reader");
    EXPECT_FALSE(entry.parentDeviceString.has_value());
    EXPECT_THAT(device_->GetLogicalChildren(), IsEmpty());

    const auto replies = Write("05 00 00 00 50 01");
    ASSERT_EQ(replies.size(), 1u);
    const Testing::Bytes reply = Testing::Hex(replies[0]);
    ASSERT_EQ(reply.size(), 6u + 84u);
    // Id 0x0006 and length 0x54, which is the 84 bytes after the header. The length makes this a
    // data packet, and 81 is the host's address 01 with the top bit set to say so.
    EXPECT_EQ(Testing::ToHex(reply.data(), 6), "06 00 54 00 81 50");
    ZORV_HardwareInfo info{};
    std::memcpy(&info, reply.data() + 6, sizeof(info));
    EXPECT_EQ(std::uint32_t{info.serialNumber}, 113000001u);
    EXPECT_EQ(std::string(info.partNumber, 8), std::string("PREWEA\0\0", 8));
    EXPECT_EQ(Testing::ToHex(reply.data() + 6 + 12, 6), "12 00 08 01 01 00");  // type 18, firmware 1.1.8
    // This text is shorter than its 48-byte field, so it ends in a zero byte and can be compared
    // as a C string.
    EXPECT_STREQ(info.notes, "PREWEA Piezo Controller");
    // The offsets add up from the front: 4 bytes of serial number, 8 of part number, 6 of type and
    // firmware and 48 of notes come to 66. Twelve bytes more lead to 78, where the last three
    // words start.
    EXPECT_EQ(Testing::ToHex(reply.data() + 6 + 66, 12), "59 45 53 53 49 41 00 00 00 00 00 00");  // "YESSIA"
    EXPECT_EQ(Testing::ToHex(reply.data() + 6 + 78, 6), "01 00 00 00 01 00");  // version 1, state 0, 1 channel
}

// What a fresh unit answers, request by request: the firmware's start
// values, disabled, the output at 0.
TEST_F(SimulatedPreweATest, AFreshUnitAnswersItsStartValues) {
    // An empty list of replies is an expectation too: the unit must take the request and stay
    // silent.
    struct Case {
        const char* what;
        const char* request;
        std::vector<std::string> replies;
    };
    // Two reply shapes occur. A short one holds its value in the fourth byte, as in 12 02 01 02,
    // where 2 means disabled. A long one has data after the header: the I/O settings give channel
    // 1, then 4B 00 for 75, 00 00 for the source, 14 00 for 20 and 4B 00 for 75. In the I/O
    // trigger row, bytes 8 and 12 are counted after the channel word, where 00 20 00 00 is 8192
    // and 00 40 00 00 is 16384.
    const Case cases[] = {
        {"enable state: disabled", "11 02 01 00 50 01", {"12 02 01 02 01 50"}},
        {"digital outputs", "14 02 01 00 50 01", {"15 02 00 00 01 50"}},
        {"panel lock: unlocked (no channel byte)", "51 02 01 00 50 01", {"52 02 00 02 01 50"}},
        {"I/O settings: limit 75, source 0, filter 20, range 75", "F4 08 01 00 50 01",
         {"F5 08 0E 00 81 50 01 00 4B 00 00 00 14 00 4B 00 00 00 00 00"}},
        {"panel parameters", "F1 08 01 00 50 01",
         {"F2 08 22 00 81 50 01 00 01 00 03 00 0A 00 0A 00 01 00 E8 03 D0 07 CD 0C 99 19 32 00 00 00 19 00 "
          "00 00 00 00 00 00 00 00"}},
        {"I/O trigger: 30 bytes, limits 8192 and 16384 at bytes 8 and 12", "FD 07 01 00 50 01",
         {"FE 07 20 00 81 50 01 00 00 00 01 00 00 00 01 00 00 20 00 00 00 40 00 00 64 00 01 00 14 00 00 00 "
          "00 00 00 00 00 00"}},
        {"maximum travel 75", "50 06 01 00 50 01", {"51 06 04 00 81 50 01 00 4B 00"}},
        {"output voltage", "44 06 01 00 50 01", {"45 06 04 00 81 50 01 00 00 00"}},
        {"control source", "53 06 01 00 50 01", {"54 06 04 00 81 50 01 00 00 00"}},
        {"waveform parameters: first word 1", "04 07 01 00 50 01",
         {"05 07 1E 00 81 50 01 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
          "00 00"}},
        {"position loop 10, 100", "56 06 01 00 50 01", {"57 06 06 00 81 50 01 00 0A 00 64 00"}},
        {"status bits all clear", "5B 06 01 00 50 01", {"5C 06 06 00 81 50 01 00 00 00 00 00"}},
        {"position", "47 06 01 00 50 01", {"48 06 04 00 81 50 01 00 00 00"}},
        {"position control mode: open loop", "41 06 01 00 50 01", {"42 06 01 01 01 50"}},
        // What the compact unit does not have, or takes without a word.
        {"rack digital outputs set", "28 02 01 00 50 01", {}},
        {"rack digital outputs request", "29 02 01 00 50 01", {}},
        {"maximum output voltage", "81 06 01 00 50 01", {}},
        {"slew rates", "84 06 01 00 50 01", {}},
        {"identify", "23 02 00 00 50 01", {}},
        {"disconnect", "02 00 00 00 50 01", {}},
    };
    // The rows share one unit, so a request that altered its state would disturb the rows after
    // it. No tick is given, so the answers have to come from the packet handling itself.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(Write(each.request), each.replies);
    }
}

TEST_F(SimulatedPreweATest, TheStoreKeepsTheEnableStateInBit31AndStartsFromItsOwnCopy) {
    ISimulatedPreweAStateStore& store = Unit().Store();
    EXPECT_EQ(store.GetChannelEnableState(), 2);
    // Output voltage, position and status bits, in that order: the two requests below return 1000
    // as E8 03 and 2000 as D0 07.
    store.SetPiezoStatus({1000, 2000, 0x10u});
    store.SetChannelEnableState(1);
    EXPECT_EQ(store.GetChannelEnableState(), 1);
    EXPECT_EQ(StatusBits(), 0x80000010u) << "only bit 31 added";
    EXPECT_THAT(Write("44 06 01 00 50 01"), ElementsAre("45 06 04 00 81 50 01 00 E8 03"));
    EXPECT_THAT(Write("47 06 01 00 50 01"), ElementsAre("48 06 04 00 81 50 01 00 D0 07"));
    // A status write (the engine's) leaves the enable state alone: it is set
    // on the packet thread while the engine's read and write are apart.
    store.SetPiezoStatus({0, 0, 0});
    // The write above passed 0 for all the bits, yet bit 31 survived. A plain overwrite would
    // switch the channel off whenever the engine stored its status.
    EXPECT_EQ(store.GetChannelEnableState(), 1);
    // 0 clears bit 31 just as the disabled value 2 leaves it clear, so the whole word is 0 again.
    store.SetChannelEnableState(0);
    EXPECT_EQ(StatusBits(), 0u);
    // A set changes the store only.
    Write("F3 08 0E 00 D0 01 01 00 96 00 00 00 14 00 96 00 00 00 00 00");
    // Set straight on the store, whereas the limit of 150 (96 00) came in by packet. Both must
    // leave the initial conditions at 75, which a shared copy would not.
    store.SetMaxTravel(30);
    EXPECT_EQ(+store.GetPrewenIoSettingsParams().maximumVoltage, 150u);
    EXPECT_EQ(+Unit().InitialConditions().ioSettings.maximumVoltage, 75u);
    EXPECT_EQ(+Unit().InitialConditions().maxTravel, 75u);
}

// The engine is the store's: a zero before enabling changes nothing, after
// it the status shows Zeroing and then Zeroed on the tenth tick.
TEST_F(SimulatedPreweATest, ZeroingRunsOnTheEngineOnceEnabled) {
    // Sent while the channel is disabled. The tick that follows would show 0x20 in the status if
    // zeroing had started.
    EXPECT_THAT(Write("58 06 01 00 50 01"), IsEmpty());
    ticks_->Tick();
    EXPECT_EQ(StatusBits(), 0u);
    EXPECT_THAT(Write("10 02 01 01 50 01"), IsEmpty());
    EXPECT_THAT(Write("58 06 01 00 50 01"), IsEmpty());
    // Ticks 1 to 9 must all read as zeroing: bit 31 for enabled plus 0x20. The tenth tick, after
    // the loop, replaces 0x20 with 0x10, so the two are not set together.
    for (int tick = 1; tick < 10; ++tick) {
        ticks_->Tick();
        EXPECT_EQ(StatusBits(), 0x80000020u) << "tick " << tick;
    }
    ticks_->Tick();
    EXPECT_EQ(StatusBits(), 0x80000010u);
    // The same word as the store's 0x80000010, sent low byte first.
    EXPECT_THAT(Write("5B 06 01 00 50 01"), ElementsAre("5C 06 06 00 81 50 01 00 10 00 00 80"));
}

TEST_F(SimulatedPreweATest, DestructionStopsTheEngineAndTheUpdates) {
    // Enabling has to come first, because a disabled unit ignores the zero request and the engine
    // would then have nothing to run.
    Write("10 02 01 01 50 01");
    Write("11 00 00 00 50 01");  // status updates on
    Write("58 06 01 00 50 01");  // zeroing, ticking
    ticks_->Tick();
    // Zeroing needs ten ticks and has had one, so the device goes away with both the engine and
    // the status updates still active.
    device_.reset();
    // The fixture holds the tick source separately, so it can still be driven once the device is
    // gone, and a ticker left behind would be reached here.
    EXPECT_EQ(ticks_->Tick(5), 0u);
}

// What the host's compact strain-gauge piezo controller sends, on connect
// and in use: each needs a responder in the registration table.
struct PreweAHostRequest {
    // Shared by the set and request rows of one feature, so the failure trace prints the id as
    // well.
    const char* what;
    std::uint16_t id;
};
// When the host starts to send another id, add it here; the test below then demands a responder
// for it.
constexpr PreweAHostRequest PreweAHostRequests[] = {
    {"hardware information", PreweAIds::HCMSG_HW_REQ_INFO},
    {"start status updates", PreweAIds::HCMSG_HW_START_UPDATEMSGS},
    {"stop status updates", PreweAIds::HCMSG_HW_STOP_UPDATEMSGS},
    {"disconnect", PreweAIds::HCMSG_HW_DISCONNECT},
    {"identify", PreweAIds::HCMSG_MOD_IDENTIFY},
    {"enable state", PreweAIds::HCMSG_MOT_SET_CHANENABLESTATE},
    {"enable state", PreweAIds::HCMSG_MOT_REQ_CHANENABLESTATE},
    {"digital outputs", PreweAIds::HCMSG_MOD_SET_DIGOUTPUTS},
    {"digital outputs", PreweAIds::HCMSG_MOD_REQ_DIGOUTPUTS},
    {"I/O settings", PreweAIds::HCMSG_PREWEN_SET_IOSETTINGS},
    {"I/O settings", PreweAIds::HCMSG_PREWEN_REQ_IOSETTINGS},
    {"panel lock", PreweAIds::HCMSG_MOT_SET_TESSELMMILOCK},
    {"panel lock", PreweAIds::HCMSG_MOT_REQ_TESSELMMILOCK},
    {"panel", PreweAIds::HCMSG_PREWEN_SET_TESSELMMIPARAMS},
    {"panel", PreweAIds::HCMSG_PREWEN_REQ_TESSELMMIPARAMS},
    {"I/O trigger", PreweAIds::HCMSG_PREWEN_SET_TESSELTRIGIOCONFIG},
    {"I/O trigger", PreweAIds::HCMSG_PREWEN_REQ_TESSELTRIGIOCONFIG},
    {"maximum travel", PreweAIds::HCMSG_PZ_SET_MAXTRAVEL},
    {"maximum travel", PreweAIds::HCMSG_PZ_REQ_MAXTRAVEL},
    {"output voltage", PreweAIds::HCMSG_PZ_SET_OUTPUTVOLTS},
    {"output voltage", PreweAIds::HCMSG_PZ_REQ_OUTPUTVOLTS},
    {"control source", PreweAIds::HCMSG_PZ_SET_INPUTVOLTSSRC},
    {"control source", PreweAIds::HCMSG_PZ_REQ_INPUTVOLTSSRC},
    {"waveform parameters", PreweAIds::HCMSG_PZ_REQ_OUTPUTLUTPARAMS},
    {"position loop", PreweAIds::HCMSG_PZ_SET_PICONSTS},
    {"position loop", PreweAIds::HCMSG_PZ_REQ_PICONSTS},
    {"status", PreweAIds::HCMSG_PZ_REQ_PZSTATUSUPDATE},
    {"status bits", PreweAIds::HCMSG_PZ_REQ_PZSTATUSBITS},
    {"position", PreweAIds::HCMSG_PZ_SET_OUTPUTPOS},
    {"position", PreweAIds::HCMSG_PZ_REQ_OUTPUTPOS},
    {"position control mode", PreweAIds::HCMSG_PZ_SET_POSCONTROLMODE},
    {"position control mode", PreweAIds::HCMSG_PZ_REQ_POSCONTROLMODE},
    {"zero", PreweAIds::HCMSG_PZ_SET_ZERO},
};

// Works in both directions: first from the host's ids to the responders, then from each responder
// back to the ids. The first catches a request without an answer, the second a row that serves no
// request.
TEST_F(SimulatedPreweATest, EveryRequestTheHostSendsHasOneResponderAndEveryRowAnswersOne) {
    const SimulatedQelDeviceFeatureGroup& responders = Unit().Responders();
    std::set<std::uint16_t> sent;
    for (const PreweAHostRequest& request : PreweAHostRequests) {
        SCOPED_TRACE(::testing::Message() << request.what << " 0x" << std::hex << request.id);
        // Zero would mean the request goes unanswered, and two that the host gets it handled
        // twice. The key is made from the message id with 0 as its second part.
        EXPECT_EQ(responders.Answering(PreweAKey(request.id, 0)).size(), 1u);
        sent.insert(request.id);
    }
    std::set<std::string_view> names;
    ASSERT_EQ(responders.Responders().size(), SimulatedPreweA::ResponderRows().size());
    // A fixed count beside the comparison with the table, so adding or removing a row means
    // changing this number too. The 33 ids above share these 20 responders, since one responder
    // may hold several keys.
    EXPECT_EQ(responders.Responders().size(), 20u);
    for (const auto& responder : responders.Responders()) {
        SCOPED_TRACE(std::string(responder.name));
        // insert reports false in second when the name is already present, so a duplicate name
        // fails here.
        EXPECT_TRUE(names.insert(responder.name).second);
        // One matching key is enough. A responder without keys would stay false and fail, unless
        // it is the one exempted by name.
        bool answersTheHost = false;
        for (const PreweAKey& key : responder.keys) {
            answersTheHost = answersTheHost || sent.contains(key.GetMessageId());
        }
        // Factory defaults take the motor id, which this host never sends.
        EXPECT_TRUE(answersTheHost || responder.name == "restore factory defaults");
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
