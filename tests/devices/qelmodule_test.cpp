/*
 * Drives a module over a simulated stream and checks how packets travel. An arriving packet
 * reaches the module's callbacks whatever its source, but goes on to the registered processors
 * only if it comes from the module's own address, and is then matched by message id and
 * sub-message id. Bytes written through the module come back to the transceived callbacks as sent
 * packets. Later tests use small module subclasses to check binding: what is refused before it,
 * what happens when a processor cannot be bound, and how calls on the module reach the features
 * its product publishes.
 */
#include "devices/qelmodule.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/stage/iautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/icalibrationdevicefeature.h"
#include "devices/features/framework/iloadparamsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/calibrationdouble.h"
#include "support/callbackrecorder.h"
#include "support/hexbytes.h"
#include "support/logcapture.h"
#include "support/scriptedmodulebed.h"
#include "support/stubdatastream.h"
#include "support/publishedonlygroup.h"
#include "support/testmodule.h"

namespace Corvelin::MotionControl::Devices {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::CallbackRecorder;
using Testing::Hex;
using Testing::ScriptedModuleBed;
using Testing::TestModule;
using ::testing::ElementsAre;
using Clock = std::chrono::steady_clock;

// A feature that records what it is handed and accepts or rejects it as told.
class RecordingFeature : public Features::DeviceFeature {
public:
    // The keys go to the base class, where the module finds them; accept is the fixed answer to
    // each packet.
    RecordingFeature(std::vector<QelProcessorKey> keys, bool accept)
        : DeviceFeature(FirmwareVersion(), std::move(keys), nullptr), accept_(accept) {}

    // Records before answering, so a refused packet is still counted. That lets a test tell a
    // processor that was called and refused from one that was never called. The return value is
    // what the module takes as acceptance.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override {
        std::lock_guard lock(mutex_);
        messageIds_.push_back(messageId);
        packets_.push_back(packet);
        return accept_;
    }

    // Hands out a copy made under the lock, so the caller's view cannot change if another packet
    // is recorded meanwhile.
    std::vector<Bytes> Packets() const {
        std::lock_guard lock(mutex_);
        return packets_;
    }
    std::vector<std::uint16_t> MessageIds() const {
        std::lock_guard lock(mutex_);
        return messageIds_;
    }

private:
    const bool accept_;
    mutable std::mutex mutex_;
    std::vector<std::uint16_t> messageIds_;
    std::vector<Bytes> packets_;
};

// Feeds raw bytes in at the stream, so the packet passes the module's address check; the tests
// that call ProcessMessage directly enter after the stream. The tests read the results straight
// after this returns, without waiting, and so rely on the packet having been handled by then.
void Deliver(ScriptedModuleBed& bed, const Bytes& packet) {
    bed.stream->WriteSimulatorResponseBytes(packet.data(), static_cast<unsigned>(packet.size()));
}

TEST(QelModuleTest, DispatchesPacketsFromItsOwnAddressOnlyButShowsEveryPacketToItsCallbacks) {
    // The recorders are declared before the modules and so are destroyed after them. Keep that
    // order, since the modules hold their user data until they go.
    CallbackRecorder rackRecorder;
    CallbackRecorder bayRecorder;
    ScriptedModuleBed bed(0x50);
    auto rackFeature = bed.module.Add(std::make_shared<RecordingFeature>(
        std::vector<QelProcessorKey>{QelProcessorKey(0x0444, 0)}, true));
    bed.Initialize();
    TestModule bay;
    auto bayFeature =
        bay.Add(std::make_shared<RecordingFeature>(std::vector<QelProcessorKey>{QelProcessorKey(0x0444, 0)}, true));
    // Bound to the same stream as the bed's module, but at 0x21 instead of 0x50. One delivered
    // packet therefore arrives at both modules, and the address decides whose feature gets it.
    bay.Initialize(std::byte{0x21}, bed.log, bed.stream);
    ASSERT_EQ(bed.module.RegisterPacketHandler(&CallbackRecorder::OnPacket, rackRecorder.UserData()),
              ResultCode::Success);
    ASSERT_EQ(bay.RegisterPacketHandler(&CallbackRecorder::OnPacket, bayRecorder.UserData()), ResultCode::Success);

    // The id is little-endian, so 44 04 is 0x0444, the key both features registered. The last byte
    // is the sender: 0x21 is the bay's address, not the rack's.
    Deliver(bed, Hex("44 04 01 00 01 21"));

    EXPECT_THAT(bayFeature->Packets(), ElementsAre(Hex("44 04 01 00 01 21")));
    EXPECT_THAT(bayFeature->MessageIds(), ElementsAre(0x0444));
    // The key matches here too; the sender's address alone keeps the packet from this feature,
    // while the rack's callback below still sees it.
    EXPECT_TRUE(rackFeature->Packets().empty());
    EXPECT_THAT(rackRecorder.Packets(), ElementsAre(Hex("44 04 01 00 01 21")));
    EXPECT_THAT(bayRecorder.Packets(), ElementsAre(Hex("44 04 01 00 01 21")));
}

TEST(QelModuleTest, AfterSetRemoteAddressSendsToAndHearsOnlyTheNewAddress) {
    ScriptedModuleBed bed(0x50);
    auto feature = bed.module.Add(
        std::make_shared<RecordingFeature>(std::vector<QelProcessorKey>{QelProcessorKey(0x0444, 0)}, true));
    auto command = std::make_shared<Protocol::Qel::StandardQelCommand>();
    auto disconnect = bed.module.Add(std::make_shared<Features::DisconnectDeviceFeature>(FirmwareVersion(), command));
    bed.Initialize();

    bed.module.SetRemoteAddress(std::byte{0x11});
    std::byte address{0};
    ASSERT_TRUE(bed.module.GetRemoteAddress(address));
    EXPECT_EQ(address, std::byte{0x11});
    // A second scripted controller on the same stream, at the new address. The bed's own
    // controller stays at 0x50 and shows whether anything still goes to the old one.
    Testing::ScriptedController motherboard(bed.stream, 0x11);
    // The fifth byte is the destination. It must be 11 here, although the feature was bound while
    // the module stood at 0x50: the new address has to reach features that are already bound.
    motherboard.Expect("02 00 00 00 11 01");
    EXPECT_EQ(disconnect->Disconnect(), ResultCode::Success);
    EXPECT_TRUE(motherboard.AllExpectationsMet()) << motherboard.Describe();
    EXPECT_TRUE(bed.controller.Requests().empty());

    // A late packet of the old address is not the new one's.
    Deliver(bed, Hex("44 04 01 00 01 50"));
    // The third byte differs from the late packet's (02 against 01), so the check below shows
    // which of the two got through as well as how many did.
    Deliver(bed, Hex("44 04 02 00 01 11"));
    EXPECT_THAT(feature->Packets(), ElementsAre(Hex("44 04 02 00 01 11")));
}

TEST(QelModuleTest, CallsEveryProcessorOfTheKeyAndStampsThoseThatAcceptWithOneTime) {
    ScriptedModuleBed bed;
    const std::vector<QelProcessorKey> homed{QelProcessorKey(0x0444, 0)};
    auto first = bed.module.Add(std::make_shared<RecordingFeature>(homed, true));
    auto second = bed.module.Add(std::make_shared<RecordingFeature>(homed, true));
    auto rejecting = bed.module.Add(std::make_shared<RecordingFeature>(homed, false));
    auto other = bed.module.Add(
        std::make_shared<RecordingFeature>(std::vector<QelProcessorKey>{QelProcessorKey(0x0445, 0)}, true));
    bed.Initialize();
    // Taken before the dispatch, so a stamp later than this must come from the packet below.
    const auto before = Clock::now();

    // Calls the dispatch directly and checks its result: true when at least one processor accepts,
    // here two of the three that share the key.
    EXPECT_TRUE(bed.module.ProcessMessage(Hex("44 04 01 00 01 50")));

    EXPECT_EQ(first->Packets().size(), 1u);
    EXPECT_EQ(second->Packets().size(), 1u);
    // A refusing processor is called like the others; what it misses is the time stamp, checked
    // below.
    EXPECT_EQ(rejecting->Packets().size(), 1u);
    EXPECT_TRUE(other->Packets().empty());
    EXPECT_GT(first->GetLastMessageProcessedAt(), before);
    // Equal times mean the module reads the clock once per packet and gives that value to each
    // accepting processor, instead of reading it again for each.
    EXPECT_EQ(first->GetLastMessageProcessedAt(), second->GetLastMessageProcessedAt());
    // A default time_point means no message was ever accepted, so a refusal must leave it as it
    // was.
    EXPECT_EQ(rejecting->GetLastMessageProcessedAt(), Clock::time_point());

    // Nobody registered the key, or nobody accepted the packet.
    EXPECT_FALSE(bed.module.ProcessMessage(Hex("99 09 00 00 01 50")));
    // Added after the module was initialised, and still reached by the packet below: a processor
    // may join a module that is already bound.
    auto onlyRejecting = std::make_shared<RecordingFeature>(
        std::vector<QelProcessorKey>{QelProcessorKey(0x0446, 0)}, false);
    bed.module.Add(onlyRejecting);
    EXPECT_FALSE(bed.module.ProcessMessage(Hex("46 04 01 00 01 50")));
    // Tells the two false results apart. For 0x0999 there was no processor to call; for 0x0446 one
    // was called and refused.
    EXPECT_EQ(onlyRejecting->Packets().size(), 1u);
}

TEST(QelModuleTest, DispatchesSubMessagesByTheirSubMessageId) {
    ScriptedModuleBed bed;
    // Both features share message id 0x08C2 and differ in the second half of the key, so the
    // message id alone cannot choose between them.
    auto block40 = bed.module.Add(
        std::make_shared<RecordingFeature>(std::vector<QelProcessorKey>{QelProcessorKey(0x08C2, 0x40)}, true));
    auto block41 = bed.module.Add(
        std::make_shared<RecordingFeature>(std::vector<QelProcessorKey>{QelProcessorKey(0x08C2, 0x41)}, true));
    bed.Initialize();

    // Six header bytes, then four of data, as the length 04 00 says. The data starts with the
    // sub-message id 40 00, read as 0x40, which picks block40. The sender 0x50 is still the sixth
    // byte, as in a packet without data.
    Deliver(bed, Hex("C2 08 04 00 81 50 40 00 AA BB"));

    EXPECT_THAT(block40->Packets(), ElementsAre(Hex("C2 08 04 00 81 50 40 00 AA BB")));
    EXPECT_TRUE(block41->Packets().empty());
}

TEST(QelModuleTest, ClearedProcessorsSeeNoMorePackets) {
    ScriptedModuleBed bed;
    auto feature = bed.module.Add(
        std::make_shared<RecordingFeature>(std::vector<QelProcessorKey>{QelProcessorKey(0x0444, 0)}, true));
    bed.Initialize();

    // The feature stays in the module and the module stays bound to its stream. Just the table of
    // keys is emptied, so a packet that would have matched finds no processor.
    bed.module.ClearMessageProcessors();
    Deliver(bed, Hex("44 04 01 00 01 50"));

    EXPECT_TRUE(feature->Packets().empty());
}

TEST(QelModuleTest, ReportsSentPacketsWithDirection2AndReceivedWithDirection1) {
    CallbackRecorder packets;
    CallbackRecorder transceived;
    ScriptedModuleBed bed;
    bed.Initialize();
    // The reply is sent as soon as the request is written, so one WritePacket call below produces
    // a packet in each direction. In the reply the last two bytes, destination and source, are
    // swapped.
    bed.controller.Expect("05 00 01 00 50 01").Reply("44 04 01 00 01 50");
    ASSERT_EQ(bed.module.RegisterPacketHandler(&CallbackRecorder::OnPacket, packets.UserData()), ResultCode::Success);
    ASSERT_EQ(bed.module.RegisterPacketsTransceivedHandler(&CallbackRecorder::OnPacketsTransceived,
                                                           transceived.UserData()),
              ResultCode::Success);

    const Bytes request = Hex("05 00 01 00 50 01");
    EXPECT_EQ(bed.module.WritePacket(request.data(), static_cast<unsigned>(request.size())), ResultCode::Success);

    // Two entries in order of travel, the request first and its reply second. The size is asserted
    // before the entries are indexed, since a missing one would be read out of bounds.
    const auto seen = transceived.TransceivedPackets();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].packet, request);
    EXPECT_EQ(seen[0].direction, ZORV_PacketDirection_Sent);
    EXPECT_EQ(seen[1].packet, Hex("44 04 01 00 01 50"));
    EXPECT_EQ(seen[1].direction, ZORV_PacketDirection_Received);
    // The plain packet callback gets incoming packets alone: the request seen by the transceived
    // callback is absent here.
    EXPECT_THAT(packets.Packets(), ElementsAre(Hex("44 04 01 00 01 50")));
    EXPECT_TRUE(bed.log->Contains("[?, SIMULATION] TX (6 bytes) [05 00 01 00 50 01]"));
    EXPECT_TRUE(bed.log->Contains("[?, SIMULATION] RX (6 bytes) [44 04 01 00 01 50]"));
}

// A callback is identified by its function. Registering the same function with other user data
// moves it to the new recorder instead of adding a second entry, and removal needs the function
// alone.
TEST(QelModuleTest, RegisteringACallbackAgainReplacesItsUserDataAndRemovingItStopsIt) {
    CallbackRecorder older;
    CallbackRecorder newer;
    ScriptedModuleBed bed;
    bed.Initialize();
    EXPECT_EQ(bed.module.RegisterPacketsTransceivedHandler(&CallbackRecorder::OnPacketsTransceived, older.UserData()),
              ResultCode::Success);
    EXPECT_EQ(bed.module.RegisterPacketsTransceivedHandler(&CallbackRecorder::OnPacketsTransceived, newer.UserData()),
              ResultCode::Success);
    EXPECT_EQ(bed.module.RegisterPacketHandler(&CallbackRecorder::OnPacket, older.UserData()), ResultCode::Success);
    EXPECT_EQ(bed.module.RegisterPacketHandler(&CallbackRecorder::OnPacket, newer.UserData()), ResultCode::Success);

    // One packet must give one call for each kind of callback. Had the second registration been
    // added beside the first, the older recorder would have an entry too.
    Deliver(bed, Hex("44 04 01 00 01 50"));
    EXPECT_TRUE(older.Packets().empty());
    EXPECT_TRUE(older.TransceivedPackets().empty());
    EXPECT_EQ(newer.Packets().size(), 1u);
    EXPECT_EQ(newer.TransceivedPackets().size(), 1u);

    EXPECT_EQ(bed.module.UnregisterPacketsTransceivedHandler(&CallbackRecorder::OnPacketsTransceived),
              ResultCode::Success);
    EXPECT_EQ(bed.module.UnregisterPacketHandler(&CallbackRecorder::OnPacket), ResultCode::Success);
    // After the removal both directions are tried, one packet written and one delivered. The
    // counts must stay at the 1 left by the earlier packet.
    const Bytes request = Hex("23 02 00 00 50 01");
    bed.controller.Allow("23 02 00 00 50 01");
    EXPECT_EQ(bed.module.WritePacket(request.data(), static_cast<unsigned>(request.size())), ResultCode::Success);
    Deliver(bed, Hex("44 04 01 00 01 50"));
    EXPECT_EQ(newer.Packets().size(), 1u);
    EXPECT_EQ(newer.TransceivedPackets().size(), 1u);
}

TEST(QelModuleTest, StandsOnceAmongTheStreamsBytesWrittenHandlersWhileItHasATransceivedCallback) {
    CallbackRecorder recorder;
    auto log = std::make_shared<Testing::LogCapture>();
    auto stream = std::make_shared<Testing::StubDataStream>();
    TestModule module;
    // Registered before the module knows its stream: it joins on binding.
    EXPECT_EQ(module.RegisterPacketsTransceivedHandler(&CallbackRecorder::OnPacketsTransceived, recorder.UserData()),
              ResultCode::Success);
    // Holds although a callback is already registered, because the module has no stream to join
    // yet. Initialize has to catch up on it, which the count of 1 below shows.
    EXPECT_EQ(stream->GetBytesWrittenHandlerCount(), 0u);
    module.Initialize(std::byte{0x50}, log, stream);
    EXPECT_EQ(stream->GetBytesWrittenHandlerCount(), 1u);

    // A repeated registration must not join the stream again: with two handlers there, each sent
    // packet would be reported twice.
    EXPECT_EQ(module.RegisterPacketsTransceivedHandler(&CallbackRecorder::OnPacketsTransceived, recorder.UserData()),
              ResultCode::Success);
    EXPECT_EQ(stream->GetBytesWrittenHandlerCount(), 1u);

    // With its last transceived callback gone, the module must leave the stream, so that nothing
    // is called for bytes nobody watches.
    EXPECT_EQ(module.UnregisterPacketsTransceivedHandler(&CallbackRecorder::OnPacketsTransceived), ResultCode::Success);
    EXPECT_EQ(stream->GetBytesWrittenHandlerCount(), 0u);
    stream->Stop();
}

// The handler is a plain function whose user data is an unsigned, too narrow for a 64-bit pointer,
// so the module is passed through this global. It is set before the handler is registered and
// reset at the end of the test, before the module is destroyed.
TestModule* g_selfRemovingModule = nullptr;
std::atomic<int> g_selfRemovingCalls{0};

// Changes the module's callback list from inside a call made from that list. Walking the live
// list, or holding a non-recursive lock during the call, would break here.
void SelfRemovingPacketHandler(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) {
    ++g_selfRemovingCalls;
    EXPECT_EQ(g_selfRemovingModule->UnregisterPacketHandler(&SelfRemovingPacketHandler), ResultCode::Success);
}

TEST(QelModuleTest, APacketCallbackMayUnregisterItselfWhileTheOthersRunOn) {
    CallbackRecorder recorder;
    ScriptedModuleBed bed;
    bed.Initialize();
    g_selfRemovingModule = &bed.module;
    g_selfRemovingCalls = 0;
    // Registered ahead of the recorder, so that there is another callback which the removal must
    // not cause to be skipped.
    EXPECT_EQ(bed.module.RegisterPacketHandler(&SelfRemovingPacketHandler, 0), ResultCode::Success);
    EXPECT_EQ(bed.module.RegisterPacketHandler(&CallbackRecorder::OnPacket, recorder.UserData()), ResultCode::Success);

    Deliver(bed, Hex("44 04 01 00 01 50"));
    Deliver(bed, Hex("44 04 01 00 01 50"));

    // The first packet calls both handlers and the second just the recorder, hence 1 call against
    // 2 packets.
    EXPECT_EQ(g_selfRemovingCalls.load(), 1);
    EXPECT_EQ(recorder.Packets().size(), 2u);
    g_selfRemovingModule = nullptr;
}

TEST(QelModuleTest, PassesStreamNotificationsToItsNotificationCallbacks) {
    CallbackRecorder recorder;
    ScriptedModuleBed bed;
    bed.Initialize();
    // Added through the notification feature but removed below through the module itself, so both
    // paths must work on the same set of handlers.
    ASSERT_EQ(bed.module.GetNotificationDeviceFeature()->AddNotificationHandler(&CallbackRecorder::OnNotification,
                                                                                recorder.UserData()),
              ResultCode::Success);

    bed.stream->Open();
    ASSERT_EQ(recorder.Notifications().size(), 1u);
    EXPECT_EQ(recorder.Notifications()[0].id, ZORV_NotificationId_DataStreamOpened);

    EXPECT_EQ(bed.module.RemoveNotificationHandler(&CallbackRecorder::OnNotification), ResultCode::Success);
    // Opens the stream once more after the removal; the count must stay at the 1 from the first
    // opening.
    bed.stream->Open();
    EXPECT_EQ(recorder.Notifications().size(), 1u);
}

TEST(QelModuleTest, RefusesNullCallbacksAndAcceptsRemovingUnknownOnes) {
    // Left unbound on purpose: these answers must not depend on an address or a stream.
    TestModule module;
    EXPECT_EQ(module.AddNotificationHandler(nullptr, 1), ResultCode::InvalidArgument);
    EXPECT_EQ(module.RemoveNotificationHandler(nullptr), ResultCode::InvalidArgument);
    EXPECT_EQ(module.RegisterPacketHandler(nullptr, 1), ResultCode::InvalidArgument);
    EXPECT_EQ(module.UnregisterPacketHandler(nullptr), ResultCode::InvalidArgument);
    EXPECT_EQ(module.RegisterPacketsTransceivedHandler(nullptr, 1), ResultCode::InvalidArgument);
    EXPECT_EQ(module.UnregisterPacketsTransceivedHandler(nullptr), ResultCode::InvalidArgument);

    // Removing something never registered counts as success, since the wanted state already holds.
    // Callers can clean up without keeping track of what they registered.
    EXPECT_EQ(module.RemoveNotificationHandler(&CallbackRecorder::OnNotification), ResultCode::Success);
    EXPECT_EQ(module.UnregisterPacketHandler(&CallbackRecorder::OnPacket), ResultCode::Success);
    EXPECT_EQ(module.UnregisterPacketsTransceivedHandler(&CallbackRecorder::OnPacketsTransceived),
              ResultCode::Success);
}

TEST(QelModuleTest, RefusesRegistrationsFromTheEndOfItsRegistrationsUntilTheyAreTakenAgain) {
    TestModule module;
    // Tries the three kinds of registration in one go and returns their codes in that order, so
    // one expectation shows that the end and the reopening apply to each kind alike.
    const auto registerAll = [&module] {
        return std::vector<ResultCode>{
            module.AddNotificationHandler(&CallbackRecorder::OnNotification, 1),
            module.RegisterPacketHandler(&CallbackRecorder::OnPacket, 1),
            module.RegisterPacketsTransceivedHandler(&CallbackRecorder::OnPacketsTransceived, 1)};
    };
    // Read before the end and kept until after the reopening, to play a caller that began its
    // registration in the old period and finishes it in the new one.
    const std::uint64_t before = module.GetCallbackRegistrationEnds();
    module.EndCallbackRegistrations();
    EXPECT_THAT(registerAll(), ElementsAre(ResultCode::InvalidHandle, ResultCode::InvalidHandle,
                                           ResultCode::InvalidHandle));
    module.AcceptCallbackRegistrations();
    EXPECT_THAT(registerAll(), ElementsAre(ResultCode::Success, ResultCode::Success, ResultCode::Success));

    // A registration counted from before the end stays refused once they
    // are taken again; one counted since goes through.
    bool registered = false;
    const auto registration = [&registered] {
        registered = true;
        return ResultCode::Success;
    };
    // Registrations are open again at this point, so an open or closed flag alone would let this
    // through. The count has moved on since it was read, which is why the call is refused without
    // running the function.
    EXPECT_EQ(module.RegisterUnlessEndedSince(before, registration), ResultCode::InvalidHandle);
    EXPECT_FALSE(registered);
    // With a current count the function runs, and its own result is what the caller gets back.
    EXPECT_EQ(module.RegisterUnlessEndedSince(module.GetCallbackRegistrationEnds(), registration),
              ResultCode::Success);
    EXPECT_TRUE(registered);
}

TEST(QelModuleTest, KnowsNothingBeforeItIsBound) {
    TestModule module;
    std::byte address{0};
    // Before binding, false is the only sign that the address is not there; the zero in the
    // variable comes from the test.
    EXPECT_FALSE(module.GetRemoteAddress(address));
    EXPECT_EQ(module.GetDataStream(), nullptr);
    const Bytes packet = Hex("23 02 00 00 50 01");
    EXPECT_EQ(module.WritePacket(packet.data(), static_cast<unsigned>(packet.size())), ResultCode::NotInitialized);
    // The interfaces it hands out are those of the product.
    EXPECT_EQ(module.GetIDetails(), static_cast<IDetails*>(&module));
    // The cast matters: with several base classes each interface may sit at its own place in the
    // object, so the pointer is compared with the matching base and not with the module's own
    // address.
    EXPECT_EQ(module.GetIWritePacket(), static_cast<IWritePacket*>(&module));
    EXPECT_EQ(module.GetIReceivePacket(), static_cast<Transport::PacketFilters::IReceivePacket*>(&module));
    // The registration interfaces are available before binding, in keeping with callbacks that may
    // be registered before the stream is known.
    EXPECT_NE(module.GetIPacketHandlerRegistration(), nullptr);
    EXPECT_NE(module.GetIPacketsTransceivedHandlerRegistration(), nullptr);
}

// A product that lacks the address and channel interfaces features need.
class ModuleWithout : public QelModule {
public:
    // The processor is not owned. It must outlive the module, or at least the module's last use of
    // it.
    explicit ModuleWithout(Features::IQelMessageProcessor* processor) : QelModule(nullptr), processor_(processor) {}
    // Passes the pointer on unchecked, so a null one reaches the registration and tests its
    // refusal.
    void RegisterQelMessageProcessors() override { RegisterQelMessageProcessor(processor_); }
    void InitializeDeviceFeatureGroup(Features::INotificationConsumer& /*consumer*/) override {}
    bool GetLogicalChannelNumber(std::int64_t& /*channel*/) override { return false; }

private:
    Features::IQelMessageProcessor* processor_;
};

class ModuleWithAddressOnly : public ModuleWithout, public IGetRemoteAddress {
public:
    using ModuleWithout::ModuleWithout;
    // The qualified name is needed: an unqualified call would find this very method and recurse
    // without end.
    bool GetRemoteAddress(std::byte& address) override { return QelModule::GetRemoteAddress(address); }
};

class ModuleWithAddressAndChannel : public ModuleWithAddressOnly, public IGetRemoteChannel {
public:
    using ModuleWithAddressOnly::ModuleWithAddressOnly;
    // Having the interface is what lets the binding go on; no channel value is needed for the case
    // that uses this class.
    bool GetRemoteChannel(std::byte& /*channel*/) override { return false; }
};

TEST(QelModuleTest, LogsAndSkipsAProcessorItCannotBind) {
    struct Case {
        std::unique_ptr<QelModule> module;
        std::string missing;
    };
    auto command = std::make_shared<Protocol::Qel::StandardQelCommand>();
    // Declared before the cases so that it is destroyed after the modules, which hold a bare
    // pointer to it.
    Features::DisconnectDeviceFeature feature(FirmwareVersion(), command);
    std::vector<Case> cases;
    // This module lacks both the address and the channel interface, yet one entry naming the
    // address is expected: the check stops at the first thing missing. Each later case supplies
    // what the one before it lacked, and the last has both interfaces but a null processor.
    cases.push_back({std::make_unique<ModuleWithout>(&feature), "IGetRemoteAddress"});
    cases.push_back({std::make_unique<ModuleWithAddressOnly>(&feature), "IGetRemoteChannel"});
    cases.push_back({std::make_unique<ModuleWithAddressAndChannel>(nullptr), "IQelMessageProcessor"});

    for (auto& [module, missing] : cases) {
        auto log = std::make_shared<Testing::LogCapture>();
        auto stream = std::make_shared<Testing::StubDataStream>();
        module->InitializeModule(std::byte{0x50}, log, stream, stream);
        const auto entries = log->Entries();
        ASSERT_EQ(entries.size(), 1u) << missing;
        EXPECT_EQ(entries[0].level, Logging::LogLevel::Error);
        EXPECT_EQ(entries[0].category, Logging::LogCategory::Internal);
        EXPECT_EQ(entries[0].text,
                  "Unable to register command group - Required interface, \"" + missing + "\", is not supported");
        // The skipped feature was left unbound, so using it fails cleanly and the stream below
        // sees no write.
        EXPECT_EQ(feature.Disconnect(), ResultCode::NotInitialized) << missing;
        EXPECT_EQ(stream->GetWriteCount(), 0u);
        stream->Stop();
    }
}

TEST(QelModuleTest, AnswersTheLogicalChannelDetailInAnyCase) {
    TestModule module;
    module.SetLogicalChannelNumber(3);
    for (const char* name : {"logicalChannel", "LOGICALCHANNEL", "logicalchannel"}) {
        ZORV_DeviceDetail detail;
        // Fills the record with a pattern, so a field the call fails to set shows up as 0xEE bytes
        // instead of passing by chance as zero.
        std::memset(&detail, 0xEE, sizeof(detail));
        ASSERT_EQ(module.GetDeviceDetail(name, detail), ResultCode::Success) << name;
        // Copied out first: the record is packed, so its fields may not be
        // bound to references.
        const ZORV_ValueType valueType = detail.valueType;
        const std::int64_t value = detail.value.integerValue;
        const ZORV_ScaleType scaleType = detail.scaleType;
        const ZORV_Unit unit = detail.unit;
        EXPECT_EQ(valueType, ZORV_ValueType_Integer);
        EXPECT_EQ(value, 3);
        EXPECT_EQ(scaleType, 0);
        EXPECT_EQ(unit, 0);
        // The record carries the one fixed spelling, whichever case the caller asked in.
        EXPECT_STREQ(detail.name, "logicalChannel");
        EXPECT_STREQ(detail.displayName, "Logical Channel");
    }

    ZORV_DeviceDetail untouched;
    std::memset(&untouched, 0xEE, sizeof(untouched));
    // One letter longer than the known name: the comparison covers the whole name, so neither a
    // longer name nor an empty one matches.
    EXPECT_EQ(module.GetDeviceDetail("logicalChannels", untouched), ResultCode::InvalidArgument);
    EXPECT_EQ(module.GetDeviceDetail("", untouched), ResultCode::InvalidArgument);
    // The name is known here but there is no channel to report, which gives a different code from
    // an unknown name.
    module.SetLogicalChannelNumber(std::nullopt);
    EXPECT_EQ(module.GetDeviceDetail("logicalChannel", untouched), ResultCode::InternalError);
    // After three failed calls the fill pattern is still there: a failure leaves the caller's
    // record alone.
    const ZORV_ValueType untouchedType = untouched.valueType;
    EXPECT_EQ(untouchedType, 0xEE);
}

// Three features in one object. Each method the module is to reach returns a different failure
// code, so the code that comes back tells which feature was called, and none equals the module's
// own codes for a feature that is absent or null.
class FakeProductFeatures : public Features::ILoadParamsDeviceFeature,
                            public Testing::CalibrationDouble,
                            public Features::IAutoSetConnectedProductDeviceFeature {
public:
    ResultCode LoadParams() override { return ResultCode::Timeout; }
    ResultCode AutoSetCalibration() override { return ResultCode::CalibrationFileNotPresent; }
    bool IsActive() override { return false; }
    ResultCode ToCalibratedValue(std::int32_t /*value*/, std::int32_t* /*out*/) override {
        return ResultCode::DataNotLoaded;
    }
    ResultCode FromCalibratedValue(std::int32_t /*value*/, std::int32_t* /*out*/) override {
        return ResultCode::DataNotLoaded;
    }
    ResultCode AutoSetConnectedProduct() override { return ResultCode::ConnectedProductNotSet; }
};

// A product that publishes the three features, as `features` or as null.
class ModuleWithAccessors : public TestModule {
public:
    explicit ModuleWithAccessors(FakeProductFeatures* features)
        : TestModule(std::byte{0x01}, std::make_shared<Testing::PublishedOnlyGroup>(Entries(features))) {}

private:
    // Static because it runs while the base class is still being constructed, before any member of
    // this object may be used. For null it still lists the three interfaces, each with a null
    // pointer, which is not the same as listing nothing.
    static std::vector<PublishedFeature> Entries(FakeProductFeatures* features) {
        if (features == nullptr) {
            return {Testing::PublishedAsNull<Features::ILoadParamsDeviceFeature>(),
                    Testing::PublishedAsNull<Features::ICalibrationDeviceFeature>(),
                    Testing::PublishedAsNull<Features::IAutoSetConnectedProductDeviceFeature>()};
        }
        return {PublishedFeature::As<Features::ILoadParamsDeviceFeature>(*features),
                PublishedFeature::As<Features::ICalibrationDeviceFeature>(*features),
                PublishedFeature::As<Features::IAutoSetConnectedProductDeviceFeature>(*features)};
    }
};

// Three outcomes for each call: a feature not published gives FunctionNotSupported, one published
// as null gives InternalError, and a real one has its own result passed on unchanged.
TEST(QelModuleTest, ReachesTheProductsLoadCalibrationAndStageFeaturesThroughItsAccessors) {
    TestModule without;
    EXPECT_EQ(without.LoadDeviceParameters(), ResultCode::FunctionNotSupported);
    EXPECT_EQ(without.AutoSetCalibration(), ResultCode::FunctionNotSupported);
    EXPECT_EQ(without.AutoSetConnectedProduct(), ResultCode::FunctionNotSupported);

    ModuleWithAccessors withNull(nullptr);
    EXPECT_EQ(withNull.LoadDeviceParameters(), ResultCode::InternalError);
    EXPECT_EQ(withNull.AutoSetCalibration(), ResultCode::InternalError);
    EXPECT_EQ(withNull.AutoSetConnectedProduct(), ResultCode::InternalError);

    // Must outlive the module below, whose published entries refer to this object.
    FakeProductFeatures features;
    ModuleWithAccessors with(&features);
    EXPECT_EQ(with.LoadDeviceParameters(), ResultCode::Timeout);
    EXPECT_EQ(with.AutoSetCalibration(), ResultCode::CalibrationFileNotPresent);
    EXPECT_EQ(with.AutoSetConnectedProduct(), ResultCode::ConnectedProductNotSet);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices
