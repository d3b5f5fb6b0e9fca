/*
 * Compares two lists that are kept separately: the messages the host sends, written out below, and
 * the responders that the simulated DC servo registers. The comparison runs both ways, so a
 * request without a responder and a responder without a request both fail. The device is made
 * directly, with neither factory nor stream, since the registration table can be read without
 * delivering a packet. A last test builds a small table with a gap and a silent row, to show that
 * the queries used here can reveal both.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/commandids.h"
#include "protocol/parametermessageset.h"
#include "simulation/connectedproducts/simulateddadazastages.h"
#include "simulation/devices/simulateddadaza.h"
#include "simulation/simulatedmanualticksource.h"

namespace Corvelin::MotionControl::Simulation::Devices {
namespace {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
namespace Sets = Protocol::Qel::HostControllerProtocol::ParameterMessageSets;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Key = MotionControl::Devices::QelProcessorKey;

// What the host's compact DC servo sends, on connect and in use: each needs a
// responder in the simulated controller's registration table.
struct HostRequest {
    // Used in failure messages; the checks themselves go by id.
    const char* what;
    std::uint16_t id;
};

// Gives 43 entries: 19 single messages and two for each of the 12 parameter records. A message the
// host newly sends has to be added here, or its responder would be reported as answering nothing.
std::vector<HostRequest> HostRequests() {
    std::vector<HostRequest> requests{
        {"hardware information", Ids::HCMSG_HW_REQ_INFO},
        {"start status updates", Ids::HCMSG_HW_START_UPDATEMSGS},
        {"stop status updates", Ids::HCMSG_HW_STOP_UPDATEMSGS},
        {"status request", Ids::HCMSG_MOT_REQ_USTATUSUPDATE},
        {"status acknowledgement", Ids::HCMSG_MOT_ACK_USTATUSUPDATE},
        {"status bits", Sets::UniversalStatusBits.requestId},
        {"position counter", Sets::PositionCounter.requestId},
        {"identify", Ids::HCMSG_MOD_IDENTIFY},
        {"disconnect", Ids::HCMSG_HW_DISCONNECT},
        {"persist parameters", Ids::HCMSG_MOT_SET_EEPROMPARAMS},
        {"restore factory defaults", Sets::RestoreFactoryDefaults.setId},
        {"limit switch request", Sets::LimitSwitchParamsGetter.requestId},
        {"limit switch set", Sets::LimitSwitchParamsSetter.setId},
        {"move home", Ids::HCMSG_MOT_MOVE_HOME},
        {"move relative", Ids::HCMSG_MOT_MOVE_RELATIVE},
        {"move absolute", Ids::HCMSG_MOT_MOVE_ABSOLUTE},
        {"move velocity", Ids::HCMSG_MOT_MOVE_VELOCITY},
        {"move jog", Ids::HCMSG_MOT_MOVE_JOG},
        {"move stop", Ids::HCMSG_MOT_MOVE_STOP},
    };
    // The parameter records: requested on load, set by the application.
    const std::pair<const char*, Protocol::Qel::HostControllerProtocol::ParameterMessageSet> records[] = {
        {"channel enable state", Sets::ChannelEnableState},
        {"digital outputs", Sets::ModuleDigitalOutputs},
        {"DC PID", Sets::DcPidParams},
        {"general move", Sets::GeneralMoveParams},
        {"home", Sets::HomeParams},
        {"jog", Sets::JogParams},
        {"trigger input/output", Sets::TesselIoTriggerParams},
        {"panel", Sets::TesselMmiParams},
        {"position trigger", Sets::TesselPositionTriggerParams},
        {"move absolute", Sets::MoveAbsoluteParams},
        {"move relative", Sets::MoveRelativeParams},
        {"velocity", Sets::VelocityParams},
    };
    // Both entries of a record carry the same label; the hex id in the trace tells the request
    // from the set message.
    for (const auto& [what, set] : records) {
        requests.push_back({what, set.requestId});
        requests.push_back({what, set.setId});
    }
    return requests;
}

// The controller as the factory builds it, on a hand-driven tick source: no
// stream, no real time.
class SimulatedDadazARespondersTest : public ::testing::Test {
protected:
    // The order of these members matters, as they are initialized from top to bottom: the device
    // takes the tick source, and the responder reference points into the device.
    std::shared_ptr<SimulatedManualTickSource> ticks_ = std::make_shared<SimulatedManualTickSource>();
    std::shared_ptr<SimulatedDadazA> device_ = SimulatedQelDevice::Make<SimulatedDadazA>(
        27000001u, ConnectedProducts::SimulatedDadazAStages::FindOrUnknown("Q5KA"), ticks_);
    const SimulatedQelDeviceFeatureGroup& responders_ = device_->Responders();
};

TEST_F(SimulatedDadazARespondersTest, EveryRequestTheHostSendsHasAResponder) {
    for (const HostRequest& request : HostRequests()) {
        // Adds the label and the id in hex to a failure, which otherwise would show just an empty
        // list without saying which request it was for.
        SCOPED_TRACE(::testing::Message() << request.what << " 0x" << std::hex << request.id);
        EXPECT_THAT(responders_.Answering(Key(request.id, 0)), ::testing::Not(IsEmpty()));
    }
    // The known exceptions: the status request reaches two responders, and
    // end-of-move messages cannot be suspended or resumed.
    EXPECT_THAT(responders_.Answering(Key(Ids::HCMSG_MOT_REQ_USTATUSUPDATE, 0)),
                ElementsAre("automatic status updates", "universal status"));
    // These two lookups must stay empty: giving the device such a responder would change what the
    // host can do with it, and has to be a deliberate change here too.
    EXPECT_THAT(responders_.Answering(Key(Ids::HCMSG_MOT_SUSPEND_ENDOFMOVEMSGS, 0)), IsEmpty());
    EXPECT_THAT(responders_.Answering(Key(Ids::HCMSG_MOT_RESUME_ENDOFMOVEMSGS, 0)), IsEmpty());
}

TEST_F(SimulatedDadazARespondersTest, EveryTableEntryAnswersSomethingTheHostSendsAndIsListedOnce) {
    // A set, because the question asked below is whether an id is sent at all, not how often or
    // under which label.
    std::set<std::uint16_t> sent;
    for (const HostRequest& request : HostRequests()) {
        sent.insert(request.id);
    }
    std::set<std::string_view> names;
    std::set<const ISimulatedQelDeviceFeature*> features;
    // Stops the test if a row got lost or doubled between the static table and the built device,
    // before the entries are looked at one by one.
    ASSERT_EQ(responders_.Responders().size(), SimulatedDadazA::ResponderRows().size());
    for (const auto& responder : responders_.Responders()) {
        SCOPED_TRACE(std::string(responder.name));
        EXPECT_TRUE(names.insert(responder.name).second);
        // Names alone would not show one feature object registered under two different names, so
        // the pointers are checked for repeats as well.
        EXPECT_TRUE(features.insert(responder.feature).second);
        // A responder without keys would fail the last check of the loop too; this one tells a
        // silent row from a row with the wrong keys.
        EXPECT_THAT(responder.keys, ::testing::Not(IsEmpty()));
        bool answersTheHost = false;
        for (const Key& key : responder.keys) {
            // The result is carried along, so one key that the host sends is enough for the
            // responder to count as used.
            answersTheHost = answersTheHost || sent.contains(key.GetMessageId());
        }
        EXPECT_TRUE(answersTheHost);
    }
}

// A check that fails only over a broken table is only as good as its
// failure: a table missing a row, or with a row that answers nothing, is
// caught.
TEST(SimulatedResponderTableTest, AMissingOrSilentRowIsSeen) {
    // The rows' functions ignore their argument, so an empty type is enough to instantiate the
    // table.
    struct Parts {};
    // A feature that does nothing but report the keys it was given. Left as constructed it has
    // none, which makes it the row that answers nothing.
    struct Silent : ISimulatedQelDeviceFeature {
        void Initialize(MotionControl::Devices::IGetRemoteAddress*, MotionControl::Devices::IGetRemoteChannel*,
                        std::shared_ptr<Transport::DataStreams::SimulatedDataStream>) override {}
        std::vector<Key> GetCommandKeysForProcessMessage() override { return keys; }
        void ProcessMessage(const std::vector<std::byte>&) override {}
        std::vector<Key> keys;
    };
    // The first row answers identify and the second has no keys. No row takes the hardware
    // information request, which plays the missing one.
    const SimulatedResponderRow<Parts> rows[] = {
        {"identify", [](const Parts&) -> std::unique_ptr<ISimulatedQelDeviceFeature> {
             auto feature = std::make_unique<Silent>();
             feature->keys = {Key(Ids::HCMSG_MOD_IDENTIFY, 0)};
             return feature;
         }},
        {"nothing", [](const Parts&) -> std::unique_ptr<ISimulatedQelDeviceFeature> {
             return std::make_unique<Silent>();
         }},
    };
    const SimulatedResponderTable<Parts> table(rows, Parts{});
    // The positive case comes first: it shows that a lookup can succeed, so the empty result on
    // the next line means a missing row and not a table that never answers.
    EXPECT_THAT(table.Group().Answering(Key(Ids::HCMSG_MOD_IDENTIFY, 0)), ElementsAre("identify"));
    EXPECT_THAT(table.Group().Answering(Key(Ids::HCMSG_HW_REQ_INFO, 0)), IsEmpty());
    // Needed before indexing [1], and it shows that the silent row is still listed and not dropped
    // for having no keys.
    ASSERT_EQ(table.Group().Responders().size(), 2u);
    EXPECT_THAT(table.Group().Responders()[1].keys, IsEmpty());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
