/*
 * Drives a SimulationManager with JSON descriptions and compares what its discovery handler, its
 * log and its lookups show afterwards. The shared fixture joins the manager to a fake factory, a
 * recording handler and a log capture, and most expectations rest on one ordered list of calls,
 * with "+" for an announced serial number and "-" for a withdrawn one. Announcements need an
 * Initialize before the creation, and Shutdown ends them. Later tests attach a byte stream to a
 * simulation to see when it stops answering, and the last one runs the manager under the system
 * manager, up to the client's device list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "discovery/simulationmanager.h"
#include "support/discoverybed.h"
#include "support/fakesimulationfactory.h"
#include "support/hexbytes.h"
#include "support/logcapture.h"
#include "support/simulatedfeaturebed.h"
#include "support/systembed.h"

namespace Corvelin::MotionControl::Simulation {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Testing::TestSimulatedController;

// Upper bound for the waits in the system manager test, the one test here that waits for a change
// instead of reading a result straight after the call.
constexpr std::chrono::seconds Limit{60};

// Serves for removal as well as creation. Its serial number is higher than those of the rack
// below, so tests that use both can tell ascending order from creation order.
const std::string Single = R"({"PartNumber":"TESTSINGLE","SerialNumber":27000001})";
// Channels listed out of serial-number order, and with bays out of key order.
const std::string RackOfThree = R"({"PartNumber":"TESTRACK","SerialNumber":11,"Channels":[)"
                                R"({"SerialNumber":30,"BayNumber":3},{"SerialNumber":20,"BayNumber":1},)"
                                R"({"SerialNumber":25,"BayNumber":2}]})";

class SimulationManagerTest : public ::testing::Test {
protected:
    // The handler is installed before a test body runs, so creations there are announced. A test
    // of the unannounced case has to call Shutdown first or build its own manager.
    SimulationManagerTest() { manager_.Initialize(&handler_); }

    // Picks the warnings out of the captured entries, in log order. Entries of other levels, such
    // as the announcement texts, are passed over, so an empty result does not mean an empty log. A
    // warning outside the Internal category fails the running test but is still returned.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> warnings;
        for (const auto& entry : log_->Entries()) {
            if (entry.level == Logging::LogLevel::Warning) {
                EXPECT_EQ(entry.category, Logging::LogCategory::Internal);
                warnings.push_back(entry.text);
            }
        }
        return warnings;
    }

    // Gives the controller at a zero-based position in building order. The factory holds weak
    // references, so the result is null once the controller is gone, and keeping the result keeps
    // the controller alive. Tests about destruction therefore store it as a weak_ptr or reset it
    // before they remove the simulation.
    std::shared_ptr<TestSimulatedController> Built(std::size_t index) const {
        return factory_->Built().at(index).lock();
    }

    std::shared_ptr<Testing::LogCapture> log_ = std::make_shared<Testing::LogCapture>();
    Testing::RecordingDiscoveryHandler handler_;
    std::shared_ptr<Testing::FakeSimulationFactory> factory_ = std::make_shared<Testing::FakeSimulationFactory>();
    // Declared last for two reasons: its initializer needs the factory and the log to be built
    // already, and it is destroyed first, while the handler it knows by plain pointer still
    // exists.
    SimulationManager manager_{factory_, log_};
};

TEST_F(SimulationManagerTest, AnnouncesASingleUnitAt0x50) {
    ASSERT_EQ(manager_.CreateSimulation(Single), ResultCode::Success);
    EXPECT_THAT(handler_.Calls(), ElementsAre("+27000001"));
    const auto record = handler_.Added().at(0);
    EXPECT_EQ(record->GetDeviceAddress(), std::byte{0x50});
    EXPECT_EQ(record->GetTransportString(), "type=simulated,27000001");
    // A single unit has no parent. A channel of a rack carries the rack's serial number here, as
    // the next test shows.
    EXPECT_FALSE(record->GetParentDeviceString().has_value());
    EXPECT_TRUE(record->IsSimulated());
    // Packed records: fields are compared through copies.
    const std::uint32_t hardwareSerial = record->GetCachedHardwareInfo()->serialNumber;
    EXPECT_EQ(hardwareSerial, 27000001u);
    // The gtest comparisons bind references to their arguments, and a packed field cannot be bound
    // that way, so the record and then its type field are copied out first.
    const ZORV_DeviceInfo info = record->GetDeviceInfo();
    EXPECT_STREQ(info.partNumber, TestSimulatedController::PartNumber);
    const ZORV_DeviceType deviceType = info.deviceType;
    EXPECT_EQ(deviceType, TestSimulatedController::DeviceType);
    EXPECT_TRUE(log_->Contains(R"(>> [DeviceAdded] "27000001" on "type=simulated,27000001")"));
    EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(SimulationManagerTest, AnnouncesARackThenItsChannelsInKeyOrderEachAtItsOwnAddress) {
    ASSERT_EQ(manager_.CreateSimulation(RackOfThree), ResultCode::Success);
    // The rack comes first, so a channel's parent is known before the channel is. The channels
    // follow as the description lists them, 30, 20, 25, sorted neither by serial number nor by
    // bay.
    EXPECT_THAT(handler_.Calls(), ElementsAre("+11", "+30", "+20", "+25"));
    std::vector<int> addresses;
    for (const auto& record : handler_.Added()) {
        addresses.push_back(std::to_integer<int>(record->GetDeviceAddress()));
    }
    // Follows the order of the calls above. The rack has 0x11 and a channel has 0x20 plus its bay
    // number: serial number 30 in bay 3 gives 0x23, 20 in bay 1 gives 0x21, and 25 in bay 2 gives
    // 0x22.
    EXPECT_THAT(addresses, ElementsAre(0x11, 0x23, 0x21, 0x22));
    EXPECT_EQ(handler_.Added().at(1)->GetParentDeviceString(), "11");

    // Channels and the rack are looked up the same way, by serial number written as decimal text.
    std::shared_ptr<ISimulatedQelDevice> found;
    ASSERT_EQ(manager_.GetSimulation("20", found), ResultCode::Success);
    EXPECT_EQ(found->GetSerialNumber(), 20u);
    ASSERT_EQ(manager_.GetSimulation("11", found), ResultCode::Success);
    EXPECT_EQ(found->GetSerialNumber(), 11u);
}

TEST_F(SimulationManagerTest, RemovesAWholeRackInAscendingSerialOrderOnce) {
    ASSERT_EQ(manager_.CreateSimulation(RackOfThree), ResultCode::Success);
    ASSERT_EQ(manager_.CreateSimulation(Single), ResultCode::Success);
    // Weak, so that the test itself does not keep the controller alive and expired() tells whether
    // the manager has let go of it.
    const std::weak_ptr<TestSimulatedController> rack = Built(0);
    ASSERT_EQ(manager_.RemoveSimulation(R"({"SerialNumber":11})"), ResultCode::Success);
    // Withdrawal sorts by serial number, so 20, 25, 30 leave in another order than they came. The
    // single unit, created in between, is not touched.
    EXPECT_THAT(handler_.Calls(), ElementsAre("+11", "+30", "+20", "+25", "+27000001", "-11", "-20", "-25", "-30"));
    EXPECT_TRUE(rack.expired());
    EXPECT_THAT(Warnings(), IsEmpty());

    // The number is free again after the first removal, so a repeat is refused with one warning
    // and no further handler call.
    EXPECT_EQ(manager_.RemoveSimulation(R"({"SerialNumber":11})"), ResultCode::InvalidArgument);
    EXPECT_THAT(Warnings(), ElementsAre(R"(Simulation not removed: no simulation has "SerialNumber" 11)"));
    std::shared_ptr<ISimulatedQelDevice> found;
    // The channels went with their rack and can no longer be looked up, although the removal named
    // the rack alone.
    EXPECT_EQ(manager_.GetSimulation("20", found), ResultCode::Fail);
    EXPECT_EQ(found, nullptr);
}

TEST_F(SimulationManagerTest, RemovalByAChannelSerialNumberAloneRemovesNothing) {
    ASSERT_EQ(manager_.CreateSimulation(RackOfThree), ResultCode::Success);
    // 20 can be looked up with GetSimulation, but removal takes the serial number at the top of a
    // description, and no creation was made under 20.
    EXPECT_EQ(manager_.RemoveSimulation(R"({"SerialNumber":20})"), ResultCode::InvalidArgument);
    // A creation description serves for removal, channels included.
    EXPECT_EQ(manager_.RemoveSimulation(RackOfThree), ResultCode::Success);
    // Four announcements and four withdrawals: the refused removal added nothing to the list.
    EXPECT_EQ(handler_.Calls().size(), 8u);
}

TEST_F(SimulationManagerTest, FindsEverySerialNumberAndNoOtherText) {
    // 4000000000 is above 2147483647, the highest signed 32-bit value, so a lookup that parsed
    // into a signed int would miss it.
    ASSERT_EQ(manager_.CreateSimulation(R"({"PartNumber":"TESTSINGLE","SerialNumber":4000000000})"),
              ResultCode::Success);
    std::shared_ptr<ISimulatedQelDevice> found;
    ASSERT_EQ(manager_.GetSimulation("4000000000", found), ResultCode::Success);
    EXPECT_EQ(found->GetSerialNumber(), 4000000000u);
    // Besides an unused number, these are texts that a loose parser could take for a number:
    // -294967296 has the same 32 bits as 4000000000, the "x" is left over after a valid number,
    // and 99999999999 does not fit into 32 bits. Each must fail and leave the output null.
    for (const char* text : {"5", "-294967296", "4000000000x", "", "abc", "99999999999"}) {
        std::shared_ptr<ISimulatedQelDevice> none;
        EXPECT_EQ(manager_.GetSimulation(text, none), ResultCode::Fail) << text;
        EXPECT_EQ(none, nullptr);
    }
}

// Runs each bad description through creation and then removal and expects exactly one warning from
// each call. Removal does not judge the part number: an unknown one with a serial number is read
// well and then fails because nothing is stored under that number.
TEST_F(SimulationManagerTest, RefusedDescriptionsChangeNothingAndSayWhyOnce) {
    struct Case {
        std::string description;
        const char* created;  // the create warning; the remove warning follows from the same parse
        const char* removed;  // nullptr: removal reads this one (and finds nothing)
    };
    const std::vector<Case> cases{
        {"", "Simulation not created: the description is not JSON",
         "Simulation not removed: the description is not JSON"},
        {"[1]", "Simulation not created: the description is not a JSON object",
         "Simulation not removed: the description is not a JSON object"},
        {R"({"PartNumber":"FOO","SerialNumber":1})", R"(Simulation not created: unknown "PartNumber" "FOO")",
         nullptr},
        {R"({"PartNumber":"TESTSINGLE"})", R"(Simulation not created: missing "SerialNumber")",
         R"(Simulation not removed: missing "SerialNumber")"},
        {R"({"PartNumber":"TESTNOTYET","SerialNumber":1})",
         R"(Simulation not created: "PartNumber" "TESTNOTYET" cannot be simulated yet)", nullptr},
    };
    for (const auto& c : cases) {
        // Without this the warnings of earlier cases would still be there, and the count of two
        // and the fixed positions below would not hold.
        log_->Clear();
        EXPECT_EQ(manager_.CreateSimulation(c.description), ResultCode::SimulationCreationError) << c.description;
        EXPECT_EQ(manager_.RemoveSimulation(c.description), ResultCode::InvalidArgument) << c.description;
        const auto warnings = Warnings();
        // Stops the test here, because the two indexed reads below need both entries.
        ASSERT_EQ(warnings.size(), 2u) << c.description;
        EXPECT_EQ(warnings[0], c.created);
        if (c.removed != nullptr) {
            EXPECT_EQ(warnings[1], c.removed);
        } else {
            EXPECT_THAT(warnings[1], HasSubstr("no simulation has"));
        }
    }
    EXPECT_THAT(handler_.Calls(), IsEmpty());
    // Whatever the factory did build for a refused description must have been released. The check
    // also holds when it built nothing.
    for (const auto& built : factory_->Built()) {
        EXPECT_TRUE(built.expired());
    }
}

TEST_F(SimulationManagerTest, AReplacingCreationWithdrawsTheReplacedRecordsFirst) {
    ASSERT_EQ(manager_.CreateSimulation(RackOfThree), ResultCode::Success);
    const std::weak_ptr<TestSimulatedController> rack = Built(0);
    ASSERT_EQ(manager_.CreateSimulation(R"({"PartNumber":"TESTSINGLE","SerialNumber":11})"), ResultCode::Success);
    // The old rack shares only serial number 11 with the new unit, yet its channels are withdrawn
    // too. All four withdrawals come before the second "+11", so the handler never sees 11
    // announced twice without a removal in between.
    EXPECT_THAT(handler_.Calls(), ElementsAre("+11", "+30", "+20", "+25", "-11", "-20", "-25", "-30", "+11"));
    EXPECT_TRUE(rack.expired());
    std::shared_ptr<ISimulatedQelDevice> found;
    EXPECT_EQ(manager_.GetSimulation("20", found), ResultCode::Fail);
}

TEST_F(SimulationManagerTest, ShutdownWithdrawsEverythingOnce) {
    ASSERT_EQ(manager_.CreateSimulation(Single), ResultCode::Success);
    ASSERT_EQ(manager_.CreateSimulation(RackOfThree), ResultCode::Success);
    manager_.Shutdown();
    // The second call finds nothing left, and the list below shows each withdrawal once.
    manager_.Shutdown();
    // Ascending order runs across all simulations: the single unit was created first but leaves
    // last, because 27000001 is the highest number.
    EXPECT_THAT(handler_.Calls(),
                ElementsAre("+27000001", "+11", "+30", "+20", "+25", "-11", "-20", "-25", "-30", "-27000001"));
    for (const auto& built : factory_->Built()) {
        EXPECT_TRUE(built.expired());
    }
}

// The handler is the ending session's: after Shutdown nothing reaches it,
// and a new Initialize brings announcements back to the new one.
TEST_F(SimulationManagerTest, ShutdownForgetsTheHandler) {
    manager_.Shutdown();
    ASSERT_EQ(manager_.CreateSimulation(Single), ResultCode::Success);
    // Drops the simulation that was kept without a handler. Otherwise the creation below, with the
    // same serial number, would be a replacement instead of a fresh start.
    manager_.Shutdown();
    EXPECT_THAT(handler_.Calls(), IsEmpty());
    Testing::RecordingDiscoveryHandler next;
    manager_.Initialize(&next);
    ASSERT_EQ(manager_.CreateSimulation(Single), ResultCode::Success);
    manager_.Shutdown();  // before `next` goes
    EXPECT_THAT(next.Calls(), ElementsAre("+27000001", "-27000001"));
    EXPECT_THAT(handler_.Calls(), IsEmpty());
}

// Builds its own manager, since the fixture's constructor would install a handler. Storage, lookup
// and removal work without one.
TEST(SimulationManagerWithoutHandlerTest, KeepsSimulationsButAnnouncesNothing) {
    auto log = std::make_shared<Testing::LogCapture>();
    SimulationManager manager(std::make_shared<Testing::FakeSimulationFactory>(), log);
    ASSERT_EQ(manager.CreateSimulation(Single), ResultCode::Success);
    std::shared_ptr<ISimulatedQelDevice> found;
    EXPECT_EQ(manager.GetSimulation("27000001", found), ResultCode::Success);
    EXPECT_EQ(manager.RemoveSimulation(Single), ResultCode::Success);
    EXPECT_EQ(manager.GetSimulation("27000001", found), ResultCode::Fail);
}

// The host side of a connected simulation.
class ConnectedSimulationTest : public SimulationManagerTest {
protected:
    // Writes a fixed request into the stream and returns how many answers the host has collected
    // so far. The count is a running total, so an unchanged value after a further write means that
    // nobody answered.
    std::size_t WriteHardwareRequest() {
        const auto request = Testing::Hex("05 00 00 00 50 01");
        EXPECT_EQ(bed_.stream->WriteBytes(request.data(), static_cast<unsigned>(request.size())),
                  ResultCode::Success);
        return bed_.host.Count();
    }

    Testing::SimulatedFeatureBed bed_;
};

TEST_F(ConnectedSimulationTest, ARemovedSimulationAnswersNoMore) {
    ASSERT_EQ(manager_.CreateSimulation(Single), ResultCode::Success);
    std::shared_ptr<ISimulatedQelDevice> found;
    ASSERT_EQ(manager_.GetSimulation("27000001", found), ResultCode::Success);
    found->SetDataStream(bed_.stream);
    // The lookup handed out shared ownership. It is given back here, so that the removal below is
    // not outlasted by this test's own reference.
    found.reset();
    ASSERT_EQ(WriteHardwareRequest(), 1u);
    ASSERT_EQ(manager_.RemoveSimulation(Single), ResultCode::Success);
    EXPECT_EQ(WriteHardwareRequest(), 1u);
}

TEST_F(ConnectedSimulationTest, ACallbackInsideADeliveryMayRemoveItsOwnSimulation) {
    ASSERT_EQ(manager_.CreateSimulation(Single), ResultCode::Success);
    auto controller = Built(0);
    std::atomic<bool> destroyed{false};
    controller->destroyed = &destroyed;
    ResultCode removal = ResultCode::Fail;
    // Runs inside the controller's packet handling, while the stream is still delivering. It
    // captures locals by reference, so they must stay in scope for as long as packets can arrive.
    controller->onPacket = [&] { removal = manager_.RemoveSimulation(Single); };
    controller->SetDataStream(bed_.stream);
    // Leaves the test without a reference of its own, so the removal in the callback really can
    // end the controller's life, which the flag then records.
    controller.reset();
    EXPECT_EQ(WriteHardwareRequest(), 1u);  // the delivery ends on a live controller
    EXPECT_EQ(removal, ResultCode::Success);
    EXPECT_TRUE(destroyed.load());
    EXPECT_EQ(WriteHardwareRequest(), 1u);
}

TEST(SimulationThroughTheSystemManagerTest, ASimulationEntersTheDeviceList) {
    // The system manager supplies the logger, and the function hands it to a simulation manager
    // with the fake factory. Refusals therefore appear among the bed's own events, which is
    // checked further down.
    Testing::SystemBed bed(Testing::SystemBed::Services{}, [](std::shared_ptr<Logging::IAddTextToLog> logger) {
        return std::make_shared<SimulationManager>(std::make_shared<Testing::FakeSimulationFactory>(),
                                                   std::move(logger));
    });
    Testing::CallbackRecorder recorder;
    ASSERT_EQ(bed.Manager().RegisterDeviceListChangeHandler(&Testing::CallbackRecorder::OnDeviceListChange,
                                                            recorder.UserData()),
              ResultCode::Success);
    // Creation is refused until Startup has run. The same description succeeds right after it.
    EXPECT_EQ(bed.Manager().CreateSimulation(Single), ResultCode::StartRequired);
    ASSERT_EQ(bed.Manager().Startup(Testing::SystemBed::ImmediateLogging), ResultCode::Success);
    ASSERT_EQ(bed.Manager().CreateSimulation(Single), ResultCode::Success);
    ASSERT_TRUE(recorder.WaitForDeviceListChanges(1, Limit));
    EXPECT_EQ(recorder.DeviceListChanges().at(0).device, "27000001");
    ZORV_DeviceInfo item{};
    std::uint16_t copied = 0;
    ASSERT_EQ(bed.Manager().GetDeviceListItems(0, 1, &item, &copied), ResultCode::Success);
    ASSERT_EQ(copied, 1);
    EXPECT_STREQ(item.transport, "type=simulated,27000001");
    // Both keys are missing here, and the warning names the part number, so that one is looked for
    // first.
    EXPECT_EQ(bed.Manager().CreateSimulation("{}"), ResultCode::SimulationCreationError);
    EXPECT_TRUE(bed.events.WaitForEventsContaining(R"(Simulation not created: missing "PartNumber")", 1, Limit));
    ASSERT_EQ(bed.Manager().RemoveSimulation(Single), ResultCode::Success);
    ASSERT_TRUE(recorder.WaitForDeviceListChanges(2, Limit));
    EXPECT_EQ(recorder.DeviceListChanges().at(1).change, ZORV_DeviceListChange_DeviceRemoved);
    // Shuts down while the recorder still exists. It was declared after the bed, so it is
    // destroyed before it.
    EXPECT_EQ(bed.Manager().Shutdown(), ResultCode::Success);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation
