// The piezo channel's value and parameter features: output voltage and
// position, loop mode with its verified set, and the output voltage and
// travel limits that keep the unit converter in step.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devices/converters/iunitconverterconsumer.h"
#include "devices/converters/unitprovider.h"
#include "devices/features/drive/piezounitconverterdevicefeature.h"
#include "devices/features/piezo/maxoutputvoltageparamsdevicefeature.h"
#include "devices/features/piezo/maxtraveldevicefeature.h"
#include "devices/features/piezo/outputvoltagedevicefeature.h"
#include "devices/features/piezo/piezostatusbitsdevicefeature.h"
#include "devices/features/piezo/positioncontrolmodedevicefeature.h"
#include "devices/features/piezo/positiondevicefeature.h"
#include "support/featurebed.h"
#include "support/hexbytes.h"
#include "support/parameterfeaturebed.h"
#include "support/parameterfeaturesuite.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {
namespace {

using namespace std::chrono_literals;
using namespace Testing::ParameterSuite;
using Converters::ConversionMeasure;
using Converters::ConverterUnit;
using Testing::Hex;
using Testing::Integer;
using Testing::ParameterFeatureBed;
using Testing::ToHex;

// Upper limit for waits on things the reader thread does, such as logging or announcing a pushed
// packet. The getters take their own, much shorter waits instead.
constexpr auto PzPatience = 60s;

// Takes every limit; the suite looks at the wire, not the converter.
class PzAcceptingConverter : public IUpdatePiezoUnitConverterMaxVoltage, public IUpdatePiezoUnitConverterMaxTravel {
public:
    ResultCode UpdateMaxVoltage(std::uint16_t) override { return ResultCode::Success; }
    ResultCode UpdateMaxTravel(std::uint16_t) override { return ResultCode::Success; }
};

// Both limit cases share this one object. It is a function-local static because the features take
// the converter by reference, so it has to stay valid after the factory lambda has returned. It
// keeps no state, so nothing carries over from one case to the next.
PzAcceptingConverter& PzSuiteConverter() {
    static PzAcceptingConverter converter;
    return converter;
}

// Rows are filled by position, and trailing fields left out keep their defaults. The three message
// ids run set, request, reply: the later tests send 0x0640 to set the mode and 0x0641 to ask for
// it, and 0x0642 brings the answer. The number after them is the value's size in bytes, and the
// next is the notification id, so 27 here shows up as "#27" in the recorded events.
std::vector<FeatureCase> PiezoCases() {
    return {
        {"PiezoMaxOutputVoltage",
         MakerFrom<MaxOutputVoltageParamsDeviceFeature>([](auto command) {
             return std::make_shared<MaxOutputVoltageParamsDeviceFeature>(FirmwareVersion(), PzSuiteConverter(),
                                                                          std::move(command));
         }),
         0x0680,
         0x0681,
         0x0682,
         4,
         27,
         "Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_OUTPUTMAXVOLTS",
         {{"outputVoltage.voltageRange", 0, 2, false, {}, {}, false, "Output Voltage|Range", 0, 0,
           {{750, "75 V"}, {1000, "100 V"}, {1500, "150 V"}}}},
         {"outputVoltage.voltageRange"},
         0,
         ResultCode::DataNotLoaded,
         true,
         std::nullopt,
         false,
         // A set sends the controller's second word as 0.
         [](Testing::Bytes& record) { record[2] = record[3] = std::byte{0}; }},
        {"PiezoMaxTravel",
         MakerFrom<MaxTravelDeviceFeature>([](auto command) {
             return std::make_shared<MaxTravelDeviceFeature>(FirmwareVersion(), PzSuiteConverter(),
                                                             std::move(command));
         }),
         0x064F,
         0x0650,
         0x0651,
         2,
         28,
         "HCMSG_PZ_GET_MAXTRAVEL",
         {{"travelRange.maximumTravel", 0, 2, false, 0, 32767, false, "Travel Range|Maximum Travel", 14, 5, {}}},
         {"travelRange.maximumTravel"}},
        {"PiezoPositionControlMode",
         MakerFrom<PositionControlModeDeviceFeature>([](auto command) {
             // The mode list passed here has to cover the discrete values in this row's setting,
             // because the feature refuses to send a mode that its list lacks.
             return std::make_shared<PositionControlModeDeviceFeature>(
                 FirmwareVersion(), std::vector<ZORV_PZ_PositionControlMode>{1, 2, 3, 4}, 0ms, std::move(command));
         }),
         0x0640,
         0x0641,
         0x0642,
         1,
         33,
         "HCMSG_PZ_GET_POSCONTROLMODE",
         {{"controlLoops.loopMode", 0, 1, false, {}, {}, false, "Control Loops|Loop Mode", 0, 0,
           {{1, "Open Loop"}, {2, "Closed Loop"}, {3, "Open Loop Smooth"}, {4, "Closed Loop Smooth"}}}},
         {"controlLoops.loopMode"},
         0,
         ResultCode::DataNotLoaded,
         true,
         2},
    };
}

// ValuesIn copies the rows, so the temporary vector may go away afterwards. CaseName supplies the
// name under which each row's tests are reported.
INSTANTIATE_TEST_SUITE_P(Piezo, ParameterFeaturesTest, ::testing::ValuesIn(PiezoCases()), CaseName);

// Every feature of one channel (0x50, channel 1) on one module, the limits
// feeding a real piezo unit converter.
class PiezoChannelTest : public ::testing::Test {
protected:
    // The member initializers have already added the features to the module when this body runs.
    // The recorder is registered before Initialize so that it is in place before the bed starts
    // working, and no announcement can be missed.
    PiezoChannelTest() {
        for (DeviceFeature* feature : std::initializer_list<DeviceFeature*>{
                 voltage_.get(), position_.get(), mode_.get(), maxVoltage_.get(), maxTravel_.get(), bits_.get()}) {
            feature->RegisterNotificationConsumer(&notifications_);
        }
        bed_.Initialize();
    }
    // The features were given a raw pointer to notifications_. Members are destroyed in reverse
    // order, so the recorder goes before bed_ does; unregistering here, while everything is still
    // alive, leaves no feature with a dangling pointer.
    ~PiezoChannelTest() override {
        for (DeviceFeature* feature : std::initializer_list<DeviceFeature*>{
                 voltage_.get(), position_.get(), mode_.get(), maxVoltage_.get(), maxTravel_.get(), bits_.get()}) {
            feature->UnregisterNotificationConsumer(&notifications_);
        }
    }

    // Puts the firmware version first and a fresh command object last, with the feature's own
    // arguments in between. Those are forwarded, so a converter passed as a reference reaches the
    // constructor as that same object and not as a copy. It runs inside member initializers and
    // uses bed_, which must therefore be declared before every member built with it.
    template <typename F, typename... Args>
    std::shared_ptr<F> Add(Args&&... args) {
        return bed_.module.Add(std::make_shared<F>(FirmwareVersion(), std::forward<Args>(args)...,
                                                   std::make_shared<Protocol::Qel::StandardQelCommand>()));
    }
    // Joins all requests the controller has received so far, in order, with " | " between them.
    // Because nothing is filtered out, comparing the result also proves that no additional request
    // was sent.
    std::string Written() {
        std::string written;
        for (const Testing::Bytes& request : bed_.controller.Requests()) {
            written += (written.empty() ? "" : " | ") + ToHex(request);
        }
        return written;
    }
    // Returns nullopt when the conversion fails, so a comparison with an expected voltage fails as
    // well instead of reading the initial 0 as a result.
    std::optional<double> Volts(std::int64_t counts) {
        double volts = 0;
        ConverterUnit unit{};
        if (converter_.ConvertToPhysicalUnits(ConversionMeasure::Voltage, counts, volts, unit) != ResultCode::Success) {
            return std::nullopt;
        }
        return volts;
    }

    // The declaration order matters from here on. converter_ is built from units_, the limit
    // features take references to converter_, and Add needs bed_. Destruction runs the other way
    // round, so the converter outlives the features and the bed.
    std::shared_ptr<Converters::UnitProvider> units_ = std::make_shared<Converters::UnitProvider>();
    PiezoUnitConverterDeviceFeature converter_{units_};
    Testing::ScriptedModuleBed bed_;
    Testing::NamedNotificationRecorder notifications_;
    std::shared_ptr<OutputVoltageDeviceFeature> voltage_ = Add<OutputVoltageDeviceFeature>();
    std::shared_ptr<PositionDeviceFeature> position_ = Add<PositionDeviceFeature>();
    std::shared_ptr<PositionControlModeDeviceFeature> mode_ =
        Add<PositionControlModeDeviceFeature>(std::vector<ZORV_PZ_PositionControlMode>{1, 2, 3, 4}, 0ms);
    // This feature and the travel feature below feed the same converter_, each through its own
    // interface, so one converter holds both the voltage and the distance scale.
    std::shared_ptr<MaxOutputVoltageParamsDeviceFeature> maxVoltage_ =
        Add<MaxOutputVoltageParamsDeviceFeature>(static_cast<IUpdatePiezoUnitConverterMaxVoltage&>(converter_));
    std::shared_ptr<MaxTravelDeviceFeature> maxTravel_ =
        Add<MaxTravelDeviceFeature>(static_cast<IUpdatePiezoUnitConverterMaxTravel&>(converter_));
    std::shared_ptr<PiezoStatusBitsDeviceFeature> bits_ = Add<PiezoStatusBitsDeviceFeature>();
};

// Each packet is well formed in itself: its length field matches the bytes that follow the
// six-byte header, for example 03 00 and nine bytes in total. Only the size expected for that
// particular message is wrong, so the complaint has to come from the feature and carry its message
// name.
TEST_F(PiezoChannelTest, RepliesOfTheWrongSizeAreLoggedWithTheirOwnNames) {
    struct SizeComplaint {
        std::string packet;
        std::string text;
    };
    const SizeComplaint complaints[] = {
        {"45 06 03 00 81 50 01 00 FF", "HCMSG_PZ_GET_OUTPUTVOLTS packet with unexpected size (9 bytes, expected 10)"},
        {"48 06 05 00 81 50 01 00 64 00 00",
         "HCMSG_PZ_GET_OUTPUTPOS packet with unexpected size (11 bytes, expected 10)"},
        {"42 06 02 00 81 50 01 02", "HCMSG_PZ_GET_POSCONTROLMODE packet with unexpected size (8 bytes, expected 6)"},
        {"82 06 07 00 81 50 01 00 E8 03 00 00 00",
         "Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_OUTPUTMAXVOLTS packet with unexpected "
         "size (13 bytes, expected 12)"},
        {"51 06 06 00 81 50 01 00 10 27 00 00",
         "HCMSG_PZ_GET_MAXTRAVEL packet with unexpected size (12 bytes, expected 10)"},
        {"5C 06 05 00 81 50 01 00 10 00 00",
         "HCMSG_PZ_GET_PZSTATUSBITS packet with unexpected size (11 bytes, expected 12)"},
    };
    // Waiting for each complaint before pushing the next also makes sure that the reader thread
    // has dealt with every packet before the caches are checked below.
    for (const SizeComplaint& complaint : complaints) {
        bed_.controller.Push(complaint.packet);
        EXPECT_TRUE(bed_.log->WaitFor("Received " + complaint.text + ". The packet was ignored.", PzPatience))
            << complaint.text;
    }
    // With a wait of 0ms the getters answer from the cache alone, so DataNotLoaded shows that the
    // malformed packets stored nothing.
    std::int16_t value = 0;
    EXPECT_EQ(voltage_->GetOutputVoltage(&value, 0ms), ResultCode::DataNotLoaded);
    EXPECT_EQ(position_->GetPosition(&value, 0ms), ResultCode::DataNotLoaded);
    EXPECT_TRUE(notifications_.Events().empty());
}

TEST_F(PiezoChannelTest, AnOutputVoltageSetIsCachedAsSentAndAPositionSetIsNot) {
    std::int16_t value = 0;
    EXPECT_EQ(voltage_->GetOutputVoltage(&value, 0ms), ResultCode::DataNotLoaded);

    // The same value is set twice on purpose. Both sets go out on the wire, but only the first
    // changes the cache, so a single "#29" is announced.
    EXPECT_EQ(voltage_->SetOutputVoltage(-1), ResultCode::Success);
    EXPECT_EQ(voltage_->SetOutputVoltage(-1), ResultCode::Success);
    EXPECT_EQ(voltage_->GetOutputVoltage(&value, 0ms), ResultCode::Success);
    EXPECT_EQ(value, -1);

    // The position is cached only from the controller's reports. A successful set therefore leaves
    // the getter without data and announces nothing.
    EXPECT_EQ(position_->SetPosition(100), ResultCode::Success);
    EXPECT_EQ(position_->GetPosition(&value, 0ms), ResultCode::DataNotLoaded);

    // In the first request, 43 06 is the id 0x0643 in little-endian order, 04 00 the data length,
    // D0 the destination 0x50 with the 0x80 flag for attached data, 01 the source, 01 00 the
    // channel and FF FF the value -1. The 0ms reads above add no requests of their own.
    EXPECT_EQ(Written(),
              "43 06 04 00 D0 01 01 00 FF FF | 43 06 04 00 D0 01 01 00 FF FF | 46 06 04 00 D0 01 01 00 64 00");
    EXPECT_EQ(notifications_.Events(), std::vector<std::string>{"#29"});
}

TEST_F(PiezoChannelTest, ReportedPositionsOfTheOwnChannelAreCachedAndChangesAnnouncedOnce) {
    // 00 80 is 0x8000 in little-endian order, which read as a signed 16-bit value gives -32768,
    // the lowest position. The last push, FF 7F, gives the highest, 32767.
    bed_.controller.Expect("47 06 01 00 50 01").Reply("48 06 04 00 81 50 01 00 00 80");
    std::int16_t value = 0;
    EXPECT_EQ(position_->GetPosition(&value, 1000ms), ResultCode::Success);
    EXPECT_EQ(value, -32768);

    // A repeat, another channel's report, then a change.
    bed_.controller.Push("48 06 04 00 81 50 01 00 00 80");
    bed_.controller.Push("48 06 04 00 81 50 02 00 11 11");
    bed_.controller.Push("48 06 04 00 81 50 01 00 FF 7F");
    // The first load counts as one change, so the second announcement belongs to the last push.
    // The reports are handled in order, which means the repeat and the channel 2 report have been
    // processed by then, and exactly two events prove that neither was announced.
    ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_PositionChanged, PzPatience, 2));
    EXPECT_EQ(position_->GetPosition(&value, 0ms), ResultCode::Success);
    EXPECT_EQ(value, 32767);
    EXPECT_EQ(notifications_.Events(), (std::vector<std::string>{"#32", "#32"}));

    // A null pointer only asks.
    bed_.controller.Expect("47 06 01 00 50 01");
    EXPECT_EQ(position_->GetPosition(nullptr, 0ms), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

// The cache is written on the reader thread and read by callers: a read
// sees one of the stored values whole (and TSan sees no race).
TEST_F(PiezoChannelTest, TheValueCacheIsReadWholeWhileTheReaderStoresIt) {
    // Fills the cache before the thread starts, because the loop below asserts success on every
    // read and an empty cache would answer DataNotLoaded.
    ASSERT_EQ(voltage_->StoreOutputVoltage(0x0102), ResultCode::Success);
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        // Alternates between 0x0304 and 0x0102, which differ in both bytes. A read that mixed two
        // stores would yield 0x0104 or 0x0302, and the check in the main loop accepts neither.
        for (int i = 0; i < 20000 && !stop; ++i) {
            EXPECT_TRUE(voltage_->ProcessQelMessage(0x0645, Hex(i % 2 == 0 ? "45 06 04 00 81 50 01 00 04 03"
                                                                           : "45 06 04 00 81 50 01 00 02 01")));
        }
        stop = true;
    });
    std::int16_t value = 0;
    while (!stop) {
        ASSERT_EQ(voltage_->GetOutputVoltage(&value, 0ms), ResultCode::Success);
        ASSERT_TRUE(value == 0x0102 || value == 0x0304) << value;
    }
    reader.join();
}

TEST_F(PiezoChannelTest, AModeSetIsCachedAtOnceAndAModeTheSettingCannotTakeIsRefused) {
    // A wait of 0ms skips the verification: only the set is sent, with no request to read the mode
    // back. The message is a bare six-byte header with the channel in its third byte and the mode
    // in the fourth, so the destination stays 0x50 without the data flag.
    EXPECT_EQ(mode_->SetPositionControlMode(ZORV_PositionControlMode_ClosedLoop, 0ms), ResultCode::Success);
    EXPECT_EQ(Written(), "40 06 01 02 50 01");
    ZORV_PZ_PositionControlMode mode = 0;
    EXPECT_EQ(mode_->GetPositionControlMode(&mode, 0ms), ResultCode::Success);
    EXPECT_EQ(mode, 2);
    // The setting has to follow a mode set through the typed method, and its name is announced
    // right after the feature's own "#33".
    ZORV_Setting setting{};
    ASSERT_EQ(mode_->GetSetting("controlLoops.loopMode", setting, 0ms), ResultCode::Success);
    const std::int64_t loopMode = setting.value.integerValue;  // a copy: the record is packed
    EXPECT_EQ(loopMode, 2);
    EXPECT_EQ(notifications_.Events(), (std::vector<std::string>{"#33", "controlLoops.loopMode"}));

    // The setting has no range, so a mode no product lists reaches the set.
    EXPECT_EQ(mode_->SetSetting("controlLoops.loopMode", Integer(7), std::nullopt), ResultCode::DeviceNotSupported);
    // Still only the request from the first set, so mode 7 was turned down before anything was
    // sent.
    EXPECT_EQ(bed_.controller.Requests().size(), 1u);
}

TEST(PiezoPositionControlModeTest, OnlyTheProductsModesAreSentAndOffered) {
    // Smooth open loop is mode 3, which this product's list of 1 and 2 lacks. The refusal comes
    // before any traffic, so the 500ms wait is not used.
    ParameterFeatureBed<PositionControlModeDeviceFeature> f{
        FirmwareVersion(), std::vector<ZORV_PZ_PositionControlMode>{1, 2}, 0ms};
    EXPECT_EQ(f.feature->SetPositionControlMode(ZORV_PositionControlMode_OpenLoopSmooth, 500ms),
              ResultCode::DeviceNotSupported);
    EXPECT_TRUE(f.bed.controller.Requests().empty());

    std::vector<std::shared_ptr<ISettingStore>> stores;
    f.feature->GetSettingStores(stores);
    ASSERT_EQ(stores.size(), 1u);
    // The same list also filters what the setting offers, which keeps a user interface from
    // showing a mode that the set would refuse.
    DiscreteValues offered;
    stores[0]->GetDiscreteValues(offered);
    EXPECT_EQ(offered, (DiscreteValues{{1, "Open Loop"}, {2, "Closed Loop"}}));
}

TEST(PiezoPositionControlModeTest, AVerifiedSetReadsTheModeBack) {
    struct Verification {
        std::optional<std::string> reply;
        std::chrono::milliseconds wait;
        ResultCode result;
        ZORV_PZ_PositionControlMode cached;
    };
    // In a reply the third byte is the channel and the fourth the mode. The second row reports
    // mode 1 after mode 2 was set: the set fails and the cache takes the reported mode. In the
    // last two rows no usable answer arrives, so the cache keeps the mode that was sent. Those
    // rows have to wait until the time runs out, hence the shorter 100ms.
    const Verification verifications[] = {
        {"42 06 01 02 01 50", 500ms, ResultCode::Success, 2},
        {"42 06 01 01 01 50", 500ms, ResultCode::Fail, 1},
        // Another channel's answer is no answer.
        {"42 06 02 02 01 50", 100ms, ResultCode::VerificationFailure, 2},
        {std::nullopt, 100ms, ResultCode::VerificationFailure, 2},
    };
    for (const Verification& v : verifications) {
        // A new bed for each row, so that neither a cached mode nor an open expectation can
        // influence the next one.
        ParameterFeatureBed<PositionControlModeDeviceFeature> f{
            FirmwareVersion(), std::vector<ZORV_PZ_PositionControlMode>{1, 2, 3, 4}, 0ms};
        f.bed.controller.Expect("40 06 01 02 50 01");
        // Kept as a reference so that the reply is attached to the expectation itself, and only in
        // rows that have one. Without a reply the request is still expected, but goes unanswered.
        auto& request = f.bed.controller.Expect("41 06 01 00 50 01");
        if (v.reply) {
            request.Reply(*v.reply);
        }
        const std::string label = v.reply.value_or("no reply");
        EXPECT_EQ(f.feature->SetPositionControlMode(ZORV_PositionControlMode_ClosedLoop, v.wait), v.result) << label;
        ZORV_PZ_PositionControlMode mode = 0;
        EXPECT_EQ(f.feature->GetPositionControlMode(&mode, 0ms), ResultCode::Success) << label;
        EXPECT_EQ(mode, v.cached) << label;
        EXPECT_TRUE(f.Met()) << label << f.bed.controller.Describe();
    }
}

// Counts the converter's updates.
class PzConversionCounter : public Converters::IUnitConverterConsumer {
public:
    void UpdateUnitConversion() override { ++updates; }
    // Atomic because the updates come from two threads: the test's own when it sets a limit, and
    // the reader's when a pushed packet changes it.
    std::atomic<int> updates{0};
};

TEST_F(PiezoChannelTest, TheMaximumOutputVoltageRescalesTheConverterOnEveryChange) {
    auto counter = std::make_shared<PzConversionCounter>();
    converter_.RegisterUpdateUnitConversion(counter);

    EXPECT_EQ(maxVoltage_->SetMaxOutputVoltage(1000), ResultCode::Success);
    EXPECT_EQ(Written(), "80 06 06 00 D0 01 01 00 E8 03 00 00");
    // Starts with values that differ from the expected ones, so the 0 in reserved proves that the
    // getter wrote the field.
    ZORV_PZ_MaxOutputVoltageParams params{1, 1};
    EXPECT_EQ(maxVoltage_->GetMaxOutputVoltageParams(&params, 0ms), ResultCode::Success);
    EXPECT_EQ(params.voltageRange, 1000);
    EXPECT_EQ(params.reserved, 0);
    // The range counts tenths of a volt and 32767 is full scale, so a range of 1000 converts to
    // 100 V, and the 1500 pushed below (DC 05) to 150 V.
    EXPECT_EQ(Volts(32767), 100.0);
    EXPECT_EQ(counter->updates, 1);

    // The second word alone changes: announced and rescaled, the setting
    // left alone.
    bed_.controller.Push("82 06 06 00 81 50 01 00 DC 05 00 00");
    bed_.controller.Push("82 06 06 00 81 50 01 00 DC 05 07 00");
    // The set above was the first announcement and the two pushes are the second and third. The
    // converter is checked straight after this wait, so it has to be rescaled before the
    // notification goes out.
    ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_MaxOutputVoltageParamsChanged, PzPatience, 3));
    EXPECT_EQ(Volts(32767), 150.0);
    EXPECT_EQ(counter->updates, 3);
    EXPECT_EQ(notifications_.Events(),
              (std::vector<std::string>{"#27", "outputVoltage.voltageRange", "#27", "outputVoltage.voltageRange",
                                        "#27"}));

    // A range the converter refuses is still the channel's.
    bed_.controller.Push("82 06 06 00 81 50 01 00 00 00 00 00");
    ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_MaxOutputVoltageParamsChanged, PzPatience, 4));
    EXPECT_EQ(maxVoltage_->GetMaxOutputVoltageParams(&params, 0ms), ResultCode::Success);
    EXPECT_EQ(params.voltageRange, 0);
    // The cache now holds 0 while the converter keeps its last valid scale. The two may differ
    // after a refused range.
    EXPECT_EQ(Volts(32767), 150.0);
}

TEST_F(PiezoChannelTest, TheMaximumTravelKeepsItsRangeForSettingsAndRemovesTheDistanceAtZero) {
    // Travel counts tenths of a micrometre, so 200 makes full scale 20 µm.
    EXPECT_EQ(maxTravel_->SetMaxTravel(200), ResultCode::Success);
    double micrometres = 0;
    ConverterUnit unit{};
    ASSERT_EQ(converter_.ConvertToPhysicalUnits(ConversionMeasure::Distance, 32767, micrometres, unit),
              ResultCode::Success);
    EXPECT_DOUBLE_EQ(micrometres, 20.0);

    // The setting's upper limit is 32767, so 40000 is refused before anything is sent. Neither the
    // written requests nor the notification count below contain a trace of it.
    EXPECT_EQ(maxTravel_->SetSetting("travelRange.maximumTravel", Integer(40000), std::nullopt),
              ResultCode::InvalidArgument);
    EXPECT_EQ(maxTravel_->SetSetting("travelRange.maximumTravel", Integer(32767), std::nullopt), ResultCode::Success);

    // Zero is a valid limit for the channel and is sent and announced like any other, but it
    // leaves no scale for distances, so the conversion that worked before now fails.
    EXPECT_EQ(maxTravel_->SetMaxTravel(0), ResultCode::Success);
    EXPECT_EQ(converter_.ConvertToPhysicalUnits(ConversionMeasure::Distance, 32767, micrometres, unit),
              ResultCode::Fail);
    EXPECT_EQ(Written(),
              "4F 06 04 00 D0 01 01 00 C8 00 | 4F 06 04 00 D0 01 01 00 FF 7F | 4F 06 04 00 D0 01 01 00 00 00");
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_MaxTravelChanged), 3u);
}

TEST_F(PiezoChannelTest, StatusBitsAreAnnouncedOnlyWhenTheyChange) {
    // The four data bytes are little-endian: 10 00 00 80 reads as 0x80000010. The top bit is set,
    // so the value also shows that the bits are treated as unsigned.
    bed_.controller.Expect("5B 06 01 00 50 01").Reply("5C 06 06 00 81 50 01 00 10 00 00 80");
    ZORV_PZ_StatusBit bits = 0;
    EXPECT_EQ(bits_->GetPiezoStatusBits(&bits, 1000ms), ResultCode::Success);
    EXPECT_EQ(bits, 0x80000010u);
    bed_.controller.Push("5C 06 06 00 81 50 01 00 10 00 00 80");
    bed_.controller.Push("5C 06 06 00 81 50 01 00 30 00 00 80");
    // The first load is one announcement and the change from 0x80000010 to 0x80000030 the second.
    // The repeat in between adds none.
    ASSERT_TRUE(notifications_.WaitFor(ZORV_NotificationId_PiezoStatusBitsChanged, PzPatience, 2));
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_PiezoStatusBitsChanged), 2u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
