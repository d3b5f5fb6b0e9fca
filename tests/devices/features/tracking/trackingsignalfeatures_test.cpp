// The compact tracking controller's signal, loop and I/O features on one
// module at 0x50, channel 0: feedback source, loop gain, phase
// compensation, amplifier ranging, trigger lines, front panel, the
// bit-packed I/O settings and the X/Y scan queue.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devices/features/tracking/nesbiniotriggerparamsdevicefeature.h"
#include "devices/features/tracking/nesbinmmiparamsdevicefeature.h"
#include "devices/features/tracking/nesbinscandevicefeature.h"
#include "devices/features/tracking/orbisensefeedbacksourcedevicefeature.h"
#include "devices/features/tracking/orbisensegainparamsdevicefeature.h"
#include "devices/features/tracking/orbisensephasecompensationparamsdevicefeature.h"
#include "devices/features/tracking/orbisensetiarangeparamsdevicefeature.h"
#include "devices/features/tracking/orbisenseulvaroiosettingsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/namednotificationrecorder.h"
#include "support/parameterfeaturesuite.h"
#include "support/scriptedmodulebed.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {
namespace {

using namespace std::chrono_literals;
using namespace Testing::ParameterSuite;
using Testing::Hex;
using Testing::ToHex;
using TkEvents = std::vector<std::string>;

// Limit handed to the waits for requests, log lines and notifications. It bounds a failing run and
// is not a pause, so it can be generous without hiding an error.
constexpr auto TkPatience = 60s;

// ---- The descriptor suite ----

SettingRow TkWord(std::string name, std::uint16_t offset, std::string display, std::optional<std::int64_t> minimum,
                  std::optional<std::int64_t> maximum, DiscreteValues values = {}, bool isSigned = false,
                  ZORV_ScaleType scale = 0, ZORV_Unit unit = 0) {
    // The fields are positional, so their order must follow SettingRow. The fixed 2 is the width
    // in bytes. The feedback source setting is one byte wide, which is why its row is spelled out
    // in full instead of coming from this helper.
    return SettingRow{std::move(name),    offset, 2,    isSigned,         minimum, maximum, false,
                      std::move(display), scale,  unit, std::move(values)};
}

// Offsets count from the start of the record, after the six header bytes. The settings of a case
// are listed in the feature's key order, which need not be offset order: the amplifier ranging
// rows sit at 8, 4, 2 and 6. Both updateOrder and the key numbers used with UpdateParams in the
// tests below depend on that distinction.
std::vector<FeatureCase> TrackingSignalCases() {
    // Shared by both I/O lines. The numbers jump from 3 to 10, so a value cannot be used as a
    // position in the list.
    const DiscreteValues modes{{0, "Disabled"}, {1, "Digital Input"},   {2, "Tracking"},
                               {3, "Home"},     {10, "Digital Output"}, {11, "Tracking Active"}};
    const DiscreteValues polarities{{1, "Active High"}, {2, "Active Low"}};
    // Two cases differ from the rest. The feedback source has its single value in header byte 2
    // and not in a payload, hence headerValueByte. The gain feature announces its setting even
    // when another part of the record changed, hence announcesAllSettings; the change table
    // further down shows the same with its mode-only row.
    return {
        {.feature = "OrbisenseFeedbackSource",
         .make = Maker<OrbisenseFeedbackSourceDeviceFeature>(),
         .setId = 0x063B,
         .requestId = 0x063C,
         .getId = 0x063D,
         .recordLength = 1,
         .notification = 111,
         .getName = "HCMSG_PZ_GET_OBFEEDBACKSRC",
         .settings = {SettingRow{"inputSignal.signalSource",
                                 0,
                                 1,
                                 false,
                                 {},
                                 {},
                                 false,
                                 "Input Signal|Signal Source",
                                 0,
                                 0,
                                 {{1, "TIA Input"},
                                  {2, "External Input 1V"},
                                  {3, "External Input 2V"},
                                  {4, "External Input 5V"},
                                  {5, "External Input 10V"}}}},
         .updateOrder = {"inputSignal.signalSource"},
         .withChannelWord = false,
         .headerValueByte = 1},
        {.feature = "OrbisenseGain",
         .make = Maker<OrbisenseGainParamsDeviceFeature>(),
         .setId = 0x0633,
         .requestId = 0x0634,
         .getId = 0x0635,
         .recordLength = 4,
         .notification = 104,
         .getName = "HCMSG_PZ_GET_OBGAINPARAMS",
         .settings = {TkWord("misc.loopGain", 2, "Misc|Loop Gain", 100, 10000, {}, true)},
         .updateOrder = {"misc.loopGain"},
         .withChannelWord = false,
         .announcesAllSettings = true},
        {.feature = "OrbisensePhaseCompensation",
         .make = Maker<OrbisensePhaseCompensationParamsDeviceFeature>(),
         .setId = 0x0626,
         .requestId = 0x0627,
         .getId = 0x0628,
         .recordLength = 6,
         .notification = 101,
         .getName = "HCMSG_PZ_GET_OBPHASECOMPPARAMS",
         .settings = {TkWord("phaseCompensation.horizontal", 2, "Phase Compensation|Horizontal", 0, 400, {}, true, 15,
                             2),
                      TkWord("phaseCompensation.vertical", 4, "Phase Compensation|Vertical", 0, 400, {}, true, 15, 2)},
         .updateOrder = {"phaseCompensation.horizontal", "phaseCompensation.vertical"},
         .withChannelWord = false},
        {.feature = "OrbisenseTiaRange",
         .make = Maker<OrbisenseTiaRangeParamsDeviceFeature>(),
         .setId = 0x0630,
         .requestId = 0x0631,
         .getId = 0x0632,
         .recordLength = 12,
         .notification = 100,
         .getName = "HCMSG_PZ_GET_OBTIARANGEPARAMS",
         .settings = {TkWord("inputSignal.autoRangingMode", 8, "Input Signal|Auto Ranging Mode", {}, {},
                             {{1, "Odd and Even"}, {2, "Odd"}, {4, "Even"}}),
                      TkWord("inputSignal.lowerRangeChangeLimit", 4, "Input Signal|Lower Range Change Limit", 0, 1000,
                             {}, true, 12, 13),
                      TkWord("inputSignal.upperRangeChangeLimit", 2, "Input Signal|Upper Range Change Limit", 0, 1000,
                             {}, true, 12, 13),
                      TkWord("inputSignal.settleSamples", 6, "Input Signal|Settle Samples", 2, 32, {}, true)},
         .updateOrder = {"inputSignal.autoRangingMode", "inputSignal.lowerRangeChangeLimit",
                         "inputSignal.upperRangeChangeLimit", "inputSignal.settleSamples"},
         .withChannelWord = false},
        {.feature = "NesbinIoTrigger",
         .make = Maker<NesbinIoTriggerParamsDeviceFeature>(),
         .setId = 0x068D,
         .requestId = 0x068E,
         .getId = 0x068F,
         .recordLength = 20,
         .notification = 102,
         .getName = "HCMSG_NESBIN_GET_TESSELTRIGIOCONFIG",
         .settings = {TkWord("triggers.io1.mode", 0, "Triggers|I/O 1|Mode", {}, {}, modes),
                      TkWord("triggers.io1.polarity", 2, "Triggers|I/O 1|Polarity", {}, {}, polarities),
                      TkWord("triggers.io2.mode", 6, "Triggers|I/O 2|Mode", {}, {}, modes),
                      TkWord("triggers.io2.polarity", 8, "Triggers|I/O 2|Polarity", {}, {}, polarities)},
         .updateOrder = {"triggers.io1.mode", "triggers.io2.mode", "triggers.io1.polarity", "triggers.io2.polarity"},
         .withChannelWord = false},
        {.feature = "NesbinMmi",
         .make = Maker<NesbinMmiParamsDeviceFeature>(),
         .setId = 0x068A,
         .requestId = 0x068B,
         .getId = 0x068C,
         .recordLength = 16,
         .notification = 107,
         .getName = "HCMSG_NESBIN_GET_TESSELMMIPARAMS",
         .settings = {TkWord("device.controls.wheelStepSize", 0, "Device|Controls|Wheel step size", {}, {},
                             {{0, "Slow"}, {1, "Medium"}, {2, "Fast"}}),
                      TkWord("device.display.intensity", 2, "Device|Display|Intensity", 0, 100)},
         .updateOrder = {"device.controls.wheelStepSize", "device.display.intensity"},
         .withChannelWord = false},
    };
}

INSTANTIATE_TEST_SUITE_P(TrackingSignal, ParameterFeaturesTest, ::testing::ValuesIn(TrackingSignalCases()), CaseName);

// ---- The bed ----

// Every feature of this file on one module at 0x50 with channel 0; the
// bit-packed settings without either selector option, as the compact
// tracking controller builds them.
class TrackingSignalBedTest : public ::testing::Test {
protected:
    // The features already exist here, since the member initialisers below have run. The recorder
    // is registered before Initialize so that an announcement made while the bed starts would be
    // recorded too.
    TrackingSignalBedTest() {
        for (INotificationProvider* provider : Providers()) {
            provider->RegisterNotificationConsumer(&notifications_);
        }
        bed_.Initialize();
    }
    // Members die in reverse order, so the recorder goes before bed_, whose module was handed the
    // same features. Unregistering first keeps a feature from holding a pointer to a dead
    // recorder.
    ~TrackingSignalBedTest() override {
        for (INotificationProvider* provider : Providers()) {
            provider->UnregisterNotificationConsumer(&notifications_);
        }
    }

    // Gives raw pointers that stay valid as long as the shared pointers in the fixture do. A
    // feature added to the fixture must be added here as well, or its notifications go unrecorded
    // and the waits in Receive time out.
    std::vector<INotificationProvider*> Providers() {
        return {source_.get(),   gain_.get(),  phase_.get(),  tia_.get(),
                triggers_.get(), panel_.get(), ulvaro_.get(), scan_.get()};
    }
    // Extra arguments land between the firmware version and the command object, matching the
    // constructors of the features. Just the bit-packed settings pass any: their two selector
    // options.
    template <typename F, typename... Args>
    std::shared_ptr<F> Add(Args&&... args) {
        return bed_.module.Add(std::make_shared<F>(FirmwareVersion(), std::forward<Args>(args)...,
                                                   std::make_shared<Protocol::Qel::StandardQelCommand>()));
    }
    // Joins the requests seen since the bed was made, in order, as hex separated by " | ". With no
    // requests it gives an empty string. Nothing is consumed, so later expectations repeat the
    // earlier requests.
    std::string Written() {
        std::string written;
        for (const Testing::Bytes& request : bed_.controller.Requests()) {
            written += (written.empty() ? "" : " | ") + ToHex(request);
        }
        return written;
    }
    // Waits for `count` requests in all and gives them as text.
    std::string WrittenAfter(std::size_t count) {
        // An EXPECT rather than an ASSERT, so the text is returned after a timeout too and the
        // caller's comparison shows which requests did arrive. The count is a total since the bed
        // was made, not the number of new requests.
        EXPECT_TRUE(bed_.controller.WaitForRequests(count, TkPatience)) << Written();
        return Written();
    }
    // Reads with a zero wait, so the value has to be in the cache already. A record must therefore
    // have been received or set before this is called; otherwise the expectations fail and the
    // returned number means nothing.
    std::int64_t Setting(ISettingsProvider& provider, const std::string& name) {
        ZORV_Setting setting{};
        EXPECT_EQ(provider.GetSetting(name, setting, 0ms), ResultCode::Success) << name;
        EXPECT_TRUE(setting.isValueSet) << name;
        return setting.value.integerValue;
    }
    // Pushes a reply and waits until its feature has announced `id` for the
    // `times`-th time and made its `updates` setting updates, which follow
    // the notification.
    void Receive(const std::string& packet, ZORV_NotificationId id, std::size_t times, std::size_t updates) {
        // The baseline is taken before the push; taken afterwards it could already include updates
        // of this reply and the wait would ask for too many. Counts are cumulative and survive
        // TakeEvents, so `times` must include earlier announcements, those caused by setters as
        // well. A failed ASSERT leaves this helper but not the calling test.
        const std::size_t updated = notifications_.Count(ZORV_NotificationId_SettingChanged) + updates;
        bed_.controller.Push(packet);
        ASSERT_TRUE(notifications_.WaitFor(id, TkPatience, times)) << packet;
        ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_SettingChanged, TkPatience, updated)) << packet;
    }

    // Has to stay the first member: the initialisers of the features below call Add, which uses
    // bed_.module.
    Testing::ScriptedModuleBed bed_{0x50, std::byte{0x00}};
    // Declared after bed_ and before the features, so it outlives the fixture's own pointers to
    // them but not the bed.
    Testing::NamedNotificationRecorder notifications_;
    std::shared_ptr<OrbisenseFeedbackSourceDeviceFeature> source_ = Add<OrbisenseFeedbackSourceDeviceFeature>();
    std::shared_ptr<OrbisenseGainParamsDeviceFeature> gain_ = Add<OrbisenseGainParamsDeviceFeature>();
    std::shared_ptr<OrbisensePhaseCompensationParamsDeviceFeature> phase_ =
        Add<OrbisensePhaseCompensationParamsDeviceFeature>();
    std::shared_ptr<OrbisenseTiaRangeParamsDeviceFeature> tia_ = Add<OrbisenseTiaRangeParamsDeviceFeature>();
    std::shared_ptr<NesbinIoTriggerParamsDeviceFeature> triggers_ = Add<NesbinIoTriggerParamsDeviceFeature>();
    std::shared_ptr<NesbinMmiParamsDeviceFeature> panel_ = Add<NesbinMmiParamsDeviceFeature>();
    // Both options off, which makes selector1 = 1 and selector2 = 2 unsendable; the test of the
    // refused selectors relies on it.
    std::shared_ptr<OrbisenseUlvaroIoSettingsDeviceFeature> ulvaro_ =
        Add<OrbisenseUlvaroIoSettingsDeviceFeature>(false, false);
    std::shared_ptr<NesbinScanDeviceFeature> scan_ = Add<NesbinScanDeviceFeature>();
};

// `header` followed by the record bytes.
std::string TkPacket(const std::string& header, const std::string& record) { return header + " " + record; }

// ---- Feedback source ----

TEST_F(TrackingSignalBedTest, TheFeedbackSourceTravelsInTheHeaderAndIsCachedAsAWholeByte) {
    ZORV_PZ_OrbisenseFeedbackSource source = 0;
    // A zero wait with a destination looks at the cache and sends nothing; the request lists below
    // contain no 3C message for it.
    EXPECT_EQ(source_->GetOrbisenseFeedbackSource(&source, 0ms), ResultCode::DataNotLoaded);
    // Nothing cached: the copy cannot be filled, before the key is looked at.
    EXPECT_EQ(source_->UpdateParams(1, Testing::Integer(2), std::nullopt), ResultCode::DataNotLoaded);

    // The value is 4, so header byte 2 of the request is 04. The cache takes it at once, without
    // an answer from the controller.
    EXPECT_EQ(source_->SetOrbisenseFeedbackSource(ZORV_PZ_OrbisenseFeedbackSource_ExternalInput5V),
              ResultCode::Success);
    // Setting the same value again is sent again, but it does not change the cache. That is why
    // two requests and a single announcement are expected below.
    EXPECT_EQ(source_->SetOrbisenseFeedbackSource(ZORV_PZ_OrbisenseFeedbackSource_ExternalInput5V),
              ResultCode::Success);
    ASSERT_EQ(source_->GetOrbisenseFeedbackSource(&source, 0ms), ResultCode::Success);
    // The unary plus turns the byte-sized value into an int, so a failure prints a number and not
    // a character.
    EXPECT_EQ(+source, 4);
    EXPECT_EQ(notifications_.TakeEvents(), (TkEvents{"#111", "inputSignal.signalSource"}));
    EXPECT_EQ(WrittenAfter(2), "3B 06 04 00 50 01 | 3B 06 04 00 50 01");

    // Parameter byte 2 of a reply is not read, nor its channel.
    Receive("3D 06 05 7E 01 50", ZORV_NotificationId_OrbisenseFeedbackSourceChanged, 2, 1);
    ASSERT_EQ(source_->GetOrbisenseFeedbackSource(&source, 0ms), ResultCode::Success);
    EXPECT_EQ(+source, 5);

    // A byte without a name is sent and cached as it is.
    EXPECT_EQ(source_->SetOrbisenseFeedbackSource(9), ResultCode::Success);
    EXPECT_EQ(Setting(*source_, "inputSignal.signalSource"), 9);

    // A setting write keeps the value's low byte; a batch waits for its end.
    EXPECT_EQ(source_->UpdateParams(0, Testing::Integer(0x103), std::nullopt), ResultCode::Success);
    // The feature has the single key 0. With a value cached, the key is now checked and refused,
    // whereas the same call at the top of this test stopped earlier with DataNotLoaded.
    EXPECT_EQ(source_->UpdateParams(1, Testing::Integer(2), std::nullopt), ResultCode::InvalidArgument);
    // The 7 names a batch. The value 2 is held back under it, so the next comparison still ends
    // with the 03 of the previous write.
    EXPECT_EQ(source_->UpdateParams(0, Testing::Integer(2), 7), ResultCode::Success);
    // Header byte 2 shows the sequence: 4 and 4 from the repeated set, 9 as given, and 3 as the
    // low byte of 0x103.
    const std::string before = "3B 06 04 00 50 01 | 3B 06 04 00 50 01 | 3B 06 09 00 50 01 | 3B 06 03 00 50 01";
    EXPECT_EQ(WrittenAfter(4), before);
    EXPECT_EQ(source_->CompleteBatchUpdate(7), ResultCode::Success);
    EXPECT_EQ(source_->CompleteBatchUpdate(7), ResultCode::Success);  // dropped: nothing more
    ASSERT_EQ(source_->GetOrbisenseFeedbackSource(&source, 0ms), ResultCode::Success);
    EXPECT_EQ(+source, 2);

    // A null destination only asks, and with no wait returns at once.
    EXPECT_EQ(source_->GetOrbisenseFeedbackSource(nullptr, 0ms), ResultCode::Success);
    // Six in all: the four from before, the completed batch with value 2, and the 3C request
    // caused by the null destination. The second completion of batch 7 added none.
    EXPECT_EQ(WrittenAfter(6), before + " | 3B 06 02 00 50 01 | 3C 06 00 00 50 01");
}

// The reader's stores and a caller's sets and reads meet in one cache; each
// read sees one of the values written, never a torn or absent one.
TEST_F(TrackingSignalBedTest, TheReaderAndACallerShareTheFeedbackSourceCacheWithoutTearing) {
    // Fills the cache before the threads start, so no read can report DataNotLoaded. The value 1
    // is outside the range checked below because the loop sets 4 or 5 before each read.
    ASSERT_EQ(source_->SetOrbisenseFeedbackSource(1), ResultCode::Success);
    std::atomic<bool> done{false};
    // Calls the message handler directly from a second thread, so its stores overlap the sets and
    // reads of the test's own thread. It alternates between 2 on even rounds and 3 on odd ones.
    // The uint8_t counter is enough for 200 rounds; a limit above 255 would make it wrap and loop
    // forever.
    std::thread reader([&] {
        for (std::uint8_t i = 0; i < 200; ++i) {
            const std::byte value{static_cast<std::uint8_t>(i % 2 == 0 ? 2 : 3)};
            Testing::Bytes packet = Hex("3D 06 00 00 01 50");
            // Byte 2 of the header carries the source, so replacing it is all that distinguishes
            // the packets.
            packet[2] = value;
            EXPECT_TRUE(source_->ProcessQelMessage(0x063D, packet));
        }
        done = true;
    });
    // The caller writes 4 and 5 and the other thread 2 and 3, so the two writers' values stay
    // apart. A read may return either side's value, as a reply can land between the set and the
    // read.
    std::uint8_t setValue = 4;
    while (!done) {
        EXPECT_EQ(source_->SetOrbisenseFeedbackSource(setValue), ResultCode::Success);
        ZORV_PZ_OrbisenseFeedbackSource read = 0;
        EXPECT_EQ(source_->GetOrbisenseFeedbackSource(&read, 0ms), ResultCode::Success);
        EXPECT_TRUE(read >= 2 && read <= 5) << +read;
        setValue = setValue == 4 ? 5 : 4;
    }
    // Needed before `done` and the thread object go out of scope: the lambda refers to `done`, and
    // destroying a thread that was not joined ends the program.
    reader.join();
}

// ---- Sizes ----

TEST_F(TrackingSignalBedTest, RepliesOfTheWrongSizeAreLoggedWithTheirOwnNamesAndIgnored) {
    struct TkSizeComplaint {
        std::string packet;
        std::string text;
    };
    // In each packet the length in header bytes 2 and 3 agrees with the bytes that follow, so it
    // is the feature's own size check that refuses it. For the scan, 0x63 is 99 bytes, and 99 plus
    // the 6 header bytes give 105 where 106 are expected. Sizes one too small and too large are
    // both covered for the bit-packed settings.
    const TkSizeComplaint complaints[] = {
        {"3D 06 02 00 81 50 05 00", "HCMSG_PZ_GET_OBFEEDBACKSRC packet with unexpected size (8 bytes, expected 6)"},
        {"A1 06 63 00 81 50 " + ToHex(Testing::Bytes(99)),
         "HCMSG_NESBIN_GET_XYSCAN packet with unexpected size (105 bytes, expected 106)"},
        {"A1 06 66 00 81 50 " + ToHex(Testing::Bytes(102)),
         "HCMSG_NESBIN_GET_XYSCAN packet with unexpected size (108 bytes, expected 106)"},
        {"ED 07 09 00 81 50 02 00 01 00 10 00 01 01 00",
         "HCMSG_OB_GET_ULVAROIOSETTINGS packet with unexpected size (15 bytes, expected 14)"},
        {"ED 07 07 00 81 50 02 00 01 00 10 00 01",
         "HCMSG_OB_GET_ULVAROIOSETTINGS packet with unexpected size (13 bytes, expected 14)"},
        {"35 06 06 00 81 50 02 00 01 02 00 00",
         "HCMSG_PZ_GET_OBGAINPARAMS packet with unexpected size (12 bytes, expected 10)"},
    };
    // Waiting for each log line before the next push shows that the packet has been handled. After
    // the loop the caches and the event list can therefore be checked without further waiting.
    for (const TkSizeComplaint& complaint : complaints) {
        bed_.controller.Push(complaint.packet);
        EXPECT_TRUE(bed_.log->WaitFor("Received " + complaint.text + ". The packet was ignored.", TkPatience))
            << complaint.text;
    }
    // A refused reply must leave no trace: the zero-wait reads still find nothing loaded and no
    // notification was sent, although the payloads held plausible values.
    ZORV_PZ_OrbisenseFeedbackSource source = 0;
    EXPECT_EQ(source_->GetOrbisenseFeedbackSource(&source, 0ms), ResultCode::DataNotLoaded);
    ZORV_PZ_NesbinScanData data{};
    EXPECT_EQ(scan_->GetNesbinScanData(&data, 0ms), ResultCode::DataNotLoaded);
    ZORV_PZ_OrbisenseUlvaroIoSettings settings{};
    EXPECT_EQ(ulvaro_->GetOrbisenseUlvaroIoSettings(&settings, 0ms), ResultCode::DataNotLoaded);
    EXPECT_TRUE(notifications_.Events().empty());
}

// ---- What a changed record announces ----

// A first record, then a second: what the second announces, in order.
struct TkChange {
    // Shown by SCOPED_TRACE, so a failure names its row.
    const char* name;
    std::string first;
    std::string second;
    // The notification the row waits for and counts; it must match the "#" entry that opens both
    // event lists.
    ZORV_NotificationId id;
    // Each list holds the notification first and the changed settings after it. The test relies on
    // this shape: the list's size less one is the number of setting updates to wait for.
    TkEvents firstEvents;
    TkEvents secondEvents;
};

// Each row stores one record and then a variant of it, and compares the announcements of both. A
// first store updates the settings in full, while the second updates those whose value differs. A
// change outside the settings still gives the notification, but no setting update.
TEST(TrackingSignalChangeTest, AChangedRecordUpdatesOnlyItsChangedSettingsInTheFeaturesOrder) {
    const std::string gainHeader = "35 06 04 00 81 50";
    const std::string phaseHeader = "28 06 06 00 81 50";
    const std::string tiaHeader = "32 06 0C 00 81 50";
    const std::string triggerHeader = "8F 06 14 00 81 50";
    const std::string panelHeader = "8C 06 10 00 81 50";
    const std::string ulvaroHeader = "ED 07 08 00 81 50";
    // Ten zero bytes that fill up the trigger record: 10 in the row plus these make 20, the 0x14
    // in the header. The leading space lets the tail be appended directly.
    const std::string triggerTail = " 00 00 00 00 00 00 00 00 00 00";
    // Twelve zero bytes after the two words of the panel record, 16 or 0x10 in all. The
    // reserved-bytes row writes its own first byte and uses substr(3) to drop one " 00", which
    // keeps the length right.
    const std::string panelTail = " 00 00 00 00 00 00 00 00 00 00 00 00";
    // In the mixed trigger row, polarity 1 changes from 1 to 2 and mode 2 from 0A to 0B. Mode 2 is
    // announced first although it lies later in the record, because the feature's order puts both
    // modes ahead of the polarities. In the last row, selector 07 reads as 2 just as 02 does, and
    // of the many bits that flip only the lowest bit of byte 4 (10 to 3F) belongs to the layout,
    // so one setting changes.
    const TkChange changes[] = {
        {"gain: the mode alone",
         TkPacket(gainHeader, "02 00 01 02"),
         TkPacket(gainHeader, "03 00 01 02"),
         104,
         {"#104", "misc.loopGain"},
         {"#104", "misc.loopGain"}},
        {"phase: the vertical phase alone",
         TkPacket(phaseHeader, "02 00 43 00 43 00"),
         TkPacket(phaseHeader, "02 00 43 00 44 00"),
         101,
         {"#101", "phaseCompensation.horizontal", "phaseCompensation.vertical"},
         {"#101", "phaseCompensation.vertical"}},
        {"phase: the mode alone",
         TkPacket(phaseHeader, "02 00 43 00 43 00"),
         TkPacket(phaseHeader, "05 00 43 00 43 00"),
         101,
         {"#101", "phaseCompensation.horizontal", "phaseCompensation.vertical"},
         {"#101"}},
        {"amplifier: the settle samples alone",
         TkPacket(tiaHeader, "01 00 52 03 96 00 04 00 01 00 03 00"),
         TkPacket(tiaHeader, "01 00 52 03 96 00 05 00 01 00 03 00"),
         100,
         {"#100", "inputSignal.autoRangingMode", "inputSignal.lowerRangeChangeLimit",
          "inputSignal.upperRangeChangeLimit", "inputSignal.settleSamples"},
         {"#100", "inputSignal.settleSamples"}},
        {"amplifier: the range type alone",
         TkPacket(tiaHeader, "01 00 52 03 96 00 04 00 01 00 03 00"),
         TkPacket(tiaHeader, "01 00 52 03 96 00 04 00 01 00 07 00"),
         100,
         {"#100", "inputSignal.autoRangingMode", "inputSignal.lowerRangeChangeLimit",
          "inputSignal.upperRangeChangeLimit", "inputSignal.settleSamples"},
         {"#100"}},
        {"triggers: a polarity and the other line's mode",
         TkPacket(triggerHeader, "02 00 01 00 00 00 0A 00 02 00" + triggerTail),
         TkPacket(triggerHeader, "02 00 02 00 00 00 0B 00 02 00" + triggerTail),
         102,
         {"#102", "triggers.io1.mode", "triggers.io2.mode", "triggers.io1.polarity", "triggers.io2.polarity"},
         {"#102", "triggers.io2.mode", "triggers.io1.polarity"}},
        {"triggers: the first reserved word alone",
         TkPacket(triggerHeader, "02 00 01 00 00 00 0A 00 02 00" + triggerTail),
         TkPacket(triggerHeader, "02 00 01 00 12 34 0A 00 02 00" + triggerTail),
         102,
         {"#102", "triggers.io1.mode", "triggers.io2.mode", "triggers.io1.polarity", "triggers.io2.polarity"},
         {"#102"}},
        {"panel: the intensity alone",
         TkPacket(panelHeader, "02 00 32 00" + panelTail),
         TkPacket(panelHeader, "02 00 33 00" + panelTail),
         107,
         {"#107", "device.controls.wheelStepSize", "device.display.intensity"},
         {"#107", "device.display.intensity"}},
        {"panel: the reserved bytes alone",
         TkPacket(panelHeader, "02 00 32 00" + panelTail),
         TkPacket(panelHeader, "02 00 32 00 01" + panelTail.substr(3)),
         107,
         {"#107", "device.controls.wheelStepSize", "device.display.intensity"},
         {"#107"}},
        {"bit-packed: a selector alone",
         TkPacket(ulvaroHeader, "02 00 01 00 10 00 01 01"),
         TkPacket(ulvaroHeader, "01 00 01 00 10 00 01 01"),
         106,
         {"#106", "io.signalSource", "io.signalSourceBoost", "io.outputSignal", "io.channel1SignalRange",
          "io.channel2SignalRange"},
         {"#106"}},
        {"bit-packed: bits outside the layout",
         TkPacket(ulvaroHeader, "02 00 01 00 10 00 01 01"),
         TkPacket(ulvaroHeader, "07 FF 01 FF 3F FF 03 FF"),
         106,
         {"#106", "io.signalSource", "io.signalSourceBoost", "io.outputSignal", "io.channel1SignalRange",
          "io.channel2SignalRange"},
         {"#106", "io.channel1SignalRange"}},
    };
    for (const TkChange& change : changes) {
        SCOPED_TRACE(change.name);
        // A fresh bed per row: the first record of each is a first store.
        Testing::ScriptedModuleBed bed(0x50, std::byte{0x00});
        // Destroyed before the bed above it, so the features must be unregistered at the end of
        // each row.
        Testing::NamedNotificationRecorder events;
        // All six features share the module, and each record has to reach the one that its message
        // id belongs to. The events of the row would otherwise contain another notification or
        // none.
        std::vector<std::shared_ptr<DeviceFeature>> features{
            bed.module.Add(std::make_shared<OrbisenseGainParamsDeviceFeature>(
                FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>())),
            bed.module.Add(std::make_shared<OrbisensePhaseCompensationParamsDeviceFeature>(
                FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>())),
            bed.module.Add(std::make_shared<OrbisenseTiaRangeParamsDeviceFeature>(
                FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>())),
            bed.module.Add(std::make_shared<NesbinIoTriggerParamsDeviceFeature>(
                FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>())),
            bed.module.Add(std::make_shared<NesbinMmiParamsDeviceFeature>(
                FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>())),
            bed.module.Add(std::make_shared<OrbisenseUlvaroIoSettingsDeviceFeature>(
                FirmwareVersion(), false, false, std::make_shared<Protocol::Qel::StandardQelCommand>())),
        };
        // Registered before Initialize, as in the fixture, so the event list covers the bed from
        // its start.
        for (const auto& feature : features) {
            feature->RegisterNotificationConsumer(&events);
        }
        bed.Initialize();
        // Waits until the record's notification and its setting updates are
        // all in.
        std::size_t announced = 0;
        // Both counters run on over the whole row, because the recorder's counts are not reset
        // when its events are taken.
        std::size_t updated = 0;
        // Pushes a packet, waits for the totals it should bring and empties the event list, so
        // each call returns its own record's events. For three expected entries, `updated` grows
        // by two. An unexpected extra update does not delay the wait but shows up in a list
        // comparison.
        const auto receive = [&](const std::string& packet, const TkEvents& expected) {
            bed.controller.Push(packet);
            updated += expected.size() - 1;
            EXPECT_TRUE(events.WaitFor(change.id, TkPatience, ++announced));
            EXPECT_TRUE(events.WaitFor(ZORV_NotificationId_SettingChanged, TkPatience, updated));
            return events.TakeEvents();
        };
        EXPECT_EQ(receive(change.first, change.firstEvents), change.firstEvents);
        EXPECT_EQ(receive(change.second, change.secondEvents), change.secondEvents);
        // The same record again announces nothing: the next one is the first.
        bed.controller.Push(change.second);
        // Going back from the second record to the first changes the same settings as going
        // forward, so secondEvents gives the right number of updates to wait for.
        EXPECT_EQ(receive(change.first, change.secondEvents).front(), "#" + std::to_string(change.id));
        // Three announcements stand for the first record, the second and the return to the first.
        // If the repeated second record had announced itself, this would be 4.
        EXPECT_EQ(events.Count(change.id), 3u);
        for (const auto& feature : features) {
            feature->UnregisterNotificationConsumer(&events);
        }
    }
}

// ---- Values ----

TEST_F(TrackingSignalBedTest, TheGainIsSignedRangedAndSentOnTheCachedMode) {
    // The record is two little-endian words: the mode 02 00 is 2, and the gain 01 02 is 0x0201, or
    // 513.
    Receive("35 06 04 00 81 50 02 00 01 02", ZORV_NotificationId_OrbisenseGainParamsChanged, 1, 1);
    ZORV_PZ_OrbisenseGainParams gain{};
    ASSERT_EQ(gain_->GetOrbisenseGainParams(&gain, 0ms), ResultCode::Success);
    EXPECT_EQ(+gain.gainControlMode, 2);
    EXPECT_EQ(+gain.loopGain, 513);
    EXPECT_EQ(Setting(*gain_, "misc.loopGain"), 513);

    // FF FF reads as -1, not 65535, which shows the sign. It is also far below the minimum of 100,
    // so a received gain is cached without the range check that applies to a setting write.
    Receive("35 06 04 00 81 50 02 00 FF FF", ZORV_NotificationId_OrbisenseGainParamsChanged, 2, 1);
    EXPECT_EQ(Setting(*gain_, "misc.loopGain"), -1);

    // The neighbours just outside 100 to 10000; the two writes below use the limits themselves,
    // which are accepted.
    for (const std::int64_t refused : {99, 10001}) {
        EXPECT_EQ(gain_->SetSetting("misc.loopGain", Testing::Integer(refused), std::nullopt),
                  ResultCode::InvalidArgument)
            << refused;
    }
    // Replaces the gain in the cached record and keeps its mode, so the request carries 02 00
    // followed by 64 00, which is 100. For 10000, or 0x2710, the gain bytes are 10 27.
    EXPECT_EQ(gain_->SetSetting("misc.loopGain", Testing::Integer(100), std::nullopt), ResultCode::Success);
    EXPECT_EQ(gain_->SetSetting("misc.loopGain", Testing::Integer(10000), std::nullopt), ResultCode::Success);
    // The record itself goes as given, gains the setting refuses included.
    EXPECT_EQ(gain_->SetOrbisenseGainParams({7, 50}), ResultCode::Success);
    EXPECT_EQ(gain_->SetOrbisenseGainParams({7, 10001}), ResultCode::Success);
    // Four requests for four accepted writes; the refused gains sent nothing. The last two carry
    // mode 7 from the given record instead of the cached 2, with 50 as 32 00 and 10001 as 11 27.
    EXPECT_EQ(WrittenAfter(4),
              "33 06 04 00 D0 01 02 00 64 00 | 33 06 04 00 D0 01 02 00 10 27 | "
              "33 06 04 00 D0 01 07 00 32 00 | 33 06 04 00 D0 01 07 00 11 27");
}

TEST_F(TrackingSignalBedTest, ThePhasesAreRangedBySettingAndABatchSendsBoth) {
    // Two updates are awaited because a first store announces both phases; 0x43 is 67.
    Receive("28 06 06 00 81 50 02 00 43 00 43 00", ZORV_NotificationId_OrbisensePhaseCompensationParamsChanged, 1, 2);
    EXPECT_EQ(Setting(*phase_, "phaseCompensation.horizontal"), 67);
    EXPECT_EQ(Setting(*phase_, "phaseCompensation.vertical"), 67);
    for (const std::int64_t refused : {401, -1}) {
        EXPECT_EQ(phase_->SetSetting("phaseCompensation.horizontal", Testing::Integer(refused), std::nullopt),
                  ResultCode::InvalidArgument)
            << refused;
    }
    // The keys here are 0 and 1. A record is cached, so it is the key that is refused.
    EXPECT_EQ(phase_->UpdateParams(2, Testing::Integer(1), std::nullopt), ResultCode::InvalidArgument);
    // Both values are collected under batch 3. The second write must build on the first, or the
    // request below would carry just one of them.
    EXPECT_EQ(phase_->SetSetting("phaseCompensation.horizontal", Testing::Integer(400), 3), ResultCode::Success);
    EXPECT_EQ(phase_->SetSetting("phaseCompensation.vertical", Testing::Integer(0), 3), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.Requests().empty());
    EXPECT_EQ(phase_->CompleteBatchUpdate(3), ResultCode::Success);
    // One request for the batch: the cached mode 2, then 400 as 90 01 (0x0190) and 0 as 00 00.
    EXPECT_EQ(WrittenAfter(1), "26 06 06 00 D0 01 02 00 90 01 00 00");
}

TEST_F(TrackingSignalBedTest, TheAmplifierRangingSetsItsSettingsInKeyOrderAndRangesOnlyTheLimits) {
    // The answer has to be scripted before LoadParams, which sends the 0x0631 request and waits up
    // to a second for the 0x0632 reply.
    bed_.controller.Expect("31 06 00 00 50 01").Reply("32 06 0C 00 81 50 01 00 52 03 96 00 04 00 01 00 03 00");
    ASSERT_EQ(tia_->LoadParams(1000ms), ResultCode::Success);
    // Traced by offset: the word at 8 is 1, at 4 it is 96 00 or 150, at 2 it is 52 03 or 850, and
    // at 6 it is 4. The upper limit precedes the lower one in the record, the reverse of the key
    // order.
    EXPECT_EQ(Setting(*tia_, "inputSignal.autoRangingMode"), 1);
    EXPECT_EQ(Setting(*tia_, "inputSignal.lowerRangeChangeLimit"), 150);
    EXPECT_EQ(Setting(*tia_, "inputSignal.upperRangeChangeLimit"), 850);
    EXPECT_EQ(Setting(*tia_, "inputSignal.settleSamples"), 4);
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_OrbisenseTiaRangeParamsChanged), 1u);
    // The settle samples have a range of their own, 2 to 32; these are the values just outside it.
    for (const std::int64_t refused : {1, 33}) {
        EXPECT_EQ(tia_->SetSetting("inputSignal.settleSamples", Testing::Integer(refused), std::nullopt),
                  ResultCode::InvalidArgument)
            << refused;
    }
    // Not one of the offered modes, yet accepted.
    EXPECT_EQ(tia_->SetSetting("inputSignal.autoRangingMode", Testing::Integer(3), std::nullopt), ResultCode::Success);
    // The first request is the one LoadParams sent. In the second, the word at offset 8 has become
    // 03 00 and the other five words return as they were received.
    EXPECT_EQ(WrittenAfter(2), "31 06 00 00 50 01 | 30 06 0C 00 D0 01 01 00 52 03 96 00 04 00 03 00 03 00");
}

TEST_F(TrackingSignalBedTest, TheTriggerAndPanelWritesSendBackTheReservedBytesAsCached) {
    // Four updates for the first store: modes 2 and 10 (0A), polarities 1 and 2.
    Receive("8F 06 14 00 81 50 02 00 01 00 00 00 0A 00 02 00 00 00 00 00 00 00 00 00 00 00",
            ZORV_NotificationId_NesbinIoTriggerParamsChanged, 1, 4);
    EXPECT_EQ(Setting(*triggers_, "triggers.io1.mode"), 2);
    EXPECT_EQ(Setting(*triggers_, "triggers.io1.polarity"), 1);
    EXPECT_EQ(Setting(*triggers_, "triggers.io2.mode"), 10);
    EXPECT_EQ(Setting(*triggers_, "triggers.io2.polarity"), 2);
    // Changes bytes that belong to no setting, AB CD between the two lines and the final 11, so no
    // setting update is awaited. These are the bytes that must come back in the write below.
    Receive("8F 06 14 00 81 50 02 00 01 00 AB CD 0A 00 02 00 00 00 00 00 00 00 00 00 00 11",
            ZORV_NotificationId_NesbinIoTriggerParamsChanged, 2, 0);
    // 5 is not among the named modes, yet it is accepted and sent: the list of values offers names
    // and does not restrict writes.
    EXPECT_EQ(triggers_->SetSetting("triggers.io1.mode", Testing::Integer(5), std::nullopt), ResultCode::Success);

    // Gives the twelve trailing bytes distinct values, so a dropped, cleared or shifted byte would
    // show in the request.
    Receive("8C 06 10 00 81 50 02 00 32 00 01 02 03 04 05 06 07 08 09 0A 0B 0C",
            ZORV_NotificationId_NesbinMmiParamsChanged, 1, 2);
    ZORV_Setting wheel{};
    ASSERT_EQ(panel_->GetSetting("device.controls.wheelStepSize", wheel, 0ms), ResultCode::Success);
    DiscreteValues steps;
    // The names come from the setting's store; at(0) is the wheel step size because it is the
    // first setting in the feature's order. Both at() calls throw if the entry is absent, which
    // fails the test.
    std::vector<std::shared_ptr<ISettingStore>> stores;
    panel_->GetSettingStores(stores);
    stores.at(0)->GetDiscreteValues(steps);
    EXPECT_EQ(steps.at(std::int64_t{wheel.value.integerValue}), "Fast");
    EXPECT_EQ(Setting(*panel_, "device.display.intensity"), 50);
    for (const std::int64_t refused : {101, -1}) {
        EXPECT_EQ(panel_->SetSetting("device.display.intensity", Testing::Integer(refused), std::nullopt),
                  ResultCode::InvalidArgument)
            << refused;
    }
    // Like the trigger mode, a step size outside the named 0 to 2 is sent as given.
    EXPECT_EQ(panel_->SetSetting("device.controls.wheelStepSize", Testing::Integer(7), std::nullopt),
              ResultCode::Success);
    EXPECT_EQ(WrittenAfter(2),
              "8D 06 14 00 D0 01 05 00 01 00 AB CD 0A 00 02 00 00 00 00 00 00 00 00 00 00 11 | "
              "8A 06 10 00 D0 01 07 00 32 00 01 02 03 04 05 06 07 08 09 0A 0B 0C");
}

// ---- Bit-packed I/O settings ----

struct TkPacking {
    // Seven one-byte fields: the two selectors, then five values that each correspond to one bit
    // of the payload.
    ZORV_PZ_OrbisenseUlvaroIoSettings record;
    // The same settings as sent on the line, eight bytes in hex.
    std::string payload;
};

ZORV_PZ_OrbisenseUlvaroIoSettings TkPacked(std::string_view payload) {
    const Testing::Bytes bytes = Hex(payload);
    return OrbisenseUlvaroIoSettingsDeviceFeature::Unpack(bytes);
}

std::string TkPayload(const ZORV_PZ_OrbisenseUlvaroIoSettings& record) {
    // Filled with EE so that Pack has to write all eight bytes: one that it skipped, or into which
    // it merely merged bits, would still show parts of EE in the result.
    Testing::Bytes payload(8, std::byte{0xEE});
    OrbisenseUlvaroIoSettingsDeviceFeature::Pack(record, payload);
    return ToHex(payload);
}

std::string TkRecord(const ZORV_PZ_OrbisenseUlvaroIoSettings& record) {
    // Compares records through their raw bytes, which makes a mismatch print as hex. It works
    // because the record is made of single bytes, seven in all, with no padding between them.
    const auto* bytes = reinterpret_cast<const std::byte*>(&record);
    return ToHex(Testing::Bytes(bytes, bytes + sizeof(record)));
}

TEST(OrbisenseUlvaroPackingTest, RecordsAndPayloadsTranslateBothWays) {
    // Unpacking: the selectors read 1 only for 1; only the layout's bits count.
    const TkPacking received[] = {
        {{2, 1, 1, 1, 0, 0, 1}, "02 00 01 00 10 00 01 01"},
        {{2, 2, 0, 0, 0, 0, 0}, "00 00 00 00 00 00 00 00"},
        {{2, 1, 0, 0, 0, 0, 0}, "07 FF 01 FF EE FF EE FE"},
        {{1, 1, 1, 1, 1, 1, 1}, "01 00 01 00 11 00 11 01"},
    };
    // Row 1 traced: 10 in byte 4 has bit 4 set and bit 0 clear, and 01 in byte 6 has bit 0 set and
    // bit 4 clear. Row 3 sets the bits around these and leaves the layout's own bits clear, so its
    // five values are 0. A selector of 0 or 7 reads as 2.
    for (const TkPacking& row : received) {
        EXPECT_EQ(TkRecord(TkPacked(row.payload)), TkRecord(row.record)) << row.payload;
    }
    // Packing: the selectors go as they are; only 1 sets a bit.
    const TkPacking sent[] = {
        {{2, 1, 1, 1, 1, 1, 1}, "02 00 01 00 11 00 11 01"},
        {{0, 0, 2, 2, 2, 2, 2}, "00 00 00 00 00 00 00 00"},
        {{1, 2, 0, 1, 0, 0, 1}, "01 00 02 00 10 00 00 01"},
        {{7, 9, 1, 0, 1, 1, 0}, "07 00 09 00 01 00 11 00"},
    };
    // Packing is not the mirror of unpacking for odd values: selector 0 is sent as 0 although it
    // would be read back as 2, and a field of 2 leaves its bit clear and would be read back as 0.
    for (const TkPacking& row : sent) {
        EXPECT_EQ(TkPayload(row.record), row.payload) << TkRecord(row.record);
    }
}

TEST_F(TrackingSignalBedTest, TheBitPackedSettingsRefuseTheSelectorsTheProductLacks) {
    // A first store, so all five settings are announced. The two selectors are part of the record
    // but are not settings.
    Receive("ED 07 08 00 81 50 02 00 01 00 10 00 01 01", ZORV_NotificationId_OrbisenseUlvaroIoSettingsChanged, 1, 5);
    ZORV_PZ_OrbisenseUlvaroIoSettings settings{};
    ASSERT_EQ(ulvaro_->GetOrbisenseUlvaroIoSettings(&settings, 0ms), ResultCode::Success);
    EXPECT_EQ(TkRecord(settings), "02 01 01 01 00 00 01");
    EXPECT_EQ(Setting(*ulvaro_, "io.signalSource"), 1);
    EXPECT_EQ(Setting(*ulvaro_, "io.channel2SignalRange"), 1);

    // The first call fails on selector1 = 1, the second on selector2 = 2; the other selector is
    // acceptable in each, so both checks are exercised separately.
    EXPECT_EQ(ulvaro_->SetOrbisenseUlvaroIoSettings({1, 1, 1, 1, 1, 1, 1}), ResultCode::DeviceNotSupported);
    EXPECT_EQ(ulvaro_->SetOrbisenseUlvaroIoSettings({2, 2, 1, 1, 1, 1, 1}), ResultCode::DeviceNotSupported);
    // The refusal comes before anything is sent.
    EXPECT_TRUE(bed_.controller.Requests().empty());
    EXPECT_EQ(ulvaro_->SetOrbisenseUlvaroIoSettings({2, 1, 1, 1, 1, 1, 1}), ResultCode::Success);
    EXPECT_EQ(WrittenAfter(1), "EB 07 08 00 D0 01 02 00 01 00 11 00 11 01");

    // A value other than 1 goes as a clear bit but is cached as given; the
    // controller's answer then brings the change back.
    EXPECT_EQ(ulvaro_->SetOrbisenseUlvaroIoSettings({2, 1, 1, 1, 2, 1, 1}), ResultCode::Success);
    // The cache holds the 2 as given, while the request carried 01 in byte 6 with bit 4, the
    // output signal, clear.
    EXPECT_EQ(Setting(*ulvaro_, "io.outputSignal"), 2);
    // Discards the announcements of the reply and the two sets, so the next comparison contains
    // just those of the controller's answer.
    notifications_.TakeEvents();
    // The fourth announcement: one came from the first reply and one from each accepted set. Bit 4
    // of byte 6 is clear, so the output signal goes from the cached 2 to 0 and is the single
    // setting to change.
    Receive("ED 07 08 00 81 50 02 00 01 00 11 00 01 01", ZORV_NotificationId_OrbisenseUlvaroIoSettingsChanged, 4, 1);
    EXPECT_EQ(notifications_.TakeEvents(), (TkEvents{"#106", "io.outputSignal"}));
    EXPECT_EQ(Setting(*ulvaro_, "io.outputSignal"), 0);

    // The controller reports selector2 2, which this product cannot send.
    Receive("ED 07 08 00 81 50 02 00 02 00 11 00 01 01", ZORV_NotificationId_OrbisenseUlvaroIoSettingsChanged, 5, 0);
    // A setting write sends the whole cached record, selectors included. The new value would be
    // fine, but the cached selector2 of 2 makes the write fail.
    EXPECT_EQ(ulvaro_->SetSetting("io.signalSource", Testing::Integer(1), std::nullopt),
              ResultCode::DeviceNotSupported);
    // Still the two requests from before, so the refused setting write sent nothing.
    EXPECT_EQ(WrittenAfter(2), "EB 07 08 00 D0 01 02 00 01 00 11 00 11 01 | EB 07 08 00 D0 01 02 00 01 00 11 00 01 01");
}

TEST(OrbisenseUlvaroOptionTest, AControllerWithBothOptionsTakesEitherSelector) {
    Testing::ScriptedModuleBed bed(0x50, std::byte{0x00});
    // The two true arguments are the selector options, both off in the fixture.
    auto feature = bed.module.Add(std::make_shared<OrbisenseUlvaroIoSettingsDeviceFeature>(
        FirmwareVersion(), true, true, std::make_shared<Protocol::Qel::StandardQelCommand>()));
    bed.Initialize();
    // Combines the two selector values that the fixture's feature refuses. No record has been
    // received, which shows that setting a full record does not need a cached one.
    EXPECT_EQ(feature->SetOrbisenseUlvaroIoSettings({1, 2, 0, 0, 0, 0, 0}), ResultCode::Success);
    // An ASSERT, since at(0) below would throw if there were no request.
    ASSERT_TRUE(bed.controller.WaitForRequests(1, TkPatience));
    EXPECT_EQ(ToHex(bed.controller.Requests().at(0)), "EB 07 08 00 D0 01 01 00 02 00 00 00 00 00");
}

// ---- X/Y scan ----

std::string TkScanRecord(std::uint8_t sequence, std::uint8_t fill) {
    // 100 bytes, the payload length of a scan packet. The fill makes records distinguishable
    // throughout, not just by the sequence number in the first two bytes.
    Testing::Bytes record(100, std::byte{fill});
    record[0] = std::byte{sequence};
    record[1] = std::byte{0};
    return ToHex(record);
}

// 64 00 is the payload length of 100, which with the header gives the 106 bytes the feature
// expects.
std::string TkScanPacket(const std::string& record) { return "A1 06 64 00 81 50 " + record; }

std::string TkScanTaken(NesbinScanDeviceFeature& scan) {
    ZORV_PZ_NesbinScanData data{};
    // Offers a one-second wait on purpose: an empty queue is expected to answer at once all the
    // same.
    const ResultCode taken = scan.GetNesbinScanData(&data, 1000ms);
    if (taken != ResultCode::Success) {
        // Turns a failure into text, so a single comparison can expect either a record or a result
        // code.
        return "code " + std::to_string(static_cast<unsigned>(taken));
    }
    return ToHex(Testing::Bytes(reinterpret_cast<const std::byte*>(&data),
                                reinterpret_cast<const std::byte*>(&data) + sizeof(data)));
}

TEST_F(TrackingSignalBedTest, ScanRecordsComeOutOldestFirstAndAStartDropsTheOldScan) {
    ZORV_PZ_NesbinScanData data{};
    EXPECT_EQ(scan_->GetNesbinScanData(&data, -1ms), ResultCode::DataNotLoaded);  // never waits
    // A record of an earlier scan. It has to be in the queue before the start below, hence the
    // wait; arriving later it would count as part of the new scan.
    bed_.controller.Push(TkScanPacket(TkScanRecord(9, 9)));
    ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_NesbinScanDataReceived, TkPatience, 1));

    // Drops record 9 from the queue; the first record taken below is the new scan's.
    EXPECT_EQ(scan_->StartNesbinScan(), ResultCode::Success);
    const std::string first = TkScanRecord(0, 0x30);
    const std::string second = TkScanRecord(1, 0x31);
    // The second record comes twice with the same sequence number. Both copies are kept, as the
    // queue does not look for duplicates.
    for (const std::string& record : {first, second, second}) {
        bed_.controller.Push(TkScanPacket(record));
    }
    // Four counts the old record too. Once it is reached, the three new ones have been announced
    // and can be read.
    ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_NesbinScanDataReceived, TkPatience, 4));
    // Stopping leaves the queue alone: the records are still fetched afterwards.
    EXPECT_EQ(scan_->StopNesbinScan(), ResultCode::Success);
    EXPECT_EQ(WrittenAfter(2), "A0 06 05 05 50 01 | A2 06 00 00 50 01");

    // A null destination takes nothing.
    EXPECT_EQ(scan_->GetNesbinScanData(nullptr, 0ms), ResultCode::InvalidArgument);
    // The oldest record is still there after the call with a null destination.
    EXPECT_EQ(TkScanTaken(*scan_), first);
    EXPECT_EQ(TkScanTaken(*scan_), second);
    EXPECT_EQ(TkScanTaken(*scan_), second);
    // The three records have been taken, so the queue is empty and the helper returns a result
    // code.
    EXPECT_EQ(TkScanTaken(*scan_), "code 22");
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_NesbinScanDataReceived), 4u);
    // Just the start and the stop. Reading a record, or finding none, sends no request, unlike the
    // other features, which can ask the controller.
    EXPECT_EQ(bed_.controller.Requests().size(), 2u);
}

TEST(NesbinScanUnboundTest, BeforeTheDeviceBindsTheFeatureEveryOperationGives19AndTheQueueStays) {
    // Initialize is left until later on purpose, so that the feature can be tried while it is
    // unbound.
    Testing::ScriptedModuleBed bed(0x50, std::byte{0x00});
    auto scan = bed.module.Add(std::make_shared<NesbinScanDeviceFeature>(
        FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()));
    const std::string record = TkScanRecord(3, 0x77);
    // Handed straight to the handler, since the bed is not running yet. The record is queued even
    // though the feature has no device.
    ASSERT_TRUE(scan->ProcessQelMessage(0x06A1, Hex(TkScanPacket(record))));
    ZORV_PZ_NesbinScanData data{};
    EXPECT_EQ(scan->StartNesbinScan(), ResultCode::NotInitialized);
    EXPECT_EQ(scan->StopNesbinScan(), ResultCode::NotInitialized);
    // Refused although a record is waiting, and without taking it.
    EXPECT_EQ(scan->GetNesbinScanData(&data, 0ms), ResultCode::NotInitialized);
    bed.Initialize();
    // The record queued before binding is still there, so neither the refused start nor Initialize
    // emptied the queue.
    EXPECT_EQ(TkScanTaken(*scan), record);
    EXPECT_TRUE(bed.controller.Requests().empty());
}

TEST(NesbinScanCapTest, AFullQueueDropsItsOldestRecordsWithOneWarningPerScan) {
    Testing::ScriptedModuleBed bed(0x50, std::byte{0x00});
    auto scan = bed.module.Add(std::make_shared<NesbinScanDeviceFeature>(
        FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()));
    bed.Initialize();
    // Must match the logged text exactly, including the number, which is the value of
    // MaxQueuedRecords written out.
    const std::string warning =
        "The X/Y scan queue holds 65536 records not yet fetched: the oldest are dropped as "
        "new ones arrive.";
    // Records carry their arrival number in their first two bytes.
    const auto fill = [&](std::size_t count) {
        Testing::Bytes packet = Hex(TkScanPacket(TkScanRecord(0, 0)));
        for (std::size_t i = 0; i < count; ++i) {
            // Bytes 6 to 8 of the packet are the first three of the record. Three are needed
            // because the numbers pass 65535: 65538 is stored as 02 00 01, and with two bytes it
            // would look like record 2.
            packet[6] = static_cast<std::byte>(i & 0xFFU);
            packet[7] = static_cast<std::byte>((i >> 8U) & 0xFFU);
            packet[8] = static_cast<std::byte>((i >> 16U) & 0xFFU);
            ASSERT_TRUE(scan->ProcessQelMessage(0x06A1, packet));
        }
    };
    // Takes the oldest record and rebuilds its number from the three bytes that fill wrote, so 02
    // 00 01 gives 65538. Each call removes a record from the queue.
    const auto next = [&] {
        ZORV_PZ_NesbinScanData data{};
        EXPECT_EQ(scan->GetNesbinScanData(&data, 0ms), ResultCode::Success);
        return data.data[0] | (data.data[1] << 8U) | (data.data[2] << 16U);
    };
    // Sends numbers 0 to 65538, three more than fit. Records 0, 1 and 2 are dropped, so 3 is the
    // oldest left, and the three drops share one warning. The handler runs on this thread, so the
    // log can be checked without waiting.
    fill(NesbinScanDeviceFeature::MaxQueuedRecords + 3);
    EXPECT_EQ(bed.log->Count(warning), 1u);
    EXPECT_EQ(next(), 3);

    // Empties the queue and allows the warning to be given again.
    ASSERT_EQ(scan->StartNesbinScan(), ResultCode::Success);
    fill(NesbinScanDeviceFeature::MaxQueuedRecords);
    EXPECT_EQ(bed.log->Count(warning), 1u);  // full, nothing dropped yet
    // Numbering starts at 0 again in each fill. These two push out records 0 and 1 of the fill
    // before, so the next one read is 2, while the new 0 and 1 wait at the end of the queue.
    fill(2);
    EXPECT_EQ(bed.log->Count(warning), 2u);  // re-armed by the start
    EXPECT_EQ(next(), 2);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
