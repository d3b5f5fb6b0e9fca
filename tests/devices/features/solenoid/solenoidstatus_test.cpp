// The solenoid controller's status: the store and its items, the status
// feature that feeds it and polls, and the status-bits feature.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/framework/statusitemstore.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/framework/statusrequestdevicefeature.h"
#include "devices/features/solenoid/solenoidstatusbitsdevicefeature.h"
#include "devices/features/solenoid/solenoidstatusdevicefeature.h"
#include "devices/products/mirreasolenoidstatusstore.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/scriptedmodulebed.h"
#include "support/statusitemschangedrecorder.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using Ids = std::vector<ZORV_StatusItemId>;

constexpr ZORV_NotificationId ItemsChanged = ZORV_NotificationId_StatusItemsChanged;
constexpr ZORV_NotificationId StatusChanged = ZORV_NotificationId_UniversalStatusChanged;
constexpr char SolenoidRequest[] = "80 04 01 00 50 01";

// A status update for channel 1 with the given bits (and first word).
std::string Update(std::uint32_t bits, std::uint8_t firstWord = 0) {
    std::string text = "81 04 0E 00 81 50 01 00 ";
    text += Testing::ToHex(Testing::Bytes{std::byte{firstWord}}) + " 00 00 00 00 00 00 00";
    for (int i = 0; i < 4; ++i) {
        text += " " + Testing::ToHex(Testing::Bytes{static_cast<std::byte>((bits >> (8 * i)) & 0xFFU)});
    }
    return text;
}

// Wires the real item store, status store and status feature together, with one recorder listening
// to both stores so that the order of their notifications can be checked. Member order matters:
// the feature holds a plain pointer to store_, and members are destroyed in reverse, so store_
// outlives both the feature and the bed. The feature joins the module during member
// initialization, before the constructor body initializes the bed.
class SolenoidStatusTest : public ::testing::Test {
protected:
    SolenoidStatusTest() {
        items_->RegisterNotificationConsumer(&recorder_);
        store_.RegisterNotificationConsumer(&recorder_);
        bed_.Initialize();
    }
    ~SolenoidStatusTest() override {
        store_.UnregisterNotificationConsumer(&recorder_);
        items_->UnregisterNotificationConsumer(&recorder_);
    }

    // Delivers one update as the reader thread would.
    bool Deliver(const std::string& hex) { return feature_->ProcessQelMessage(0x0481, Testing::Hex(hex)); }

    // Gives the item ids carried by the announcement at this index. An index past the end yields
    // nullopt, which the cases below use to say that no items were announced.
    std::optional<Ids> Changed(std::size_t index) {
        const auto changed = recorder_.ChangedIds();
        return index < changed.size() ? changed[index] : std::nullopt;
    }

    bool Item(ZORV_StatusItemId id) {
        ZORV_StatusItem item{};
        // A failed lookup is reported with the id and the test goes on; the zeroed item then reads
        // as false.
        EXPECT_EQ(items_->GetStatusItem(id, item), ResultCode::Success) << id;
        return item.value.booleanValue != 0;
    }

    std::shared_ptr<StatusItemStore> items_ = std::make_shared<StatusItemStore>();
    Products::MirreASolenoidStatusStore store_{items_};
    Testing::StatusItemsChangedRecorder recorder_;
    Testing::ScriptedModuleBed bed_;
    std::shared_ptr<SolenoidStatusDeviceFeature> feature_ = bed_.module.Add(std::make_shared<SolenoidStatusDeviceFeature>(
        FirmwareVersion(), &store_, std::make_shared<Protocol::Qel::StandardQelCommand>()));
};

TEST_F(SolenoidStatusTest, AFirstUpdateOffersEveryItemAndOnlyChangedValuesAreAnnounced) {
    ZORV_SolenoidStatus status{};
    EXPECT_EQ(feature_->GetSolenoidStatus(&status, 0ms), ResultCode::DataNotLoaded);
    // A zero wait only reads the cache: the result is DataNotLoaded and no request has been sent.
    // The call with 1000ms below is the one that asks the device.
    EXPECT_TRUE(bed_.controller.Requests().empty());

    bed_.controller.Expect(SolenoidRequest).Reply(Update(ZORV_SolenoidStatusBit_OutputOn, 7));
    ASSERT_EQ(feature_->GetSolenoidStatus(&status, 1000ms), ResultCode::Success);
    EXPECT_EQ(status.firstWord, 7u);
    EXPECT_EQ(status.statusBits, ZORV_SolenoidStatusBit_OutputOn);
    // The item store announces only the values that changed from false.
    EXPECT_THAT(recorder_.Ids(), ElementsAre(ItemsChanged, StatusChanged));
    EXPECT_THAT(Changed(0), ::testing::Optional(ElementsAre(ZORV_StatusItemId_SolenoidOutputOn)));
    EXPECT_TRUE(Item(ZORV_StatusItemId_SolenoidOutputOn));
}

TEST_F(SolenoidStatusTest, AnAllZeroFirstUpdateRaisesTheStatusNotificationAlone) {
    // Items start out false, so an all-zero record changes none of them. The status is still
    // announced, because the first record counts as a change even when its content is zero.
    EXPECT_TRUE(Deliver(Update(0)));
    EXPECT_THAT(recorder_.Ids(), ElementsAre(StatusChanged));
}

TEST_F(SolenoidStatusTest, LaterUpdatesTouchOnlyTheItemsOfChangedListedBits) {
    // Sets an all-zero baseline and forgets its notification, leaving the cases below to show
    // differences alone.
    ASSERT_TRUE(Deliver(Update(0)));
    recorder_.Clear();
    struct Case {
        std::uint32_t bits;
        std::uint8_t firstWord;
        std::vector<ZORV_NotificationId> raised;
        std::optional<Ids> changed;
    };
    // The cases build on one another and can't be reordered. A bit without an item changes the
    // record but no item, and so does the first word. The last case drops Interlock while setting
    // three other listed bits, so four ids are announced, and their order is compared too.
    const Case cases[] = {
        {ZORV_SolenoidStatusBit_Interlock, 0, {ItemsChanged, StatusChanged}, Ids{ZORV_StatusItemId_Interlock}},
        // Item 6 is not one of the product's items.
        {ZORV_SolenoidStatusBit_Interlock | ZORV_SolenoidStatusBit_CounterclockwiseHardLimit, 0, {StatusChanged}, {}},
        // The same record again, then the first word alone.
        {ZORV_SolenoidStatusBit_Interlock | ZORV_SolenoidStatusBit_CounterclockwiseHardLimit, 0, {}, {}},
        {ZORV_SolenoidStatusBit_Interlock | ZORV_SolenoidStatusBit_CounterclockwiseHardLimit, 1, {StatusChanged}, {}},
        {ZORV_SolenoidStatusBit_Enabled | ZORV_SolenoidStatusBit_DigitalInput2 | ZORV_SolenoidStatusBit_Flag13,
         1,
         {ItemsChanged, StatusChanged},
         Ids{ZORV_StatusItemId_Interlock, ZORV_StatusItemId_SolenoidFlag13, ZORV_StatusItemId_DigitalInput2,
             ZORV_StatusItemId_Enabled}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // Taken before the delivery, this is the index that a new announcement will get. If none
        // is made, Changed finds nothing there and matches the empty expectation.
        const std::size_t announced = recorder_.ChangedIds().size();
        EXPECT_TRUE(Deliver(Update(c.bits, c.firstWord)));
        EXPECT_EQ(recorder_.Ids(), c.raised);
        EXPECT_EQ(Changed(announced), c.changed);
        recorder_.Clear();
    }
    EXPECT_TRUE(Item(ZORV_StatusItemId_Enabled));
    EXPECT_FALSE(Item(ZORV_StatusItemId_Interlock));
}

TEST_F(SolenoidStatusTest, WrongSizesAreLoggedAndOtherChannelsIgnored) {
    // The length 0C 00 is 12, which makes 18 bytes in all, two short of the full message. It is
    // refused and logged.
    EXPECT_FALSE(Deliver("81 04 0C 00 81 50 01 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_TRUE(bed_.log->WaitFor(
        "Received HCMSG_MOT_GET_STATUSUPDATE packet with unexpected size (18 bytes, expected 20). The packet was "
        "ignored.",
        60s));
    // This one has the right size but names channel 2. It is refused without a log entry, so the
    // count of size messages stays at 1.
    EXPECT_FALSE(Deliver("81 04 0E 00 81 50 02 00 00 00 00 00 00 00 00 00 01 00 00 00"));
    EXPECT_EQ(bed_.log->CountContaining("unexpected size"), 1u);
    EXPECT_TRUE(recorder_.Ids().empty());
    ZORV_SolenoidStatus status{};
    EXPECT_EQ(feature_->GetSolenoidStatus(&status, 0ms), ResultCode::DataNotLoaded);
}

// A null store is allowed. The update is still requested and its reply processed, but the feature
// has nowhere to keep it, so even a waiting read ends in DataNotLoaded, the 22 of the test's name.
// Before the bed is initialized the answer is NotInitialized instead.
TEST(SolenoidStatusWithoutStoreTest, UpdatesAreTakenAndReadsGive22) {
    Testing::ScriptedModuleBed bed;
    auto feature = bed.module.Add(std::make_shared<SolenoidStatusDeviceFeature>(
        FirmwareVersion(), nullptr, std::make_shared<Protocol::Qel::StandardQelCommand>()));
    ZORV_SolenoidStatus status{};
    EXPECT_EQ(feature->GetSolenoidStatus(&status, 0ms), ResultCode::NotInitialized);
    bed.Initialize();
    bed.controller.Expect(SolenoidRequest).Reply(Update(0));
    EXPECT_EQ(feature->GetSolenoidStatus(&status, 1000ms), ResultCode::DataNotLoaded);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
}

// The status-request feature polls the device through the status feature.
TEST_F(SolenoidStatusTest, AutomaticPollingRequestsAnUpdateEveryPeriod) {
    StatusRequestDeviceFeature request({feature_.get()});
    StatusModeDeviceFeature mode;
    mode.Initialize(nullptr, &request, bed_.log);
    bed_.controller.Allow(SolenoidRequest).Reply(Update(ZORV_SolenoidStatusBit_Connected));
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(mode.SetStatusMode(ZORV_OperatingMode_AutomaticStatusPolling), ResultCode::Success);
    ASSERT_TRUE(bed_.controller.WaitForRequests(3, 60s));
    ASSERT_EQ(mode.SetStatusMode(ZORV_OperatingMode_ManualStatusPolling), ResultCode::Success);
    // Three requests, each one period after the previous one returned.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 3 * 200ms);
    for (const Testing::Bytes& sent : bed_.controller.Requests()) {
        EXPECT_EQ(Testing::ToHex(sent), SolenoidRequest);
    }
    EXPECT_TRUE(Item(ZORV_StatusItemId_Connected));
}

// ---- Status bits ----

TEST(SolenoidStatusBitsTest, AFirstReplyAnnouncesEvenZeroAndAnEqualOneNothing) {
    Testing::ScriptedModuleBed bed;
    auto feature = bed.module.Add(std::make_shared<SolenoidStatusBitsDeviceFeature>(
        FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()));
    Testing::NotificationRecorder recorder;
    feature->RegisterNotificationConsumer(&recorder);
    bed.Initialize();

    // Starts at 1 so that the 0 read below must have been written by the getter.
    ZORV_SolenoidStatusBit bits = 1;
    EXPECT_EQ(feature->GetSolenoidStatusBits(&bits, 0ms), ResultCode::DataNotLoaded);
    bed.controller.Expect("29 04 01 00 50 01").Reply("2A 04 06 00 81 50 01 00 00 00 00 00");
    ASSERT_EQ(feature->GetSolenoidStatusBits(&bits, 1000ms), ResultCode::Success);
    EXPECT_EQ(bits, 0u);
    EXPECT_EQ(recorder.Count(ZORV_NotificationId_UniversalStatusBitsChanged), 1u);

    EXPECT_TRUE(feature->ProcessQelMessage(0x042A, Testing::Hex("2A 04 06 00 81 50 01 00 00 00 00 00")));
    // The last four bytes, 00 10 00 80, are 0x80001000 with the low byte first, which is Interlock
    // and Enabled together. Of the three replies, the first and this one are announced; the equal
    // one between them is not.
    EXPECT_TRUE(feature->ProcessQelMessage(0x042A, Testing::Hex("2A 04 06 00 81 50 01 00 00 10 00 80")));
    EXPECT_EQ(recorder.Count(ZORV_NotificationId_UniversalStatusBitsChanged), 2u);
    ASSERT_EQ(feature->GetSolenoidStatusBits(&bits, 0ms), ResultCode::Success);
    EXPECT_EQ(bits, ZORV_SolenoidStatusBit_Interlock | ZORV_SolenoidStatusBit_Enabled);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
    // The recorder is declared after the bed and the feature and is therefore destroyed before
    // them, so it has to be unregistered while it still exists.
    feature->UnregisterNotificationConsumer(&recorder);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
