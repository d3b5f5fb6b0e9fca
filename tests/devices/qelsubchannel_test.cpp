/*
 * Checks the axes of a multi-channel device, alone and under a parent. An axis takes its channel
 * ident before it is initialised, and its address and stream from the parent, which initialises
 * it, runs its connect steps after its own and shuts it down. Steps and written packets land in
 * one shared journal, so the tests can compare the order of calls across the parent and its axes.
 * Packets are delivered through the stream and counted by each unit's probe feature.
 */
#include "devices/qelsubchannel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/fakedevicefeatures.h"
#include "support/hexbytes.h"
#include "support/scripteddevicebed.h"
#include "support/testdevice.h"

namespace Corvelin::MotionControl::Devices {
namespace {

using Testing::TestDeviceOptions;
using Testing::TestSubchannel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// From the controller at 0x50: the probe message with channel ident 0x01,
// and the same from another unit (0x51).
constexpr const char* SubChannelProbeReply = "01 0F 01 00 01 50";
constexpr const char* ProbeReplyFromElsewhere = "01 0F 01 00 01 51";

class QelSubchannelTest : public ::testing::Test, protected Testing::ScriptedDeviceBed {
protected:
    // The label becomes the prefix of the axis's journal entries, which keeps two axes apart in
    // the shared journal. The channel is set here because the parent supplies just the address and
    // the stream.
    std::shared_ptr<TestSubchannel> MakeAxis(const std::string& label, std::byte channel) {
        auto axis = std::make_shared<TestSubchannel>(journal, label);
        axis->SetRemoteChannel(channel);
        return axis;
    }
};

// An axis without any feature accessor.
class BareSubchannel : public QelSubchannel {
public:
    BareSubchannel() : QelSubchannel(nullptr) {}
    // Shuts down while this class's part of the object still exists. It runs on axes that were
    // never initialised or are already shut down, so ShutdownChannel must put up with both.
    ~BareSubchannel() override { ShutdownChannel(); }
    void RegisterQelMessageProcessors() override {}
    void InitializeDeviceFeatureGroup(Features::INotificationConsumer&) override {}
};

TEST_F(QelSubchannelTest, NamesTheLogicalChannelByTheLowestChannelBit) {
    // The number is the position of the lowest set bit, counted from 1. For 0x0C, binary 1100,
    // that is the third bit, so 3; for 0x03 it is 1. Only the low four bits count, so 0x10 has no
    // number, and neither has 0x00.
    const std::vector<std::pair<int, std::optional<std::int64_t>>> cases{
        {0x01, 1}, {0x02, 2}, {0x04, 3}, {0x08, 4}, {0x03, 1}, {0x0C, 3}, {0x10, std::nullopt}, {0x00, std::nullopt}};
    for (const auto& [ident, expected] : cases) {
        SCOPED_TRACE(ident);
        BareSubchannel axis;
        axis.SetRemoteChannel(static_cast<std::byte>(ident));
        std::byte channel{};
        ASSERT_TRUE(axis.GetRemoteChannel(channel));
        EXPECT_EQ(channel, static_cast<std::byte>(ident));
        // A value no channel has. If the call returns false it must still be there, which shows
        // that the output is not written on failure.
        std::int64_t number = -7;
        ASSERT_EQ(axis.GetLogicalChannelNumber(number), expected.has_value());
        EXPECT_EQ(number, expected.value_or(-7));
    }
    // An ident never set differs from one set to 0x00: the latter is reported as a known channel
    // without a number, while here even the ident is missing.
    BareSubchannel unset;
    std::byte channel{0x55};
    std::int64_t number = -7;
    EXPECT_FALSE(unset.GetRemoteChannel(channel));
    EXPECT_EQ(channel, std::byte{0x55});
    EXPECT_FALSE(unset.GetLogicalChannelNumber(number));
    EXPECT_EQ(number, -7);
}

TEST_F(QelSubchannelTest, RunsItsOwnConnectSteps) {
    struct Case {
        const char* name;
        ZORV_OperatingMode modes;
        ResultCode product;
        ResultCode params;
        ResultCode expected;
        std::vector<std::string> calls;
    };
    // A set mode bit turns a step off: 0x40000 the stage identification, 0x10000 the parameter
    // load, and 0x50000 both. The "neither" row forces both steps to fail and still expects
    // success, so neither can have run. FunctionNotSupported counts as passed, and a failed load
    // is reported as LoadParamsError whatever its own code, here Timeout.
    const std::vector<Case> cases{
        {"both", 0, ResultCode::Success, ResultCode::Success, ResultCode::Success,
         {"axis: AutoSetConnectedProduct", "axis: LoadParams"}},
        {"neither", 0x50000, ResultCode::ConnectedProductNotSupported, ResultCode::Timeout, ResultCode::Success, {}},
        {"no stage identified stops an axis", 0, ResultCode::ConnectedProductNotSet, ResultCode::Success,
         ResultCode::ConnectedProductNotSet, {"axis: AutoSetConnectedProduct"}},
        {"unsupported stage stops", 0, ResultCode::ConnectedProductNotSupported, ResultCode::Success,
         ResultCode::ConnectedProductNotSupported, {"axis: AutoSetConnectedProduct"}},
        {"not supported passes", 0x10000, ResultCode::FunctionNotSupported, ResultCode::Timeout, ResultCode::Success,
         {"axis: AutoSetConnectedProduct"}},
        {"parameter load failure", 0x40000, ResultCode::Success, ResultCode::Timeout, ResultCode::LoadParamsError,
         {"axis: LoadParams"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The journal belongs to the fixture and is shared by the rows, so entries of the row
        // before must go first.
        journal->Clear();
        TestSubchannel axis(journal, "axis");
        axis.InitializeChannel(std::byte{0x50}, log, stream, stream);
        axis.Identification().ForceResult(each.product);
        axis.Params().SetResult(each.params);
        EXPECT_EQ(axis.SetOperatingModes(each.modes), each.expected);
        EXPECT_EQ(journal->Entries(), each.calls);
    }

    // Without the features: 1 from each step, which passes.
    BareSubchannel bare;
    EXPECT_EQ(bare.SetOperatingModes(0), ResultCode::Success);
}

TEST_F(QelSubchannelTest, SharesTheParentsAddressAndStream) {
    const auto first = MakeAxis("axis 1", std::byte{0x01});
    const auto second = MakeAxis("axis 2", std::byte{0x02});
    TestDeviceOptions options;
    // The null entry stands between two real axes, so the parent has to pass over it and still
    // initialise the second.
    options.subchannels = {first, nullptr, second};
    auto device = MakeDevice(options);
    Initialize(*device);

    for (const auto& axis : {first, second}) {
        std::byte address{};
        ASSERT_TRUE(axis->GetRemoteAddress(address));
        EXPECT_EQ(address, std::byte{0x50});
        EXPECT_EQ(axis->GetDataStream(), stream);
    }
    // What an axis writes carries its channel and goes to the common address.
    EXPECT_EQ(second->Probe().Send(Testing::ProbeMessageId), ResultCode::Success);
    // The third byte is the second axis's channel 02, the fifth the shared address 50.
    EXPECT_THAT(journal->Written(), ElementsAre("01 0F 02 00 50 01"));

    // The device and each axis take the controller's packets; another
    // unit's are no one's.
    Deliver(SubChannelProbeReply);
    Deliver(ProbeReplyFromElsewhere);
    // One each, from the first packet alone. It carries channel ident 0x01, yet the second axis
    // accepts it as well: packets are sorted here by address, not by channel.
    EXPECT_EQ(device->Probe().Accepted().size(), 1u);
    EXPECT_EQ(first->Probe().Accepted().size(), 1u);
    EXPECT_EQ(second->Probe().Accepted().size(), 1u);
}

TEST_F(QelSubchannelTest, TheParentRunsTheAxesConnectStepsAfterItsOwnAndStopsAtTheFirstFailure) {
    // Every parent step that sends is off; stage identification and the
    // parameter load run.
    constexpr ZORV_OperatingMode Modes = 0x3A0004;
    // Neither 0x10000 nor 0x40000 is set in 0x3A0004, so both steps run in the parent and in each
    // axis.
    const auto first = MakeAxis("axis 1", std::byte{0x01});
    const auto second = MakeAxis("axis 2", std::byte{0x02});
    TestDeviceOptions options;
    options.subchannels = {first, second};
    auto device = MakeDevice(options);
    Initialize(*device);

    EXPECT_EQ(device->SetOperatingModes(Modes), ResultCode::Success);
    EXPECT_THAT(journal->Entries(),
                ElementsAre("AutoSetConnectedProduct", "LoadParams", "SetStatusMode 0x3A0004",
                            "axis 1: AutoSetConnectedProduct", "axis 1: LoadParams",
                            "axis 2: AutoSetConnectedProduct", "axis 2: LoadParams"));

    const std::vector<ResultCode> stoppers{ResultCode::ConnectedProductNotSet,
                                           ResultCode::ConnectedProductNotSupported};
    // Either code from the first axis ends the whole connect. The parent returns it unchanged, the
    // first axis loads no parameters, and the second axis is not started. The parent's own steps
    // come earlier and have already been done.
    for (ResultCode stopper : stoppers) {
        SCOPED_TRACE(stopper);
        journal->Clear();
        first->Identification().ForceResult(stopper);
        EXPECT_EQ(device->SetOperatingModes(Modes), stopper);
        EXPECT_THAT(journal->Entries(), ElementsAre("AutoSetConnectedProduct", "LoadParams", "SetStatusMode 0x3A0004",
                                                    "axis 1: AutoSetConnectedProduct"));
    }

    // Expert modes reach the axes too, which then do nothing.
    journal->Clear();
    // The journal shows this mode as 0x3F0004, which has both 0x10000 and 0x40000 set. The first
    // axis is still forced to fail its identification, so success also proves that the step was
    // not run.
    EXPECT_EQ(device->SetOperatingModes(ZORV_OperatingMode_Expert), ResultCode::Success);
    EXPECT_THAT(journal->Entries(), ElementsAre("SetStatusMode 0x3F0004"));
}

TEST_F(QelSubchannelTest, ShutsDownWithItsParentAndSendsNothing) {
    const auto axis = MakeAxis("axis 1", std::byte{0x01});
    TestDeviceOptions options;
    options.subchannels = {axis};
    options.modes = 7;  // the parent sends nothing either
    auto device = MakeDevice(options);
    Initialize(*device);
    Deliver(SubChannelProbeReply);
    ASSERT_EQ(axis->Probe().Accepted().size(), 1u);

    device->ShutdownDevice(false);
    // The same packet that was accepted a moment ago. The count must stay at 1, since the axis has
    // left the stream along with its parent.
    Deliver(SubChannelProbeReply);
    EXPECT_EQ(axis->Probe().Accepted().size(), 1u);
    EXPECT_THAT(journal->Entries(), IsEmpty());

    // Once is enough; an axis that was never initialised has nothing to do.
    axis->ShutdownChannel();
    BareSubchannel never;
    // Called here and then once more by the destructor, on an axis that never had a stream.
    never.ShutdownChannel();

    // The parent initialises it again.
    Initialize(*device);
    Deliver(SubChannelProbeReply);
    // The 1 from before the shutdown plus this packet. A total of 3 would mean the axis had been
    // registered twice.
    EXPECT_EQ(axis->Probe().Accepted().size(), 2u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices
