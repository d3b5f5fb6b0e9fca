// The beam-tracking controller's features on one module at 0x50, channel 0:
// mode, status with its store and items, circle parameters feeding the
// tracking unit converter, home position, lookup table, track threshold,
// and the senders that write one message and keep nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/converters/unitprovider.h"
#include "devices/features/drive/orbisenseunitconverterdevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/framework/statusitemstore.h"
#include "devices/features/tracking/orbisensecirclediameterdevicefeature.h"
#include "devices/features/tracking/orbisensecirclediameterlookuptabledevicefeature.h"
#include "devices/features/tracking/orbisensecirclehomepositionparamsdevicefeature.h"
#include "devices/features/tracking/orbisensecircleparamsdevicefeature.h"
#include "devices/features/tracking/orbisensecircletohomepositiondevicefeature.h"
#include "devices/features/tracking/orbisenseeepromparamsdevicefeature.h"
#include "devices/features/tracking/orbisensemodedevicefeature.h"
#include "devices/features/tracking/orbisensestatusbitsparamsdevicefeature.h"
#include "devices/features/tracking/orbisensestatusdevicefeature.h"
#include "devices/features/tracking/orbisensetrackthresholddevicefeature.h"
#include "devices/products/nesbiaorbisensestatusstore.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/namednotificationrecorder.h"
#include "support/parameterfeaturesuite.h"
#include "support/scriptedmodulebed.h"
#include "support/statusitemschangedrecorder.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {
namespace {

using namespace std::chrono_literals;
using namespace Testing::ParameterSuite;
using Testing::Hex;
using Testing::ToHex;
using ObIds = std::vector<ZORV_StatusItemId>;

// An upper bound, not a delay: a wait returns as soon as its condition holds, so only a failing
// test spends the full time.
constexpr auto ObPatience = 60s;

// Remembers every frequency it is told, from whichever thread stores.
class ObFrequencyRecorder : public IUpdateOrbisenseUnitConverterFrequency {
public:
    // The lock is released before the notification, so a woken waiter does not run straight into a
    // mutex that is still held.
    ResultCode UpdateFrequency(std::uint16_t frequency) override {
        {
            const std::lock_guard lock(mutex_);
            frequencies_.push_back(frequency);
        }
        told_.notify_all();
        return ResultCode::Success;
    }
    std::vector<std::uint16_t> Frequencies() const {
        const std::lock_guard lock(mutex_);
        return frequencies_;
    }
    // The frequencies once `count` have been told (or as they are when the
    // patience runs out).
    std::vector<std::uint16_t> FrequenciesAfter(std::size_t count) const {
        std::unique_lock lock(mutex_);
        // The predicate is checked before sleeping and after each wake-up, so values told before
        // the call count as well and spurious wake-ups do no harm.
        told_.wait_for(lock, ObPatience, [&] { return frequencies_.size() >= count; });
        return frequencies_;
    }

private:
    // Mutable, like the condition variable below, because the const readers have to lock and wait.
    mutable std::mutex mutex_;
    mutable std::condition_variable told_;
    std::vector<std::uint16_t> frequencies_;
};

// A feature keeps reporting to the converter it was constructed with, so the one used by the
// parameter suite is a function-local static that lives until the program ends instead of a local
// of the maker.
ObFrequencyRecorder& ObSuiteConverter() {
    static ObFrequencyRecorder converter;
    return converter;
}

std::vector<FeatureCase> TrackingCases() {
    // The three hexadecimal ids are the messages to set, request and report a record, followed by
    // its size in bytes and its notification number. For the circle, 0x0618 writes, 0x0619 asks,
    // 0x0620 replies, the record has 12 bytes and the event is "#99". The status bits have 0 in
    // the first place, as they have no set message. In the circle's settings the two numbers after
    // the key are byte offset and width, so the frequency sits at offset 4, behind mode and user
    // diameter.
    std::vector<FeatureCase> cases{
        {"OrbisenseCircleParams",
         MakerFrom<OrbisenseCircleParamsDeviceFeature>([](auto command) {
             // The false leaves out the absolute-power option, which is why three settings are
             // listed and diameter mode 2 is missing from the discrete values.
             return std::make_shared<OrbisenseCircleParamsDeviceFeature>(FirmwareVersion(), ObSuiteConverter(), false,
                                                                         std::move(command));
         }),
         0x0618,
         0x0619,
         0x0620,
         12,
         99,
         "HCMSG_PZ_GET_OBCIRCPARAMS",
         {{"circle.diameterMode", 0, 2, false, {}, {}, false, "Circle|Diameter Mode", 0, 0, {{1, "User"}, {3, "LUT"}}},
          {"circle.frequency", 4, 2, false, 80, 400, false, "Circle|Frequency", 16, 16, {}},
          {"circle.userDiameter", 2, 2, false, 0, 32767, false, "Circle|User Diameter", 19, 22, {}}},
         {"circle.diameterMode", "circle.frequency", "circle.userDiameter"},
         0,
         ResultCode::DataNotLoaded,
         false},
        {"OrbisenseCircleHomePosition", Maker<OrbisenseCircleHomePositionParamsDeviceFeature>(), 0x0609, 0x0610,
         0x0611, 4, 103, "HCMSG_PZ_GET_OBCIRCHOMEPOS", {}, {}, 0, ResultCode::DataNotLoaded, false},
        {"OrbisenseCircleDiameterLookupTable", Maker<OrbisenseCircleDiameterLookupTableDeviceFeature>(), 0x0621,
         0x0622, 0x0623, 32, 109, "HCMSG_PZ_GET_OBCIRCDIALUT", {}, {}, 0, ResultCode::DataNotLoaded, false},
        {"OrbisenseStatusBits", Maker<OrbisenseStatusBitsParamsDeviceFeature>(), 0, 0x063E, 0x063F, 10, 110,
         "HCMSG_PZ_GET_OBSTATUSBITS", {}, {}, 0, ResultCode::DataNotLoaded, false},
    };
    // Key 3, the absolute-power adjustment, is written without its setting.
    cases[0].unknownKeyIndex = 4;
    return cases;
}

// Runs the shared parameter suite once for each record above, so the tests below need to cover
// just what is particular to a feature.
INSTANTIATE_TEST_SUITE_P(Tracking, ParameterFeaturesTest, ::testing::ValuesIn(TrackingCases()), CaseName);

// Every feature of the tracking controller on one module at 0x50 with
// channel 0, the status store over a real status item store.
class TrackingBedTest : public ::testing::Test {
protected:
    // The member initialisers have already added the features to the module, so Initialize binds
    // them together, and the recorders are attached before any message can arrive.
    TrackingBedTest() {
        for (INotificationProvider* provider : Providers()) {
            provider->RegisterNotificationConsumer(&notifications_);
        }
        items_->RegisterNotificationConsumer(&itemChanges_);
        bed_.Initialize();
        // Only the circle and the threshold are reached through the settings feature; the other
        // records are read and written through their own features.
        settings_.RegisterSettingsProviders({circle_.get(), threshold_.get()});
    }
    ~TrackingBedTest() override {
        items_->UnregisterNotificationConsumer(&itemChanges_);
        for (INotificationProvider* provider : Providers()) {
            provider->UnregisterNotificationConsumer(&notifications_);
        }
    }

    // Registration and unregistration both walk this list, which keeps them paired. Status changes
    // are announced by the store and not by the status feature, so the store is the entry here.
    std::vector<INotificationProvider*> Providers() {
        return {mode_.get(), &store_, circle_.get(), home_.get(), table_.get(), threshold_.get()};
    }
    // Builds a feature in the constructor order they share: firmware version first, its own
    // arguments next, and a command object of its own last.
    template <typename F, typename... Args>
    std::shared_ptr<F> Add(Args&&... args) {
        return bed_.module.Add(std::make_shared<F>(FirmwareVersion(), std::forward<Args>(args)...,
                                                   std::make_shared<Protocol::Qel::StandardQelCommand>()));
    }
    // For features that take nothing but the firmware version. They get no command object, because
    // they do not wait for a reply.
    template <typename F>
    std::shared_ptr<F> AddSender() {
        return bed_.module.Add(std::make_shared<F>(FirmwareVersion()));
    }
    // Joins the requests in the order they were written, as in "03 06 04 00 50 01 | 04 06 00 00 50
    // 01", so that one comparison covers content, order and number.
    std::string Written() {
        std::string written;
        for (const Testing::Bytes& request : bed_.controller.Requests()) {
            written += (written.empty() ? "" : " | ") + ToHex(request);
        }
        return written;
    }
    // A zero timeout reads what is already cached. If the read fails, the test records it and a
    // zeroed value is returned.
    ZORV_Value SettingValue(ISettingsProvider& provider, const std::string& name) {
        ZORV_Setting setting{};
        EXPECT_EQ(provider.GetSetting(name, setting, 0ms), ResultCode::Success) << name;
        return setting.value;
    }
    // Reports the open expectations once, here, and also returns the result to the caller.
    bool Met() {
        const bool met = bed_.controller.AllExpectationsMet();
        EXPECT_TRUE(met) << bed_.controller.Describe();
        return met;
    }

    // Has to stay ahead of the features, since their initialisers below add them to this bed's
    // module. The same holds for the item store, the status store and the converter, which are
    // passed to constructors further down.
    Testing::ScriptedModuleBed bed_{0x50, std::byte{0x00}};
    std::shared_ptr<StatusItemStore> items_ = std::make_shared<StatusItemStore>();
    Products::NesbiAOrbisenseStatusStore store_{items_};
    ObFrequencyRecorder converter_;
    Testing::NamedNotificationRecorder notifications_;
    Testing::StatusItemsChangedRecorder itemChanges_;
    SettingsDeviceFeature settings_;
    std::shared_ptr<OrbisenseModeDeviceFeature> mode_ = Add<OrbisenseModeDeviceFeature>();
    // The cast gives the forwarding template the interface type to work with. The feature gets a
    // plain pointer and does not own the store.
    std::shared_ptr<OrbisenseStatusDeviceFeature> status_ =
        Add<OrbisenseStatusDeviceFeature>(static_cast<IOrbisenseStatusStore*>(&store_));
    std::shared_ptr<OrbisenseStatusBitsParamsDeviceFeature> bits_ = Add<OrbisenseStatusBitsParamsDeviceFeature>();
    std::shared_ptr<OrbisenseCircleParamsDeviceFeature> circle_ =
        Add<OrbisenseCircleParamsDeviceFeature>(static_cast<IUpdateOrbisenseUnitConverterFrequency&>(converter_),
                                                false);
    std::shared_ptr<OrbisenseCircleHomePositionParamsDeviceFeature> home_ =
        Add<OrbisenseCircleHomePositionParamsDeviceFeature>();
    std::shared_ptr<OrbisenseCircleDiameterLookupTableDeviceFeature> table_ =
        Add<OrbisenseCircleDiameterLookupTableDeviceFeature>();
    std::shared_ptr<OrbisenseTrackThresholdDeviceFeature> threshold_ = Add<OrbisenseTrackThresholdDeviceFeature>();
    std::shared_ptr<OrbisenseCircleDiameterDeviceFeature> diameter_ = AddSender<OrbisenseCircleDiameterDeviceFeature>();
    std::shared_ptr<OrbisenseCircleToHomePositionDeviceFeature> toHome_ =
        AddSender<OrbisenseCircleToHomePositionDeviceFeature>();
    std::shared_ptr<OrbisenseEEPROMParamsDeviceFeature> eeprom_ = AddSender<OrbisenseEEPROMParamsDeviceFeature>();
};

// ---- Mode ----

TEST_F(TrackingBedTest, AModeSetIsCachedAsTheReportedPairWithoutAReply) {
    ZORV_PZ_OrbisenseMode mode{};
    // With a record to fill and no wait, the getter answers from the cache and sends nothing; the
    // list of written messages at the end of the test starts with the first set.
    EXPECT_EQ(mode_->GetOrbisenseMode(&mode, 0ms), ResultCode::DataNotLoaded);
    EXPECT_EQ(mode_->SetOrbisenseMode(ZORV_PZ_SetOrbisenseModeType_HorizontalTrackMode), ResultCode::Success);
    ASSERT_EQ(mode_->GetOrbisenseMode(&mode, 0ms), ResultCode::Success);
    // The value sent and the pair reported use different numbering: the horizontal track mode goes
    // out as 4 and is cached as state 3 with mode 2.
    EXPECT_EQ(+mode.state, 3);
    EXPECT_EQ(+mode.mode, 2);
    // Setting the same mode again is still sent, but the cached pair does not change, so there is
    // one "#97" for the two calls.
    EXPECT_EQ(mode_->SetOrbisenseMode(ZORV_PZ_SetOrbisenseModeType_HorizontalTrackMode), ResultCode::Success);
    EXPECT_EQ(notifications_.TakeEvents(), std::vector<std::string>{"#97"});

    // A reply fills the cache from both parameter bytes.
    bed_.controller.Push("05 06 03 03 01 50");
    // The count of 2 includes the announcement already taken above, because taking events does not
    // reset the recorder's tally.
    ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_OrbisenseModeChanged, ObPatience, 2));
    ASSERT_EQ(mode_->GetOrbisenseMode(&mode, 0ms), ResultCode::Success);
    EXPECT_EQ(+mode.mode, 3);

    // A mode without a reported pair is sent as it is and changes nothing.
    EXPECT_EQ(mode_->SetOrbisenseMode(9), ResultCode::Success);
    // The 9 went out in the parameter byte, but the cache still holds the 3 and 3 from the reply.
    ASSERT_EQ(mode_->GetOrbisenseMode(&mode, 0ms), ResultCode::Success);
    EXPECT_EQ(+mode.state, 3);
    EXPECT_EQ(+mode.mode, 3);

    // A null record only asks, and with no wait returns at once.
    bed_.controller.Expect("04 06 00 00 50 01");
    EXPECT_EQ(mode_->GetOrbisenseMode(nullptr, 0ms), ResultCode::Success);
    // The request is written independently of the caller, who returned at once, so the test waits
    // for the fourth message before comparing the whole list.
    ASSERT_TRUE(bed_.controller.WaitForRequests(4, ObPatience));
    EXPECT_EQ(Written(), "03 06 04 00 50 01 | 03 06 04 00 50 01 | 03 06 09 00 50 01 | 04 06 00 00 50 01");
    EXPECT_EQ(notifications_.Events(), std::vector<std::string>{"#97"});
}

// These features are built on their own and never added to a module. The output pointers are
// valid, so the result can only come from the missing binding, and it is the same whether the call
// sends or just reads.
TEST(OrbisenseUnboundTest, BeforeTheDeviceBindsTheCommandTheReadersAndTheModeGive19) {
    const auto command = [] { return std::make_shared<Protocol::Qel::StandardQelCommand>(); };
    OrbisenseModeDeviceFeature mode(FirmwareVersion(), command());
    OrbisenseStatusStore store(nullptr, {});
    OrbisenseStatusDeviceFeature status(FirmwareVersion(), &store, command());
    OrbisenseStatusBitsParamsDeviceFeature bits(FirmwareVersion(), command());
    ZORV_PZ_OrbisenseMode reported{};
    ZORV_PZ_OrbisenseStatus record{};
    ZORV_PZ_OrbisenseStatusBitsParams bitsRecord{};
    EXPECT_EQ(mode.SetOrbisenseMode(ZORV_PZ_SetOrbisenseModeType_PiezoMode), ResultCode::NotInitialized);
    EXPECT_EQ(mode.GetOrbisenseMode(&reported, 0ms), ResultCode::NotInitialized);
    EXPECT_EQ(status.GetOrbisenseStatus(&record, 0ms), ResultCode::NotInitialized);
    EXPECT_EQ(status.RequestStatus(0ms), ResultCode::NotInitialized);
    EXPECT_EQ(bits.GetOrbisenseStatusBitsParams(&bitsRecord, 0ms), ResultCode::NotInitialized);
}

// ---- Size complaints ----

// `header` followed by `count` zero bytes.
std::string ObZeros(std::string header, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        header += " 00";
    }
    return header;
}

// Wraps the raw record in its header: id 0x0665 low byte first, then the length 0x1A, which is 26.
// Six header bytes and 26 data bytes make the 32 that the feature expects. The struct is copied as
// it lies in memory, so its size and layout have to equal those of the message.
std::string ObStatusPacket(const ZORV_PZ_OrbisenseStatus& status) {
    Testing::Bytes packet = Hex("65 06 1A 00 81 50");
    const auto* bytes = reinterpret_cast<const std::byte*>(&status);
    packet.insert(packet.end(), bytes, bytes + sizeof(status));
    return ToHex(packet);
}

// In the packets with a data part, the length field agrees with the data that follows, so the
// difference from the expected size is the only thing wrong. For example, 0x19 announces 25 bytes,
// and 6 + 25 gives the 31 in the log text.
TEST_F(TrackingBedTest, RepliesOfTheWrongSizeAreLoggedWithTheirOwnNamesAndIgnored) {
    struct ObSizeComplaint {
        std::string packet;
        std::string text;
    };
    const ObSizeComplaint complaints[] = {
        {"05 06 01 00 81 50 03", "HCMSG_PZ_GET_OBMODE packet with unexpected size (7 bytes, expected 6)"},
        {ObZeros("65 06 19 00 81 50", 25),
         "HCMSG_PZ_GET_OBSTATUSUPDATE packet with unexpected size (31 bytes, expected 32)"},
        {ObZeros("65 06 1B 00 81 50", 27),
         "HCMSG_PZ_GET_OBSTATUSUPDATE packet with unexpected size (33 bytes, expected 32)"},
        {"08 06 03 00 81 50 00 00 80",
         "HCMSG_PZ_GET_OBTRACKTHRESHOLD packet with unexpected size (9 bytes, expected 10)"},
        {"08 06 05 00 81 50 00 00 80 3F 00",
         "HCMSG_PZ_GET_OBTRACKTHRESHOLD packet with unexpected size (11 bytes, expected 10)"},
    };
    for (const ObSizeComplaint& complaint : complaints) {
        bed_.controller.Push(complaint.packet);
        // Waiting for the log line also shows that the packet has been handled, so the checks
        // after the loop do not run ahead of the receiving thread.
        EXPECT_TRUE(bed_.log->WaitFor("Received " + complaint.text + ". The packet was ignored.", ObPatience))
            << complaint.text;
    }
    ZORV_PZ_OrbisenseMode mode{};
    // DataNotLoaded shows that the wrong-sized packets left nothing in the cache, not even a part
    // of a record.
    EXPECT_EQ(mode_->GetOrbisenseMode(&mode, 0ms), ResultCode::DataNotLoaded);
    ZORV_PZ_OrbisenseStatus status{};
    EXPECT_EQ(status_->GetOrbisenseStatus(&status, 0ms), ResultCode::DataNotLoaded);
    EXPECT_TRUE(notifications_.Events().empty());
    EXPECT_TRUE(bed_.controller.Requests().empty());  // nothing acknowledged
}

// ---- Status ----

TEST_F(TrackingBedTest, EachStatusRecordIsAcknowledgedAndChangesOnlyTheItemsOfWhatChanged) {
    struct ObStatusRow {
        const char* name;
        void (*change)(ZORV_PZ_OrbisenseStatus&);
        ObIds items;
        bool announced;
    };
    // A row changes one field of an all-zero record. Repeating the record announces nothing, while
    // bit 0x100 changes the record without touching an item and so is announced without an item
    // change. The value 0x00050000 sets bits 16 and 18, two items of channel A that must arrive
    // together.
    const ObStatusRow rows[] = {
        {"the same record", [](ZORV_PZ_OrbisenseStatus&) {}, {}, false},
        {"under read", [](ZORV_PZ_OrbisenseStatus& s) { s.statusBits = ZORV_PZ_OrbisenseStatusBit_UnderRead; },
         {ZORV_StatusItemId_UnderRead}, true},
        {"a bit without an item", [](ZORV_PZ_OrbisenseStatus& s) { s.statusBits = 0x100; }, {}, true},
        {"gain", [](ZORV_PZ_OrbisenseStatus& s) { s.gain = -1; }, {ZORV_StatusItemId_Gain}, true},
        {"absolute reading", [](ZORV_PZ_OrbisenseStatus& s) { s.absoluteReading = 1.5f; },
         {ZORV_StatusItemId_AbsoluteReading}, true},
        {"circle position", [](ZORV_PZ_OrbisenseStatus& s) { s.circlePositionA = 0x8000; },
         {ZORV_StatusItemId_CirclePositionA}, true},
        {"two bits of a channel", [](ZORV_PZ_OrbisenseStatus& s) { s.statusBits = 0x00050000; },
         {ZORV_StatusItemId_ChannelAConnected, ZORV_StatusItemId_ChannelAEnabled}, true},
    };
    for (const ObStatusRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh store per row: the first record of each is all zero.
        auto items = std::make_shared<StatusItemStore>();
        // The recorders are declared before the store that reports to them, and they are local to
        // the row, so no event from an earlier row is counted.
        Testing::StatusItemsChangedRecorder changes;
        Testing::NamedNotificationRecorder announced;
        items->RegisterNotificationConsumer(&changes);
        Products::NesbiAOrbisenseStatusStore store(items);
        store.RegisterNotificationConsumer(&announced);
        Testing::ScriptedModuleBed rowBed(0x50, std::byte{0x00});
        auto feature = rowBed.module.Add(std::make_shared<OrbisenseStatusDeviceFeature>(
            FirmwareVersion(), &store, std::make_shared<Protocol::Qel::StandardQelCommand>()));
        rowBed.Initialize();
        // The same acknowledgement is written for both records of a row, and this one permission
        // covers both.
        rowBed.controller.Allow("66 06 00 00 50 01");

        ZORV_PZ_OrbisenseStatus status{};
        rowBed.controller.Push(ObStatusPacket(status));
        // The acknowledgement serves as the signal that the record was processed. The checks that
        // follow do not wait again, so they depend on the items and the announcement being
        // finished before it is sent.
        ASSERT_TRUE(rowBed.controller.WaitForRequests(1, ObPatience));
        // An all-zero first record changes no item but is announced.
        EXPECT_TRUE(changes.ChangedIds().empty());
        EXPECT_EQ(announced.TakeEvents(), std::vector<std::string>{"#98"});

        // Changes the record already sent, so the second packet differs from the first in this
        // field alone.
        row.change(status);
        rowBed.controller.Push(ObStatusPacket(status));
        ASSERT_TRUE(rowBed.controller.WaitForRequests(2, ObPatience));
        EXPECT_EQ(ToHex(rowBed.controller.Requests()[1]), "66 06 00 00 50 01");
        if (row.items.empty()) {
            EXPECT_TRUE(changes.ChangedIds().empty());
        } else {
            // Items that change with one record are reported in one notification. For the row with
            // two bits, that single entry lists both ids.
            ASSERT_EQ(changes.ChangedIds().size(), 1u);
            EXPECT_EQ(changes.ChangedIds()[0], row.items);
        }
        EXPECT_EQ(announced.Events(), row.announced ? std::vector<std::string>{"#98"} : std::vector<std::string>{});
        ZORV_PZ_OrbisenseStatus stored{};
        ASSERT_EQ(feature->GetOrbisenseStatus(&stored, 0ms), ResultCode::Success);
        // Comparing bytes covers the whole record, including the fields that have no status item.
        EXPECT_EQ(std::memcmp(&stored, &status, sizeof(status)), 0);

        // Both recorders end with this loop pass, so they are detached before they are destroyed.
        store.UnregisterNotificationConsumer(&announced);
        items->UnregisterNotificationConsumer(&changes);
    }
}

// The gain is a signed field and must stay -1 when widened, whereas a circle position is unsigned,
// so 0xFFFF must become 65535 and not -1.
TEST_F(TrackingBedTest, StatusItemsTakeTheFieldsWithTheirSignAndTheReadingAsAFloat) {
    bed_.controller.Allow("66 06 00 00 50 01");
    ZORV_PZ_OrbisenseStatus status{};
    status.gain = -1;
    status.absoluteReading = 1.5f;
    status.circlePositionB = 0xFFFF;
    status.statusBits = ZORV_PZ_OrbisenseStatusBit_Tracking | ZORV_PZ_OrbisenseStatusBit_ChannelBControlMode;
    bed_.controller.Push(ObStatusPacket(status));
    ASSERT_TRUE(bed_.controller.WaitForRequests(1, ObPatience));

    // Returns the whole item, so that a caller can look at its value type as well as its value.
    const auto value = [&](ZORV_StatusItemId id) {
        ZORV_StatusItem item{};
        EXPECT_EQ(items_->GetStatusItem(id, item), ResultCode::Success) << id;
        return item;
    };
    EXPECT_EQ(+value(ZORV_StatusItemId_Gain).value.integerValue, -1);
    EXPECT_EQ(+value(ZORV_StatusItemId_CirclePositionB).value.integerValue, 0xFFFF);
    EXPECT_EQ(+value(ZORV_StatusItemId_AbsoluteReading).value.floatValue, 1.5f);
    EXPECT_EQ(+value(ZORV_StatusItemId_AbsoluteReading).valueType, ZORV_ValueType_Float);
    EXPECT_EQ(+value(ZORV_StatusItemId_Tracking).value.booleanValue, 1);
    EXPECT_EQ(+value(ZORV_StatusItemId_ChannelBControlMode).value.booleanValue, 1);
    // The bit for channel B is set and the one for channel A is not, so swapping the two channels
    // would show up here.
    EXPECT_EQ(+value(ZORV_StatusItemId_ChannelAControlMode).value.booleanValue, 0);
}

TEST_F(TrackingBedTest, AStatusRequestWaitsForAnAcceptedRecordOnly) {
    ZORV_PZ_OrbisenseStatus status{};
    EXPECT_EQ(status_->GetOrbisenseStatus(&status, 0ms), ResultCode::DataNotLoaded);
    EXPECT_TRUE(bed_.controller.Requests().empty());

    // A record of the wrong size does not end the wait.
    bed_.controller.Expect("64 06 00 00 50 01").Reply(ObZeros("65 06 19 00 81 50", 25));
    // The reply arrives but is dropped for its size, so the request runs into its 200 ms limit. No
    // acknowledgement is expected for it either.
    EXPECT_EQ(status_->RequestStatus(200ms), ResultCode::Timeout);

    ZORV_PZ_OrbisenseStatus reported{};
    reported.range = 4;
    bed_.controller.Expect("64 06 00 00 50 01").Reply(ObStatusPacket(reported));
    // An accepted record is acknowledged, so this exchange has two outgoing messages, the request
    // and then the acknowledgement.
    bed_.controller.Expect("66 06 00 00 50 01");
    EXPECT_EQ(status_->RequestStatus(1000ms), ResultCode::Success);
    // RequestStatus waits for the record and not for the acknowledgement, so the test waits for
    // the latter separately.
    ASSERT_TRUE(bed_.controller.WaitForExpectations(ObPatience));
    EXPECT_EQ(status_->GetOrbisenseStatus(&status, 0ms), ResultCode::Success);
    EXPECT_EQ(status.range, 4);

    bed_.controller.Expect("64 06 00 00 50 01");
    // A null record turns the getter into a bare request: it sends the message and, with no wait,
    // returns without needing an answer.
    EXPECT_EQ(status_->GetOrbisenseStatus(nullptr, 0ms), ResultCode::Success);
    ASSERT_TRUE(bed_.controller.WaitForExpectations(ObPatience));
    EXPECT_TRUE(Met());
}

TEST(OrbisenseStatusWithoutStoreTest, ARecordIsRefusedSilentlyAndUnacknowledged) {
    Testing::ScriptedModuleBed bed(0x50, std::byte{0x00});
    auto feature = bed.module.Add(std::make_shared<OrbisenseStatusDeviceFeature>(
        FirmwareVersion(), nullptr, std::make_shared<Protocol::Qel::StandardQelCommand>()));
    bed.Initialize();
    // Feeds the record straight into the feature, so the return value can be checked. It has the
    // right size, which means that the refusal comes from the missing store and not from the size
    // check.
    EXPECT_FALSE(feature->ProcessQelMessage(0x0665, Hex(ObStatusPacket(ZORV_PZ_OrbisenseStatus{}))));
    ZORV_PZ_OrbisenseStatus status{};
    bed.controller.Expect("64 06 00 00 50 01");
    // With a wait, the feature sends its request first and reports the timeout; with no wait it
    // goes directly to the missing store and gives InternalError. That is why one request is
    // counted below.
    EXPECT_EQ(feature->GetOrbisenseStatus(&status, 100ms), ResultCode::Timeout);
    EXPECT_EQ(feature->GetOrbisenseStatus(&status, 0ms), ResultCode::InternalError);
    EXPECT_EQ(bed.controller.Requests().size(), 1u);  // the request, no acknowledgement
    EXPECT_EQ(bed.log->CountContaining("unexpected size"), 0u);
}

TEST(OrbisenseStatusStoreTest, TheProductsItemsAreCreatedInItsOrderAndUnknownIdsAreSkipped) {
    // The order belongs to the product and is not numerical: 55 stands between 80 and 81. The list
    // has 23 ids.
    const ObIds nesbiA{71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 55, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92};
    const auto created = [](auto& store) {
        std::uint16_t count = 0;
        EXPECT_EQ(store.GetStatusItemCount(count), ResultCode::Success);
        // One element more than needed, so that records[0] exists even for a store without items.
        std::vector<ZORV_StatusItem> records(count + 1U);
        std::uint16_t returned = 0;
        EXPECT_EQ(store.GetStatusItems(0, count, records[0], returned), ResultCode::Success);
        ObIds ids;
        for (std::uint16_t i = 0; i < returned; ++i) {
            ids.push_back(+records[i].id);
        }
        return ids;
    };
    Products::NesbiAOrbisenseStatusStore product(std::make_shared<StatusItemStore>());
    EXPECT_EQ(created(product), nesbiA);

    // The output voltage is not an item of this store, so it is left out and the order of the
    // remaining two is kept.
    OrbisenseStatusStore withStranger(std::make_shared<StatusItemStore>(),
                                      {ZORV_StatusItemId_Range, ZORV_StatusItemId_OutputVoltage,
                                       ZORV_StatusItemId_Gain});
    // The parentheses keep the comma inside the braces from being read by the macro as another
    // argument.
    EXPECT_EQ(created(withStranger), (ObIds{ZORV_StatusItemId_Range, ZORV_StatusItemId_Gain}));

    OrbisenseStatusStore withoutItems(nullptr, nesbiA);
    std::uint16_t count = 0;
    // Without an item store the object can still be constructed; the error appears when the items
    // are asked for. A null output is reported as an invalid argument in its own right.
    EXPECT_EQ(withoutItems.GetStatusItemCount(count), ResultCode::InternalError);
    EXPECT_EQ(withoutItems.GetOrbisenseStatus(nullptr), ResultCode::InvalidArgument);
}

// ---- Circle ----

Testing::Bytes ObCircle(std::uint16_t diameterMode, std::uint16_t userDiameter, std::uint16_t frequency,
                        std::uint16_t minimum = 0, std::uint16_t adjustType = 1) {
    // The field order is that of the message: mode at offset 0, user diameter at 2, frequency at
    // 4. Six 16-bit fields give the 12 bytes announced by the 0x0C in the header. The fifth is
    // always zero here.
    const ZORV_PZ_OrbisenseCircleParams params{diameterMode, userDiameter, frequency, minimum, 0, adjustType};
    const auto* bytes = reinterpret_cast<const std::byte*>(&params);
    return Testing::Bytes(bytes, bytes + sizeof(params));
}

// Puts the header of message 0x0620 before the record, so the reply for a circle is 18 bytes long.
std::string ObCircleReply(const Testing::Bytes& record) {
    Testing::Bytes packet = Hex("20 06 0C 00 81 50");
    packet.insert(packet.end(), record.begin(), record.end());
    return ToHex(packet);
}

TEST_F(TrackingBedTest, TheConverterFollowsTheCircleFrequencyOnlyWhenItChanges) {
    bed_.controller.Expect("19 06 00 00 50 01").Reply(ObCircleReply(ObCircle(1, 500, 100)));
    ASSERT_EQ(circle_->LoadParams(1000ms), ResultCode::Success);
    // The first load announces the record and then each of its three settings, because all of them
    // are new.
    EXPECT_EQ(notifications_.TakeEvents(), (std::vector<std::string>{"#99", "circle.diameterMode", "circle.frequency",
                                                                     "circle.userDiameter"}));
    EXPECT_EQ(converter_.Frequencies(), std::vector<std::uint16_t>{100});

    bed_.controller.Push(ObCircleReply(ObCircle(1, 500, 200)));
    // The pushed reply is handled on another thread, so the test waits until a second frequency
    // has been told. The event check that follows does not wait, and so depends on the converter
    // being told after the notifications.
    EXPECT_EQ(converter_.FrequenciesAfter(2), (std::vector<std::uint16_t>{100, 200}));
    EXPECT_EQ(notifications_.TakeEvents(), (std::vector<std::string>{"#99", "circle.frequency"}));
    EXPECT_EQ(+SettingValue(*circle_, "circle.frequency").integerValue, 200);

    // Only the minimum changes, to 7. The record is announced, but no setting shows that field and
    // the frequency is still 200, so neither a setting event nor a converter update may follow.
    bed_.controller.Push(ObCircleReply(ObCircle(1, 500, 200, 7)));
    // The third announcement in this test; the two taken earlier still count.
    ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_OrbisenseCircleParamsChanged, ObPatience, 3));
    EXPECT_EQ(notifications_.TakeEvents(), std::vector<std::string>{"#99"});
    EXPECT_EQ(converter_.Frequencies(), (std::vector<std::uint16_t>{100, 200}));

    // An application's record is sent unchecked and reaches the converter
    // without a reply.
    ZORV_PZ_OrbisenseCircleParams params{};
    // A frequency of 20 lies below the setting's lower limit of 80. The limits apply to the
    // setting, not to a whole record passed in by the application.
    std::memcpy(&params, ObCircle(3, 500, 20).data(), sizeof(params));
    bed_.controller.Expect("18 06 0C 00 D0 01 " + ToHex(ObCircle(3, 500, 20)));
    EXPECT_EQ(circle_->SetOrbisenseCircleParams(params), ResultCode::Success);
    EXPECT_EQ(converter_.Frequencies(), (std::vector<std::uint16_t>{100, 200, 20}));

    // The adjustment has no setting on this product, yet its key is written.
    bed_.controller.Expect("18 06 0C 00 D0 01 " + ToHex(ObCircle(3, 500, 20, 0, 4)));
    // Replaces one field of the cached record and sends all of it: the expected bytes are those of
    // the previous record with the last field changed from 1 to 4.
    EXPECT_EQ(circle_->UpdateParams(OrbisenseCircleParamsSettingsKeys::AdjustType, Testing::Integer(4), std::nullopt),
              ResultCode::Success);
    EXPECT_EQ(notifications_.TakeEvents().back(), "#99");
    ASSERT_TRUE(bed_.controller.WaitForExpectations(ObPatience));
    EXPECT_TRUE(Met());
}

TEST(OrbisenseCircleOptionTest, OnlyTheAbsolutePowerOptionAddsTheAdjustmentAndItsDiameterMode) {
    // Builds the feature both ways, so a setting or mode that slips into the wrong variant is
    // noticed.
    for (const bool absolutePower : {false, true}) {
        SCOPED_TRACE(absolutePower);
        ObFrequencyRecorder converter;
        OrbisenseCircleParamsDeviceFeature feature(FirmwareVersion(), converter, absolutePower,
                                                   std::make_shared<Protocol::Qel::StandardQelCommand>());
        std::vector<std::shared_ptr<ISettingStore>> stores;
        feature.GetSettingStores(stores);
        std::vector<std::string> names;
        DiscreteValues modes;
        for (const auto& store : stores) {
            names.push_back(store->GetName());
            if (store->GetName() == "circle.diameterMode") {
                // Only the diameter mode has its discrete values read, as that is the setting
                // whose choices depend on the option.
                store->GetDiscreteValues(modes);
            }
        }
        EXPECT_EQ(names.size(), absolutePower ? 4u : 3u);
        EXPECT_EQ(std::find(names.begin(), names.end(), "circle.mode") != names.end(), absolutePower);
        if (absolutePower) {
            EXPECT_EQ(modes, (DiscreteValues{{1, "User"}, {2, "AbsolutePower"}, {3, "LUT"}}));
        } else {
            EXPECT_EQ(modes, (DiscreteValues{{1, "User"}, {3, "LUT"}}));
            // The setting does not exist in this variant, and this is found out before the missing
            // binding matters: the feature is on no module, yet the result is not NotInitialized.
            EXPECT_EQ(feature.SetSetting("circle.mode", Testing::Integer(1), std::nullopt),
                      ResultCode::InvalidArgument);
        }
    }
}

// The real tracking converter: its phase scale is the circle frequency.
TEST(OrbisenseCircleConverterTest, ThePhaseConversionFollowsTheReportedFrequency) {
    auto units = std::make_shared<Converters::UnitProvider>();
    OrbisenseUnitConverterDeviceFeature converter(units);
    Testing::ScriptedModuleBed bed(0x50, std::byte{0x00});
    auto circle = bed.module.Add(std::make_shared<OrbisenseCircleParamsDeviceFeature>(
        FirmwareVersion(), static_cast<IUpdateOrbisenseUnitConverterFrequency&>(converter), false,
        std::make_shared<Protocol::Qel::StandardQelCommand>()));
    bed.Initialize();
    const auto degrees = [&](std::int64_t counts) {
        // Starts at a value that no conversion here should produce, so an output that was never
        // written cannot pass for a result.
        double value = -1;
        Converters::ConverterUnit unit{};
        EXPECT_EQ(converter.ConvertToPhysicalUnits(Converters::ConversionMeasure::Phase, counts, value, unit),
                  ResultCode::Success);
        return value;
    };
    // One full circle is as many counts as the frequency, so 180 counts are 180 * 360 / 360 = 180
    // degrees at 360 and 180 * 360 / 720 = 90 degrees at 720. The second pass also shows that the
    // scale is replaced when a new frequency is reported.
    for (const auto& [frequency, expected] : {std::pair<std::uint16_t, double>{360, 180.0}, {720, 90.0}}) {
        bed.controller.Expect("19 06 00 00 50 01").Reply(ObCircleReply(ObCircle(1, 0, frequency)));
        ASSERT_EQ(circle->LoadParams(1000ms), ResultCode::Success);
        EXPECT_DOUBLE_EQ(degrees(180), expected) << frequency;
    }
}

// ---- Lookup table ----

TEST_F(TrackingBedTest, TheLookupTableIsSentWholeAndReadBackByteForByte) {
    ZORV_PZ_OrbisenseCircleDiameterLookupTable table{};
    for (std::uint16_t i = 0; i < 16; ++i) {
        // Gives the entries distinct values from 0x0010 to 0x0F10, so a shifted or swapped entry,
        // or a swapped byte pair, changes the message.
        table.entries[i] = static_cast<std::uint16_t>(0x0100 * i + 0x10);
    }
    const auto* bytes = reinterpret_cast<const std::byte*>(&table);
    const std::string body = ToHex(Testing::Bytes(bytes, bytes + sizeof(table)));
    bed_.controller.Expect("21 06 20 00 D0 01 " + body);
    // Expected twice, because an unchanged table is still sent. The single "#109" at the end shows
    // that only the first call counted as a change.
    bed_.controller.Expect("21 06 20 00 D0 01 " + body);
    EXPECT_EQ(table_->SetOrbisenseCircleDiameterLookupTable(table), ResultCode::Success);
    EXPECT_EQ(table_->SetOrbisenseCircleDiameterLookupTable(table), ResultCode::Success);

    ZORV_PZ_OrbisenseCircleDiameterLookupTable read{};
    // No reply was scripted, so the table read back is the one cached when it was set.
    ASSERT_EQ(table_->GetOrbisenseCircleDiameterLookupTable(&read, 0ms), ResultCode::Success);
    EXPECT_EQ(std::memcmp(&read, &table, sizeof(table)), 0);
    ASSERT_TRUE(bed_.controller.WaitForExpectations(ObPatience));
    EXPECT_EQ(notifications_.Events(), std::vector<std::string>{"#109"});
}

// ---- Track threshold ----

TEST_F(TrackingBedTest, TheThresholdSettingKeepsItsFloatRangeWhileTheRecordIsSentUnchecked) {
    // Loads a zero threshold, which the setting itself would refuse: its range is applied to
    // values set through it and not to what the controller reports.
    bed_.controller.Expect("07 06 00 00 50 01").Reply("08 06 04 00 81 50 00 00 00 00");
    ASSERT_EQ(threshold_->LoadParams(1000ms), ResultCode::Success);
    EXPECT_EQ(notifications_.TakeEvents(), (std::vector<std::string>{"#105", "misc.trackThreshold"}));

    // -0.0 is another record than 0.0.
    bed_.controller.Push("08 06 04 00 81 50 00 00 00 80");
    ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_SettingChanged, ObPatience, 2));
    EXPECT_EQ(notifications_.TakeEvents(), (std::vector<std::string>{"#105", "misc.trackThreshold"}));
    // Checks the sign bit, because -0.0f == 0.0f is true and an ordinary comparison could not tell
    // the two records apart.
    EXPECT_TRUE(std::signbit(SettingValue(*threshold_, "misc.trackThreshold").floatValue));

    // Zero and negative values are refused along with 0.002, while 0.001 and 1e-9 pass below. So
    // the lower limit excludes zero itself, and the upper limit lies at or above 0.001 and below
    // 0.002.
    for (const float refused : {0.002f, 0.0f, -0.001f}) {
        EXPECT_EQ(settings_.SetSetting("misc.trackThreshold", Testing::Float(refused), std::nullopt),
                  ResultCode::InvalidArgument)
            << refused;
    }
    // These are the four bytes of the float 0.001, lowest first: 0x3A83126F is written as 6F 12 83
    // 3A.
    bed_.controller.Expect("06 06 04 00 D0 01 6F 12 83 3A");
    EXPECT_EQ(settings_.SetSetting("misc.trackThreshold", Testing::Float(0.001f), std::nullopt), ResultCode::Success);
    bed_.controller.Expect("06 06 04 00 D0 01 5F 70 89 30");
    EXPECT_EQ(settings_.SetSetting("misc.trackThreshold", Testing::Float(1e-9f), std::nullopt), ResultCode::Success);

    // The value 5.0, which is 0x40A00000, is far above the setting's range, yet it is sent and
    // cached, because a whole record does not pass through the setting's check.
    bed_.controller.Expect("06 06 04 00 D0 01 00 00 A0 40");
    EXPECT_EQ(threshold_->SetOrbisenseTrackThreshold({5.0f}), ResultCode::Success);
    ZORV_PZ_OrbisenseTrackThresholdParams read{};
    ASSERT_EQ(threshold_->GetOrbisenseTrackThreshold(&read, 0ms), ResultCode::Success);
    EXPECT_EQ(read.trackThreshold, 5.0f);
    ASSERT_TRUE(bed_.controller.WaitForExpectations(ObPatience));
    EXPECT_TRUE(Met());
}

// ---- Senders that keep nothing ----

TEST_F(TrackingBedTest, TheBareSendersWriteOneMessageEachOnceBoundAndNothingBefore) {
    // These three are never added to a module and so stay unbound, next to the bound ones of the
    // fixture.
    OrbisenseCircleDiameterDeviceFeature unboundDiameter{FirmwareVersion()};
    OrbisenseCircleToHomePositionDeviceFeature unboundToHome{FirmwareVersion()};
    OrbisenseEEPROMParamsDeviceFeature unboundEeprom{FirmwareVersion()};
    const ZORV_PZ_OrbisenseEEPROMParams saved{{1, 2, 3, 4}};
    struct ObSend {
        const char* name;
        std::function<ResultCode()> send;
        ResultCode result;
        std::string written;
    };
    // Before binding, the move home reports InternalError where the other two report
    // NotInitialized. The diameter travels in the two parameter bytes of the header, low byte
    // first, so 0x1234 becomes 34 12. Saving carries its four bytes as data instead, and doing it
    // twice writes twice.
    const ObSend sends[] = {
        {"diameter before binding", [&] { return unboundDiameter.SetOrbisenseCircleDiameter(0x1234); },
         ResultCode::NotInitialized, ""},
        {"move home before binding", [&] { return unboundToHome.OrbisenseCircleToHomePosition(); },
         ResultCode::InternalError, ""},
        {"save before binding", [&] { return unboundEeprom.SetOrbisenseEEPROMParams(saved); },
         ResultCode::NotInitialized, ""},
        {"diameter", [&] { return diameter_->SetOrbisenseCircleDiameter(0x1234); }, ResultCode::Success,
         "1A 06 34 12 50 01"},
        {"largest diameter", [&] { return diameter_->SetOrbisenseCircleDiameter(0xFFFF); }, ResultCode::Success,
         "1A 06 FF FF 50 01"},
        {"move home", [&] { return toHome_->OrbisenseCircleToHomePosition(); }, ResultCode::Success,
         "12 06 00 00 50 01"},
        {"save", [&] { return eeprom_->SetOrbisenseEEPROMParams(saved); }, ResultCode::Success,
         "E7 07 04 00 D0 01 01 02 03 04"},
        {"save again", [&] { return eeprom_->SetOrbisenseEEPROMParams(saved); }, ResultCode::Success,
         "E7 07 04 00 D0 01 01 02 03 04"},
    };
    // Counts the messages over all rows, because the controller's list of requests is never
    // cleared between them.
    std::size_t written = 0;
    for (const ObSend& send : sends) {
        SCOPED_TRACE(send.name);
        if (!send.written.empty()) {
            bed_.controller.Expect(send.written);
            ++written;
        }
        EXPECT_EQ(send.send(), send.result);
        ASSERT_TRUE(bed_.controller.WaitForRequests(written, ObPatience));
        // The wait above only ensures that enough messages have arrived; the exact comparison
        // catches a second message, or one sent by an unbound feature.
        EXPECT_EQ(bed_.controller.Requests().size(), written);
    }
    EXPECT_TRUE(Met());
    EXPECT_TRUE(notifications_.Events().empty());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
