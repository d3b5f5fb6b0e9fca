/*
 * Checks how simulated device features frame their replies and how a group routes packets to them.
 * Probe classes record what the base classes hand to their hooks and make the senders public, so a
 * test can trigger a reply without a request. Packets go in through the group, the bed's stream or
 * a direct call on the feature, and replies are collected by the bed's host as raw bytes. A
 * feature sends nothing until Initialize has given it its providers and the stream.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "protocol/commandids.h"
#include "simulation/features/simulatedqeldevicefeature.h"
#include "simulation/features/simulatedqelsubmessagedevicefeature.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"

namespace Corvelin::MotionControl::Simulation::Features {
namespace {

using Testing::Bytes;
using Testing::Hex;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Key = MotionControl::Devices::QelProcessorKey;

// Records what reaches ProcessPayload and sends what a test asks for.
class ProbeFeature : public SimulatedQelDeviceFeature {
public:
    // Keeps only whether the payload was null and its size, since the packets in these tests are
    // temporaries and a stored pointer would outlive them.
    struct Call {
        std::uint16_t id;
        bool nullPayload;
        std::size_t size;
    };
    ProbeFeature(bool channelPrefix, std::vector<Key> keys) : SimulatedQelDeviceFeature(channelPrefix, std::move(keys)) {}

    using SimulatedQelDeviceFeature::SendExtendedResponse;
    using SimulatedQelDeviceFeature::SendHeaderResponse;
    std::vector<Call> calls;

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override {
        calls.push_back({header.GetMessageId(), payload == nullptr, payloadSize});
    }
};

class ProbeSubmessageFeature : public SimulatedQelSubmessageDeviceFeature {
public:
    // In order: the id of a set, of a request and of the reply, then the sub-message id 0x40 that
    // all three carry.
    ProbeSubmessageFeature()
        : SimulatedQelSubmessageDeviceFeature(0x08C0, 0x08C1, 0x08C2, 0x0040) {}

    using SimulatedQelSubmessageDeviceFeature::SendGetMessage;
    std::vector<Bytes> written;

protected:
    // This fixed record forms the last two bytes of the reply to a request.
    std::optional<std::vector<std::byte>> ReadRecord(const Header&) override { return Hex("AA BB"); }
    void WriteRecord(const Header&, const std::byte* record, std::size_t size) override {
        // Copies the bytes, as the packet they came in is a temporary. A size of 0 adds an empty
        // entry, so a set without a record still shows up as a call.
        written.emplace_back(record, record + size);
    }
};

class SimulatedFeatureTest : public ::testing::Test {
protected:
    Testing::SimulatedFeatureBed bed_;
    Testing::FixedHardwareInfoStore store_;
};

TEST_F(SimulatedFeatureTest, RepliesAreFramedByteForByte) {
    ProbeFeature withChannel(true, {});
    ProbeFeature withoutChannel(false, {});
    ProbeSubmessageFeature submessage;
    // No group is involved here: each feature is initialized directly, with the bed's remote
    // serving as both providers.
    for (ISimulatedQelDeviceFeature* feature : std::initializer_list<ISimulatedQelDeviceFeature*>{
             &withChannel, &withoutChannel, &submessage}) {
        feature->Initialize(&bed_.remote, &bed_.remote, bed_.stream);
    }
    const Bytes twelve = Hex("00 01 02 03 04 05 06 07 08 09 0A 0B");
    const Bytes two = Hex("AA BB");
    struct Case {
        std::string name;
        std::function<void()> send;
        Bytes expected;
    };
    // Ids, lengths and words go out low byte first. In the 12-byte case the length 0E is 14, 2 for
    // the channel word and 12 for the data, and 81 is the address 01 with the top bit set because
    // data follows the header. The sub-message cases also count the sub-message id: 2 + 2 + 2 = 6
    // with the channel word and 2 + 2 = 4 without it.
    const std::vector<Case> cases = {
        {"header", [&] { withChannel.SendHeaderResponse(0x0444, std::byte{0x01}, std::byte{0x02}, std::byte{0x50}); },
         Hex("44 04 01 02 01 50")},
        {"data with channel word, 12 bytes on channel 1 from 0x50",
         [&] { withChannel.SendExtendedResponse(0x0491, twelve.data(), 12, std::byte{0x50}); },
         Hex("91 04 0E 00 81 50 01 00 00 01 02 03 04 05 06 07 08 09 0A 0B")},
        {"data without channel word",
         [&] { withoutChannel.SendExtendedResponse(0x0491, two.data(), 2, std::byte{0x22}); },
         Hex("91 04 02 00 81 22 AA BB")},
        {"sub-message with channel word", [&] { submessage.SendGetMessage(two.data(), 2, std::byte{0x50}, true); },
         Hex("C2 08 06 00 81 50 40 00 01 00 AA BB")},
        {"sub-message without channel word",
         [&] { submessage.SendGetMessage(two.data(), 2, std::byte{0x50}, false); },
         Hex("C2 08 04 00 81 50 40 00 AA BB")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host keeps the packets of earlier cases, so the count before the send is needed to
        // see that exactly one was added.
        const std::size_t before = bed_.host.Count();
        c.send();
        ASSERT_EQ(bed_.host.Count(), before + 1);
        EXPECT_EQ(Testing::ToHex(bed_.host.Packets().back()), Testing::ToHex(c.expected));
    }
}

TEST_F(SimulatedFeatureTest, NothingIsSentWithoutProviders) {
    ProbeFeature feature(true, {});
    ProbeSubmessageFeature submessage;
    const Bytes two = Hex("AA BB");
    const auto sendAll = [&] {
        feature.SendHeaderResponse(0x0444, std::byte{0x01}, std::byte{0x00}, std::byte{0x50});
        feature.SendExtendedResponse(0x0491, two.data(), 2, std::byte{0x50});
        submessage.SendGetMessage(two.data(), 2, std::byte{0x50}, false);
    };
    sendAll();  // before Initialize
    EXPECT_EQ(bed_.host.Count(), 0u);

    // The sub-message answer needs the channel even without the channel word;
    // a data reply with the word needs it too.
    Testing::StubRemoteProvider noChannel{std::byte{0x01}, std::nullopt};
    feature.Initialize(&noChannel, &noChannel, bed_.stream);
    submessage.Initialize(&noChannel, &noChannel, bed_.stream);
    sendAll();
    // A header reply carries no channel, so it alone goes out. The list covers both rounds and
    // would also show a packet left from the first.
    EXPECT_THAT(bed_.host.Packets(), ElementsAre(Hex("44 04 01 00 01 50")));
}

TEST_F(SimulatedFeatureTest, GroupSplitsPacketsAndDispatchesByKey) {
    // A key pairs a message id with a sub-message id, which is 0 for messages that have none.
    ProbeFeature feature(true, {{0x0444, 0}});
    Testing::TestSimulatedFeatureGroup group(store_, {&feature});
    group.Initialize(&bed_.remote, &bed_.remote, bed_.stream);

    // Six bytes are a bare header and reach the feature with a null payload of size 0. In the
    // second packet D0 is 50 with the top bit set and the length is 1, so 7F arrives as a payload
    // of one byte.
    group.ProcessPacket(Hex("44 04 01 00 50 01"));
    group.ProcessPacket(Hex("44 04 01 00 D0 01 7F"));
    group.ProcessPacket(Hex("44 04 01 00 50"));  // short of a header: nobody
    // Fatal on a wrong count, because the checks below index both calls.
    ASSERT_EQ(feature.calls.size(), 2u);
    EXPECT_TRUE(feature.calls[0].nullPayload);
    EXPECT_EQ(feature.calls[0].size, 0u);
    EXPECT_FALSE(feature.calls[1].nullPayload);
    EXPECT_EQ(feature.calls[1].size, 1u);
}

TEST_F(SimulatedFeatureTest, FeatureRegisteredTwiceUnderOneKeyIsCalledOnce) {
    // The registration is repeated in three ways: equal keys in the feature, the feature twice in
    // the group, and a second Initialize. None of them may lead to a second call.
    ProbeFeature feature(true, {{0x0444, 0}, {0x0444, 0}});
    Testing::TestSimulatedFeatureGroup group(store_, {&feature, &feature});
    group.Initialize(&bed_.remote, &bed_.remote, bed_.stream);
    group.Initialize(&bed_.remote, &bed_.remote, bed_.stream);  // a re-connection

    group.ProcessPacket(Hex("44 04 01 00 50 01"));
    EXPECT_EQ(feature.calls.size(), 1u);
}

TEST_F(SimulatedFeatureTest, UnknownKeyGivesNoReplyAndNoLogLine) {
    ProbeFeature feature(true, {{0x0444, 0}});
    Testing::TestSimulatedFeatureGroup group(store_, {&feature});
    bed_.Connect(group, std::byte{0x50});
    // Id 0x0999 matches no key in the group. The write still has to succeed, since an id without a
    // handler is not a transport error.
    const Bytes request = Hex("99 09 01 00 50 01");
    ASSERT_EQ(bed_.stream->WriteBytes(request.data(), 6), ResultCode::Success);
    bed_.Disconnect(group);

    EXPECT_TRUE(feature.calls.empty());
    EXPECT_EQ(bed_.host.Count(), 0u);
    for (const auto& line : bed_.log->Texts()) {  // only the stream's own transmit line
        EXPECT_NE(line.find("TX"), std::string::npos) << line;
    }
}

// The sub-message ids carry their sub-message id in byte 2 of a six-byte
// request and in bytes 6-7 of a packet of at least eight; otherwise it is 0.
TEST_F(SimulatedFeatureTest, SubmessageKeysByPacketLength) {
    // Both probes share the three ids and differ only in the sub-message id, so the one that is
    // called shows which key the group derived.
    ProbeFeature plain(false, {{0x08C1, 0}, {0x08C0, 0}, {0x08C2, 0}});
    ProbeFeature sub(false, {{0x08C1, 0x40}, {0x08C0, 0x40}, {0x08C2, 0x40}});
    Testing::TestSimulatedFeatureGroup group(store_, {&plain, &sub});
    group.Initialize(&bed_.remote, &bed_.remote, bed_.stream);
    struct Case {
        const char* packet;
        bool reachesSub;
    };
    // C1 08 40 01 50 01 has six bytes, so byte 2 gives 0x40. With a seventh byte it fits neither
    // length rule and the key falls back to 0, although 40 appears in it twice. In the eight-byte
    // C0 packet the bytes 40 00, low byte first, give 0x40 again.
    const Case cases[] = {
        {"C1 08 40 01 50 01", true},         {"C1 08 40 01 50 01 40", false},
        {"C0 08 04 00 D0 01 40 00", true},   {"C2 08 04 00 D0 01 00 00", false},
        {"C0 08 06 00 D0 01 40 00 01 00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packet);
        plain.calls.clear();
        sub.calls.clear();
        group.ProcessPacket(Hex(c.packet));
        EXPECT_EQ(sub.calls.size(), c.reachesSub ? 1u : 0u);
        EXPECT_EQ(plain.calls.size(), c.reachesSub ? 0u : 1u);
    }
}

TEST_F(SimulatedFeatureTest, CheckChannelTakesPacketsCarryingEveryOwnBit) {
    ProbeSubmessageFeature feature;
    Testing::StubRemoteProvider remote{std::byte{0x01}, std::nullopt};
    feature.Initialize(&remote, &remote, bed_.stream);
    // In a six-byte request the channel is byte 3.
    const auto request = [](int channel) {
        return Bytes{std::byte{0xC1}, std::byte{0x08}, std::byte{0x40}, std::byte(channel), std::byte{0x50},
                     std::byte{0x01}};
    };
    struct Case {
        std::optional<std::byte> own;
        int channel;
        bool taken;
    };
    // The table follows (message & own) == own, so an own channel of 0 takes both of its messages.
    // Own 2 against 6 is 110 & 010 = 010 and is taken; against 4 it is 100 & 010 = 0 and is
    // refused. A feature without a channel takes the message too.
    const Case cases[] = {
        {std::nullopt, 0x00, true}, {std::byte{0}, 0x01, true},  {std::byte{0}, 0x00, true},
        {std::byte{2}, 0x02, true}, {std::byte{2}, 0x03, true},  {std::byte{2}, 0x06, true},
        {std::byte{2}, 0x0F, true}, {std::byte{2}, 0x01, false}, {std::byte{2}, 0x04, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "own " << (c.own ? std::to_integer<int>(*c.own) : -1) << " message "
                                          << c.channel);
        // The channel changes after Initialize, so the feature has to ask its provider at each
        // check and must not keep the first answer.
        remote.SetChannel(c.own);
        EXPECT_EQ(feature.CheckChannel(request(c.channel)), c.taken);
    }
    // The channel of a longer packet is byte 8, after the sub-message id.
    remote.SetChannel(std::byte{2});
    EXPECT_TRUE(feature.CheckChannel(Hex("C0 08 06 00 D0 01 40 00 02 00")));
    EXPECT_FALSE(feature.CheckChannel(Hex("C0 08 06 00 D0 01 40 00 01 00")));
}

TEST_F(SimulatedFeatureTest, SubmessageFeatureAnswersRequestsAndTakesSets) {
    ProbeSubmessageFeature feature;
    feature.Initialize(&bed_.remote, &bed_.remote, bed_.stream);
    // The reply id 0x08C2 is not among the keys, as the feature sends that message and does not
    // take it.
    EXPECT_THAT(feature.GetCommandKeysForProcessMessage(), ElementsAre(Key(0x08C0, 0x40), Key(0x08C1, 0x40)));

    feature.ProcessMessage(Hex("C1 08 40 01 50 01"));
    feature.ProcessMessage(Hex("C1 08 40 01 50 01 00 00"));      // eight bytes: neither request nor set
    feature.ProcessMessage(Hex("C0 08 06 00 D0 01 40 00 01 00 11 22"));
    feature.ProcessMessage(Hex("C0 08 03 00 D0 01 40 00 01"));   // a set without record
    // The bed's channel is 1 and this packet carries 2, so 2 & 1 = 0 and the record 33 44 must not
    // be written.
    feature.ProcessMessage(Hex("C0 08 06 00 D0 01 40 00 02 00 33 44"));  // not our channel

    EXPECT_THAT(bed_.host.Packets(), ElementsAre(Hex("C2 08 06 00 81 50 40 00 01 00 AA BB")));
    // The third message has length 6: sub-message id, channel word and the two record bytes. The
    // fourth has length 3 and ends inside the channel word, which gives an empty record and not a
    // dropped message.
    EXPECT_THAT(feature.written, ElementsAre(Hex("11 22"), Bytes{}));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Features
