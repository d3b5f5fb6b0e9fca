/*
 * Tests how a multi-axis device owns and drives its axes: it gives them channel bits, binds them
 * to the stream, connects them after itself and shuts them down. The device and its axes share the
 * bed's simulated stream and one activity journal, so the order of calls and the bytes written can
 * be checked together. An axis can send and receive only between initialisation and shutdown, and
 * a caller may keep holding one after the device is gone. The last test exercises that from a
 * second thread.
 */
#include "devices/products/multiaxisdevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/fakedevicefeatures.h"
#include "support/scripteddevicebed.h"
#include "support/testdevice.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

using Testing::ActivityJournal;
using Testing::TestDeviceOptions;
using Testing::TestSubchannel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each axis's probe message, from the controller at 0x50, for axes 1 and 2.
constexpr const char* MultiAxisProbeFromFirst = "01 0F 01 00 01 50";
// The third byte is the axis's bit. The last two are the reverse of those in a message the axis
// writes, which ends in 50 01.
constexpr const char* MultiAxisProbeFromSecond = "01 0F 02 00 01 50";

// A test axis that also journals when its parent binds and shuts it down.
class MultiAxisJournalledAxis final : public TestSubchannel {
public:
    // The base is constructed first and gets copies; moving the arguments into it would leave this
    // class's own members empty.
    MultiAxisJournalledAxis(std::shared_ptr<ActivityJournal> journal, std::string label)
        : TestSubchannel(journal, label), journal_(std::move(journal)), label_(std::move(label)) {}

    void InitializeChannel(std::optional<std::byte> address, std::shared_ptr<Logging::IAddTextToLog> logger,
                           std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer,
                           std::shared_ptr<Transport::DataStreams::IDataStream> stream) override {
        // Journalled before the base runs, so this entry precedes anything the base adds.
        journal_->Add(label_ + ": InitializeChannel");
        TestSubchannel::InitializeChannel(address, std::move(logger), std::move(distributer), std::move(stream));
    }
    void ShutdownChannel() override {
        journal_->Add(label_ + ": ShutdownChannel");
        TestSubchannel::ShutdownChannel();
    }

private:
    const std::shared_ptr<ActivityJournal> journal_;
    const std::string label_;
};

class MultiAxisDeviceTest : public ::testing::Test, protected Testing::ScriptedDeviceBed {
protected:
    std::shared_ptr<MultiAxisJournalledAxis> MakeJournalledAxis(const std::string& label) {
        return std::make_shared<MultiAxisJournalledAxis>(journal, label);
    }
};

TEST_F(MultiAxisDeviceTest, NumbersItsAxesByChannelBitInTheOrderGiven) {
    std::vector<std::shared_ptr<TestSubchannel>> axes;
    TestDeviceOptions options;
    for (int index = 0; index < 4; ++index) {
        axes.push_back(std::make_shared<TestSubchannel>(journal, "axis"));
        // Whatever an axis had before, the frame gives it its own bit.
        axes.back()->SetRemoteChannel(std::byte{0x40});
        options.subchannels.push_back(axes.back());
        if (index == 1) {
            // A null entry is dropped and uses up no bit: the axis given after it still becomes
            // number 3 with bit 0x04.
            options.subchannels.push_back(nullptr);
        }
    }
    auto device = MakeDevice(options);

    const auto listed = device->GetSubchannelObjects();
    ASSERT_EQ(listed.size(), 4u);
    ASSERT_EQ(device->GetAxisCount(), 4u);
    const std::vector<std::byte> bits{std::byte{0x01}, std::byte{0x02}, std::byte{0x04}, std::byte{0x08}};
    for (std::size_t index = 0; index < axes.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(listed[index], axes[index]);
        // Axis numbers start at 1, so 0 and 5 fall outside a four-axis device and give null below.
        EXPECT_EQ(device->GetQelSubchannel(index + 1), axes[index]);
        std::byte channel{};
        ASSERT_TRUE(axes[index]->GetRemoteChannel(channel));
        EXPECT_EQ(channel, bits[index]);
    }
    EXPECT_EQ(device->GetQelSubchannel(0), nullptr);
    EXPECT_EQ(device->GetQelSubchannel(5), nullptr);

    // A fifth axis has no bit to answer to.
    options.subchannels.push_back(std::make_shared<TestSubchannel>(journal, "fifth"));
    // The null is still in the options, so six entries with five real axes are refused.
    EXPECT_THROW(MakeDevice(options), std::invalid_argument);
    EXPECT_TRUE(MakeDevice(TestDeviceOptions())->GetSubchannelObjects().empty());
}

TEST_F(MultiAxisDeviceTest, AxesInitialiseConnectAndShutDownInChannelOrderAfterTheDevice) {
    const auto first = MakeJournalledAxis("axis 1");
    const auto second = MakeJournalledAxis("axis 2");
    TestDeviceOptions options;
    options.subchannels = {first, second};
    // Every device step that sends is off; stage identification, the
    // parameter load and the status mode run.
    options.modes = 0x3A0004;
    auto device = MakeDevice(options);

    Initialize(*device);
    EXPECT_EQ(device->SetOperatingModes(options.modes), ResultCode::Success);
    device->ShutdownDevice(false);
    // Both axes are bound before the device identifies its stage, and each axis finishes its own
    // connect before the next begins. At shutdown the device's status mode changes from 0x3A0004
    // to 0x3A0005 before the axes are closed.
    EXPECT_THAT(journal->Entries(),
                ElementsAre("axis 1: InitializeChannel", "axis 2: InitializeChannel", "AutoSetConnectedProduct",
                            "LoadParams", "SetStatusMode 0x3A0004", "axis 1: AutoSetConnectedProduct",
                            "axis 1: LoadParams", "axis 2: AutoSetConnectedProduct", "axis 2: LoadParams",
                            "SetStatusMode 0x3A0005", "axis 1: ShutdownChannel", "axis 2: ShutdownChannel"));

    // Destroying the device shuts nothing down twice and lets the axes go.
    journal->Clear();
    // The local pointer and the options also hold the axis, so the count is compared with its
    // earlier value and must drop by exactly one.
    const long heldWithTheDevice = first.use_count();
    device.reset();
    EXPECT_THAT(journal->Entries(), IsEmpty());
    EXPECT_EQ(first.use_count(), heldWithTheDevice - 1) << "the device let its axis go";
}

TEST_F(MultiAxisDeviceTest, AnAxisWritesNothingOnceShutDownAndTakesPacketsAgainWhenBoundAgain) {
    const auto axis = std::make_shared<TestSubchannel>(journal, "axis 1");
    TestDeviceOptions options;
    options.subchannels = {axis};
    options.modes = 7;  // the device sends nothing at shutdown either
    auto device = MakeDevice(options);
    Initialize(*device);
    ASSERT_EQ(axis->Probe().Send(Testing::ProbeMessageId), ResultCode::Success);
    ASSERT_THAT(journal->Written(), ElementsAre("01 0F 01 00 50 01"));

    device->ShutdownDevice(false);
    EXPECT_EQ(axis->Probe().Send(Testing::ProbeMessageId), ResultCode::InternalError);
    // The packet still arrives on the stream, but the closed axis must not accept it.
    Deliver(MultiAxisProbeFromFirst);
    EXPECT_THAT(axis->Probe().Accepted(), IsEmpty());
    EXPECT_EQ(journal->Written().size(), 1u);

    Initialize(*device);
    EXPECT_EQ(axis->Probe().Send(Testing::ProbeMessageId), ResultCode::Success);
    Deliver(MultiAxisProbeFromFirst);
    // One, not two: the packet delivered while the axis was closed was not kept for later.
    EXPECT_EQ(axis->Probe().Accepted().size(), 1u);
    EXPECT_EQ(journal->Written().size(), 2u);
}

TEST_F(MultiAxisDeviceTest, ACallOnAnAxisWhileItsDeviceGoesTouchesNothingFreed) {
    const auto second = std::make_shared<TestSubchannel>(journal, "axis 2");
    TestDeviceOptions options;
    options.subchannels = {std::make_shared<TestSubchannel>(journal, "axis 1"), second};
    options.modes = 7;
    auto device = MakeDevice(options);
    Initialize(*device);

    // The caller holds the axis as the export frame holds a handle's module.
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::thread caller([&] {
        while (!stop.load()) {
            const ResultCode sent = second->Probe().Send(Testing::ProbeMessageId);
            // Either answer is right, since the shutdown may fall before or after any given send.
            EXPECT_TRUE(sent == ResultCode::Success || sent == ResultCode::InternalError) << ToUnderlying(sent);
            Deliver(MultiAxisProbeFromSecond);
            // Counted only after both the send and the delivery have returned, which the waits
            // below rely on.
            calls.fetch_add(1);
        }
    });
    // Waits until the caller is demonstrably running, so the device is destroyed in the middle of
    // traffic.
    while (calls.load() < 20) {
        std::this_thread::yield();
    }
    device.reset();
    // A send that had begun before the shutdown may still finish writing;
    // two calls later it has.
    const int callsAtClose = calls.load();
    // With 20 calls counted at the close, call 21 may have begun before it; once 22 is reached,
    // that one has finished and its write is in the journal.
    while (calls.load() < callsAtClose + 2) {
        std::this_thread::yield();
    }
    const std::size_t writtenAtClose = journal->Written().size();
    // Twenty further rounds give a late write the chance to show up in the count.
    while (calls.load() < callsAtClose + 20) {
        std::this_thread::yield();
    }
    stop.store(true);
    // Joined before the final checks, as the thread uses this function's locals by reference.
    caller.join();

    EXPECT_EQ(journal->Written().size(), writtenAtClose) << "the axis wrote after its device closed";
    EXPECT_EQ(second->Probe().Send(Testing::ProbeMessageId), ResultCode::InternalError);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
