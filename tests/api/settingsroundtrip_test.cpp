// What the library exports as settings, it imports again unchanged: for
// every product the device factory builds, opened on its simulated
// controller (or, without one, on scripted controllers behind loopback TCP)
// through the C interface, the JSON and the name=value export
// import back to the same text and the same values, and every value
// ZORV_SetSetting takes (edge values of every setting's type swept) is
// stored as given and survives both round trips; every value it refuses
// gives 12 and changes nothing.
//
// One row per product in Products below. A product added to the factory
// gets its row here, so the invariant keeps covering every product the
// factory builds.
#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cstdio>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zorv_qv_native.h"
#include "api/nativeapi.h"
#include "devices/features/framework/parameterfeaturecore.h"
#include "devices/features/framework/parametersettingvalues.h"
#include "devices/igetpublisheddevicefeaturegroup.h"
#include "support/openedsimulation.h"
#include "support/scriptedinertial.h"
#include "support/scriptedproduct.h"
#include "support/scriptedstepper.h"
#include "support/scriptedwybx.h"
#include "support/settingstext.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;

// The scripted controllers of a product without a simulated twin, on the
// link they answer behind.
using ScriptedControllers = std::vector<std::unique_ptr<Testing::ScriptedController>>;

struct ProductRow {
    const char* label;
    // The simulation description that creates the product's controller;
    // null for a product played by scripted controllers instead.
    const char* description;
    const char* serialNumber;
    // For a product without a simulated twin: its controllers behind a
    // loopback TCP link, found by discovery as the library starts.
    ScriptedControllers (*script)(Testing::LoopbackLink& link) = nullptr;
    // Writes that by design show another value than the one written
    // ("name=value"); they must still round-trip.
    std::vector<std::string> derivedWrites = {};
    // A logical channel of the opened device (ZORV_GetChannel), 0 for the
    // device itself.
    std::uint8_t channel = 0;
};

// The universal motor controller: its main unit (one channel) and a
// brushless channel with a stage.
ScriptedControllers ScriptWybX(Testing::LoopbackLink& link) {
    ScriptedControllers controllers;
    controllers.push_back(std::make_unique<Testing::ScriptedController>(link, 0x11));
    Testing::ScriptWybXMainUnit(*controllers.back(), Testing::WybXMainUnitFields("WYBB", 1));
    controllers.push_back(std::make_unique<Testing::ScriptedController>(link, 0x21));
    Testing::ScriptWybXBrushlessChannel(
        *controllers.back(),
        Testing::WybXBrushlessChannelTable(Testing::StageAxisRecord("VARNEA", ZORV_StageAxisId_Single, 20000, 1000000)));
    return controllers;
}

// Gives every position-loop record of `table` (request 0x04D8, its bytes
// after the channel word) one servo cycle, the least its setting accepts;
// an all-zero record holds none.
void RoundTripOneServoCycle(Testing::ScriptedProductTable& table) {
    for (Testing::ScriptedParameterReply& reply : table.parameters) {
        if (reply.requestId == 0x04D8) {
            if (reply.record.empty()) {
                reply.record.assign(reply.recordLength, std::byte{0});
            }
            reply.record[offsetof(ZORV_PositionLoopParams, servoCycles)] = std::byte{1};
        }
    }
}

// The stepper rack's main unit at 0x11 with a third-generation bay at 0x21
// and a fourth-generation one at 0x22.
ScriptedControllers ScriptQuorrX(Testing::LoopbackLink& link) {
    ScriptedControllers controllers;
    controllers.push_back(std::make_unique<Testing::ScriptedController>(link, 0x11));
    Testing::ScriptStepperRack(*controllers.back(), 70000001, 2);
    controllers.push_back(std::make_unique<Testing::ScriptedController>(link, 0x21));
    Testing::ScriptStepperChannel(*controllers.back(), {90000001, 3, 3, 1, 5, true});
    controllers.push_back(std::make_unique<Testing::ScriptedController>(link, 0x22));
    Testing::ScriptStepperChannel(*controllers.back(), {90000002, 4, 4, 0, 0, true});
    return controllers;
}

// The single-channel benchtop steppers at 0x50, of either board generation.
ScriptedControllers RoundTripSingleStepper(Testing::LoopbackLink& link, const Testing::StepperChannelScript& script) {
    ScriptedControllers controllers;
    controllers.push_back(std::make_unique<Testing::ScriptedController>(link, 0x50));
    Testing::ScriptStepperChannel(*controllers.back(), script);
    return controllers;
}
ScriptedControllers ScriptQuorrA(Testing::LoopbackLink& link) {
    return RoundTripSingleStepper(link, {40000011, 3, 3, 1, 5, false});
}
ScriptedControllers ScriptQuorrAv4(Testing::LoopbackLink& link) {
    return RoundTripSingleStepper(link, {40000012, 4, 4, 0, 0, false});
}

// The older brushless controller: discovery's probe at 0x50, the channel
// itself at the bay address 0x21.
ScriptedControllers ScriptRindeA(Testing::LoopbackLink& link) {
    Testing::ScriptedProductTable table = Testing::RindeATable();
    RoundTripOneServoCycle(table);
    ScriptedControllers controllers;
    controllers.push_back(std::make_unique<Testing::ScriptedController>(link, 0x50));
    Testing::AnswerTheProbe(*controllers.back(), table.hardware);
    controllers.push_back(std::make_unique<Testing::ScriptedController>(link, 0x21));
    Testing::ScriptProduct(*controllers.back(), table);
    return controllers;
}

// The brushless rack in its three-bay housing (three I/O ports), its first
// bay on a linear stage.
constexpr const char* WendrXRoundTripRack =
    R"({"PartNumber": "WENDRC", "SerialNumber": 103000001, "Channels": [)"
    R"({"SerialNumber": 104000001, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
    R"({"SerialNumber": 104000002, "BayNumber": 2, "ActuatorType": "BREVIA"},)"
    R"({"SerialNumber": 104000003, "BayNumber": 3, "ActuatorType": "VARNEB"}]})";

// The single-axis compact inertial stage controller at 0x50, holding a
// stage on channel 1.
ScriptedControllers RoundTripZubrA(Testing::LoopbackLink& link) {
    ScriptedControllers controllers;
    controllers.push_back(std::make_unique<Testing::ScriptedController>(link, 0x50));
    Testing::ScriptInertialStage(*controllers.back(), Testing::ZubrAFields(),
                                 Testing::InertialStageAxisRecord());
    return controllers;
}

// The three-axis one at 0x50, holding a stage on each axis (its main unit:
// the Ethernet set-up's and the synchronised moves' settings).
ScriptedControllers RoundTripZubrB(Testing::LoopbackLink& link) {
    ScriptedControllers controllers;
    controllers.push_back(std::make_unique<Testing::ScriptedController>(link, 0x50));
    Testing::ScriptInertialStage(*controllers.back(), Testing::ZubrBFields(),
                                 Testing::InertialStageAxisRecord());
    return controllers;
}

// The inertial stage blocks offer their states but send any value's low
// bits (the trigger polarity shares the mode's word), so a write beyond
// them shows what the controller would read, which then round-trips.
std::vector<std::string> ZubrALowBitsWrites() {
    std::vector<std::string> writes;
    for (const char* name : {"amplifierOutput.mode", "move.abnormalMoveDetection", "triggerIn.mode", "triggerIn.polarity"}) {
        for (const char* value : {"-2147483648", "-65536", "-32769", "-32768", "-129", "-128", "-1", "1", "2", "3",
                                  "4", "127", "128", "255", "256", "32767", "32768", "65535", "65536", "2147483647"}) {
            writes.push_back(std::string(name) + "=" + value);
        }
    }
    return writes;
}

std::vector<std::string> WendrXSoftwareStatesWrites() {
    std::vector<std::string> writes;
    for (const char* value : {"-2147483648", "-65536", "-32769", "-32768", "-129", "-128", "-1", "65536", "2147483647"}) {
        writes.push_back(std::string("auxIo.softwareStates=") + value);
    }
    return writes;
}

std::vector<std::string> StepperFixedPointWrites() {
    std::vector<std::string> writes;
    for (const char* value :
         {"-0", "-9.99999975e-06", "9.99999975e-06", "1.40129846e-45", "1.17549435e-38", "0.100000001"}) {
        writes.push_back(std::string("controlLoops.position.microstepsPerEncoderCount=") + value);
    }
    return writes;
}

const ProductRow Products[] = {
    {"DadazA", R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})", "27000001"},
    {"FeltrA", R"({"PartNumber": "FELTRA", "SerialNumber": 28000001, "ActuatorType": "VARNEF"})", "28000001"},
    {"WybX", nullptr, "121000001", &ScriptWybX},
    {"WybXBrushlessLogicalChannel", nullptr, "126000001", &ScriptWybX},
    // A negative zero scaling factor is held as zero.
    {"WybXStepperLogicalChannel",
     R"({"PartNumber": "WYBX", "SerialNumber": 121000001, "Channels": [)"
     R"({"SerialNumber": 126000001, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
     R"({"SerialNumber": 127000001, "BayNumber": 2, "ActuatorType": "VELMOH"}]})",
     "127000001", nullptr, {"controlLoops.current.scalingFactor=-0"}},
    // A count of 0 cycles without end; the count then shows the one that
    // continuous false restores.
    {"MirreA", R"({"PartNumber": "MIRREA", "SerialNumber": 68000001})", "68000001", nullptr, {"cycle.numberOfCycles=0"}},
    {"GantrB", R"({"PartNumber": "GANTRB", "SerialNumber": 26000001, "ActuatorType": "DUNVA"})", "26000001"},
    // The compact inertial motor controllers (the four-channel one's main
    // unit: the stage select's settings).
    {"OttreA", R"({"PartNumber": "OTTREA", "SerialNumber": 74000001})", "74000001"},
    {"OttreB", R"({"PartNumber": "OTTREB", "SerialNumber": 97000001})", "97000001"},
    {"OttreBChannel1", R"({"PartNumber": "OTTREB", "SerialNumber": 97000001})", "97000001", nullptr, {}, 1},
    // The single-channel benchtop piezo controller.
    {"YarriA", R"({"PartNumber": "YARRIA", "SerialNumber": 41000001})", "41000001"},
    {"Ambrel", R"({"PartNumber": "AMBRELF", "SerialNumber": 45000001})", "45000001"},
    // The compact piezo controller with strain-gauge reader.
    {"PreweA", R"({"PartNumber": "PREWEA", "SerialNumber": 113000001})", "113000001"},
    // The brushless rack's main unit (its auxiliary I/O settings): the
    // software states are a 16-bit word, and a wider write keeps its low
    // 16 bits, which then round-trip as stored.
    {"WendrX", WendrXRoundTripRack, "103000001", nullptr, WendrXSoftwareStatesWrites()},
    {"WendrXLogicalChannel", WendrXRoundTripRack, "104000001"},
    {"RindeA", nullptr, "67000001", &ScriptRindeA},
    // The stepper channels store the encoder ratio in fixed point (16
    // fraction bits): a write between steps shows the step below it, which
    // then round-trips as stored.
    {"QuorrXLogicalChannel", nullptr, "90000001", &ScriptQuorrX, StepperFixedPointWrites()},
    {"QuorrXv4LogicalChannel", nullptr, "90000002", &ScriptQuorrX, StepperFixedPointWrites()},
    {"QuorrA", nullptr, "40000011", &ScriptQuorrA, StepperFixedPointWrites()},
    {"QuorrAv4", nullptr, "40000012", &ScriptQuorrAv4, StepperFixedPointWrites()},
    // A bay of the two-bay benchtop piezo rack.
    {"YarriXLogicalChannel",
     R"({"PartNumber": "YARRIB", "SerialNumber": 71000001, "Channels": [)"
     R"({"SerialNumber": 91000001, "BayNumber": 1}, {"SerialNumber": 91000002, "BayNumber": 2}]})",
     "91000001"},
    // The compact optical tracking controller's main unit (its nine
    // providers' settings).
    {"NesbiA", R"({"PartNumber": "NESBIA", "SerialNumber": 57000001})", "57000001"},
    // The single-axis compact inertial stage controller.
    {"ZubrA", nullptr, "112000001", &RoundTripZubrA, ZubrALowBitsWrites()},
    // The three-axis compact inertial stage controller's main unit.
    {"ZubrB", nullptr, "129000001", &RoundTripZubrB},
    {"ZubrBAxis1", nullptr, "129000001", &RoundTripZubrB, ZubrALowBitsWrites(), 1},
};

void PrintTo(const ProductRow& row, std::ostream* out) { *out << row.label; }

constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

std::string Name(const ZORV_Setting& setting) {
    return std::string(setting.name, strnlen(setting.name, sizeof(setting.name)));
}

std::string TextOf(const ZORV_Value& value) {
    return std::string(value.stringValue, strnlen(value.stringValue, sizeof(value.stringValue)));
}

// A readable form of a value of the given type, for messages and for
// comparing records whose unused bytes may differ.
std::string Show(ZORV_ValueType type, const ZORV_Value& value) {
    switch (type) {
    case ZORV_ValueType_Integer:
        return std::to_string(std::int64_t{value.integerValue});
    case ZORV_ValueType_Boolean:
        return value.booleanValue != 0 ? "true" : "false";
    case ZORV_ValueType_Float: {
        char text[64];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value.floatValue));
        return text;
    }
    case ZORV_ValueType_String:
        return '"' + TextOf(value) + '"';
    default:
        return "?";
    }
}

ZORV_Value RoundTripInteger(std::int64_t integer) {
    ZORV_Value value;
    std::memset(&value, 0, sizeof value);
    value.integerValue = integer;
    return value;
}

ZORV_Value FloatValue(float number) {
    ZORV_Value value;
    std::memset(&value, 0, sizeof value);
    value.floatValue = number;
    return value;
}

ZORV_Value BooleanValue(std::uint8_t flag) {
    ZORV_Value value;
    std::memset(&value, 0, sizeof value);
    value.booleanValue = flag;
    return value;
}

ZORV_Value StringValue(const std::string& text) {
    ZORV_Value value;
    std::memset(&value, 0, sizeof value);
    std::memcpy(value.stringValue, text.data(), std::min(text.size(), sizeof(value.stringValue) - 1));
    return value;
}

// The edge values of a setting's type, its bounds and their neighbours.
std::vector<ZORV_Value> EdgeValues(const ZORV_Setting& setting) {
    std::vector<ZORV_Value> values;
    switch (setting.valueType) {
    case ZORV_ValueType_Integer: {
        std::set<std::int64_t> integers = {std::numeric_limits<std::int64_t>::min(),
                                           Int32Min - 1,
                                           Int32Min,
                                           -65536,
                                           -32769,
                                           -32768,
                                           -129,
                                           -128,
                                           -1,
                                           0,
                                           1,
                                           127,
                                           128,
                                           255,
                                           256,
                                           32767,
                                           32768,
                                           65535,
                                           65536,
                                           Int32Max,
                                           Int32Max + 1,
                                           4294967295LL,
                                           4294967296LL,
                                           std::numeric_limits<std::int64_t>::max()};
        if (setting.hasMin != 0) {
            const std::int64_t minimum = setting.minValue.integerValue;
            integers.insert({minimum, minimum + 1});
            if (minimum > std::numeric_limits<std::int64_t>::min()) {
                integers.insert(minimum - 1);
            }
        }
        if (setting.hasMax != 0) {
            const std::int64_t maximum = setting.maxValue.integerValue;
            integers.insert({maximum, maximum - 1});
            if (maximum < std::numeric_limits<std::int64_t>::max()) {
                integers.insert(maximum + 1);
            }
        }
        for (const std::int64_t integer : integers) {
            values.push_back(RoundTripInteger(integer));
        }
        break;
    }
    case ZORV_ValueType_Boolean:
        for (const std::uint8_t flag : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{255}}) {
            values.push_back(BooleanValue(flag));
        }
        break;
    case ZORV_ValueType_Float: {
        std::vector<float> floats = {-FLT_MAX, -1e7f, -1.5f,   -1e-5f,  -0.0f,   0.0f,     FLT_TRUE_MIN,
                                     FLT_MIN,  1e-5f, 0.1f,    1.5f,    1e7f,    FLT_MAX,  std::nanf(""),
                                     HUGE_VALF, -HUGE_VALF};
        if (setting.hasMin != 0) {
            floats.push_back(float{setting.minValue.floatValue});
            floats.push_back(std::nextafterf(float{setting.minValue.floatValue}, -HUGE_VALF));
        }
        if (setting.hasMax != 0) {
            floats.push_back(float{setting.maxValue.floatValue});
            floats.push_back(std::nextafterf(float{setting.maxValue.floatValue}, HUGE_VALF));
        }
        for (const float number : floats) {
            values.push_back(FloatValue(number));
        }
        break;
    }
    case ZORV_ValueType_String:
        for (const char* text : {"", "x", "a=b", "==", "\"quoted\" \\ text", "tab\there", "23 characters, exactly."}) {
            values.push_back(StringValue(text));
        }
        break;
    default:
        break;
    }
    return values;
}

// Whether `stored` is what a setter given `written` must hold: booleans
// keep "non-zero is true", everything else exactly.
bool StoredAsWritten(ZORV_ValueType type, const ZORV_Value& written, const ZORV_Value& stored) {
    switch (type) {
    case ZORV_ValueType_Integer:
        return std::int64_t{written.integerValue} == std::int64_t{stored.integerValue};
    case ZORV_ValueType_Boolean:
        return (written.booleanValue != 0) == (stored.booleanValue != 0);
    case ZORV_ValueType_Float:
        return std::memcmp(&written.floatValue, &stored.floatValue, sizeof(float)) == 0;
    case ZORV_ValueType_String:
        return TextOf(written) == TextOf(stored);
    default:
        return false;
    }
}

class SettingsRoundTripTest : public testing::TestWithParam<ProductRow> {
protected:
    void SetUp() override {
        if (GetParam().description != nullptr) {
            ASSERT_NO_FATAL_FAILURE(product_.Create(GetParam().description));
            ASSERT_TRUE(product_.changes.WaitForDeviceListChanges(1, 60s));
        }
        std::uint32_t opened = 0;
        ASSERT_NO_FATAL_FAILURE(product_.OpenDevice(GetParam().serialNumber, opened));
        device_ = opened;
        if (GetParam().channel != 0) {
            ASSERT_EQ(ZORV_GetChannel(opened, GetParam().channel, &device_), ZORV_ResultCode_Success);
        }
    }

    std::string Export(ZORV_SettingStringFormat format) const {
        return Testing::ExportSettingsText(device_, format);
    }

    std::vector<ZORV_Setting> Settings() const {
        std::uint16_t count = 0;
        EXPECT_EQ(ZORV_GetSettingCount(device_, &count), ZORV_ResultCode_Success);
        std::vector<ZORV_Setting> settings(count);
        std::uint16_t copied = 0;
        if (count > 0) {
            EXPECT_EQ(ZORV_GetSettings(device_, 0, count, settings.data(), &copied), ZORV_ResultCode_Success);
        }
        settings.resize(copied);
        return settings;
    }

    // Every setting's name and value, in a comparable form.
    std::vector<std::string> Values() const {
        std::vector<std::string> values;
        for (const ZORV_Setting& setting : Settings()) {
            values.push_back(Name(setting) + "=" +
                             (setting.isValueSet != 0 ? Show(setting.valueType, setting.value) : "<unset>"));
        }
        return values;
    }

    // Export, import, export in one format: the same text, the same values.
    void ExpectRoundTrip(ZORV_SettingStringFormat format, const std::string& context) const {
        std::vector<std::string> values = Values();
        ExpectRoundTrip(format, context, values);
    }
    // The same from `values`, the settings as the caller last read them,
    // which are left as read after the import.
    void ExpectRoundTrip(ZORV_SettingStringFormat format, const std::string& context,
                         std::vector<std::string>& values) const {
        const std::string exported = Export(format);
        ASSERT_EQ(ZORV_SetSettingsFromString(device_, exported.c_str()), ZORV_ResultCode_Success)
            << context << ", format " << int{format} << ":\n" << exported;
        EXPECT_EQ(Export(format), exported) << context << ", format " << int{format};
        std::vector<std::string> after = Values();
        EXPECT_EQ(after, values) << context << ", format " << int{format};
        values = std::move(after);
    }

    // A scripted product's link and controllers, listening before the library
    // starts and outliving it.
    const std::unique_ptr<Testing::LoopbackLink> link_ =
        GetParam().script != nullptr ? std::make_unique<Testing::LoopbackLink>() : nullptr;
    const ScriptedControllers controllers_ = link_ ? GetParam().script(*link_) : ScriptedControllers{};
    Testing::OpenedSimulation product_{link_ ? link_->Endpoint() : std::string()};
    // The handle opened or its channel.
    std::uint32_t device_ = 0;
};

TEST_P(SettingsRoundTripTest, TheExportsOfTheOpenedDeviceImportUnchanged) {
    ASSERT_FALSE(Settings().empty());
    for (const ZORV_SettingStringFormat format : {ZORV_SettingStringFormat_Json, ZORV_SettingStringFormat_SemiStructured}) {
        ExpectRoundTrip(format, "as opened");
    }
}

TEST_P(SettingsRoundTripTest, EveryValueASetterTakesIsStoredAsGivenAndRoundTrips) {
    // The settings as last read: nothing changes them between one read and
    // the next step's, so each state is read once.
    std::vector<std::string> current = Values();
    for (const ZORV_Setting& setting : Settings()) {
        if (setting.isReadOnly != 0) {
            continue;
        }
        const std::string name = Name(setting);
        for (const ZORV_Value& value : EdgeValues(setting)) {
            const std::string context = name + " set to " + Show(setting.valueType, value);
            const std::vector<std::string> before = current;
            const ZORV_ResultCode result = ZORV_SetSetting(device_, name.c_str(), &value);
            current = Values();
            if (result != ZORV_ResultCode_Success) {
                EXPECT_EQ(result, ZORV_ResultCode_InvalidArgument) << context;
                EXPECT_EQ(current, before) << context << " was refused but changed the settings";
                continue;
            }
            // Only values within the published range are taken (the signed
            // 32-bit range on a side without a bound).
            if (setting.valueType == ZORV_ValueType_Integer) {
                EXPECT_GE(std::int64_t{value.integerValue},
                          setting.hasMin != 0 ? std::int64_t{setting.minValue.integerValue} : Int32Min)
                    << context;
                EXPECT_LE(std::int64_t{value.integerValue},
                          setting.hasMax != 0 ? std::int64_t{setting.maxValue.integerValue} : Int32Max)
                    << context;
            }
            if (setting.valueType == ZORV_ValueType_Float) {
                EXPECT_TRUE(std::isfinite(value.floatValue)) << context;
            }
            ZORV_Setting stored{};
            ASSERT_EQ(ZORV_GetSetting(device_, name.c_str(), &stored, 0), ZORV_ResultCode_Success) << context;
            const std::vector<std::string>& derived = GetParam().derivedWrites;
            if (std::find(derived.begin(), derived.end(), name + "=" + Show(setting.valueType, value)) ==
                derived.end()) {
                EXPECT_TRUE(StoredAsWritten(setting.valueType, value, stored.value))
                    << context << " stored " << Show(setting.valueType, stored.value);
            }
            ExpectRoundTrip(ZORV_SettingStringFormat_Json, context, current);
            ExpectRoundTrip(ZORV_SettingStringFormat_SemiStructured, context, current);
        }
    }
}

// Every record setter of every product, from its feature's settings: each
// published bound of a writable setting and the value beyond it, in a
// record otherwise as the device reported it. The record is sent as given
// (0, cached as sent, its setting showing the value); a value beyond the
// range, which ZORV_SetSetting refuses, is left out of both exports, and
// export, import and export still give the same text in both forms. The
// record goes through the byte face every record setter export calls.
TEST_P(SettingsRoundTripTest, EveryRecordSetterSendsItsRecordAsGivenAndTheExportsStillImport) {
    using Devices::Features::ParameterFeatureCore;
    std::vector<ParameterFeatureCore*> features;
    ASSERT_EQ(g_nativeApi.WithFeature(device_,
                                      [&](Devices::IGetPublishedDeviceFeatureGroup& module) {
                                          Devices::Features::IDeviceFeatureGroup* group =
                                              module.GetPublishedDeviceFeatureGroup();
                                          if (group != nullptr) {
                                              for (auto* processor : group->GetQelMessageProcessors()) {
                                                  if (auto* feature = dynamic_cast<ParameterFeatureCore*>(processor)) {
                                                      features.push_back(feature);
                                                  }
                                              }
                                          }
                                          return ResultCode::Success;
                                      }),
              ResultCode::Success);
    std::size_t beyond = 0;
    // A record the device does not report is waited for once, not once per
    // field and edge: the answer cannot change within the test.
    using RecordKey = std::pair<const ParameterFeatureCore*, decltype(Devices::Features::BoundSetting::index)>;
    std::set<RecordKey> unreported;
    for (ParameterFeatureCore* feature : features) {
        std::vector<std::shared_ptr<Devices::Features::ISettingStore>> stores;
        feature->GetSettingStores(stores);
        for (const Devices::Features::BoundSetting& bound : feature->GetBoundSettings()) {
            const auto store = std::find_if(stores.begin(), stores.end(),
                                             [&](const auto& candidate) { return candidate->GetSettingKey() == bound.key; });
            if (store == stores.end()) {
                continue;
            }
            ZORV_Setting setting{};
            (*store)->GetSettingStruct(setting);
            if (setting.isReadOnly != 0 ||
                (setting.valueType != ZORV_ValueType_Integer && setting.valueType != ZORV_ValueType_Float)) {
                continue;
            }
            struct Edge {
                ZORV_Value value;
                bool outside;
            };
            std::vector<Edge> edges;
            const bool integer = setting.valueType == ZORV_ValueType_Integer;
            if (setting.hasMin != 0) {
                edges.push_back({setting.minValue, false});
                edges.push_back({integer ? RoundTripInteger(setting.minValue.integerValue - 1)
                                         : FloatValue(std::nextafterf(setting.minValue.floatValue, -HUGE_VALF)),
                                 true});
            }
            if (setting.hasMax != 0) {
                edges.push_back({setting.maxValue, false});
                edges.push_back({integer ? RoundTripInteger(setting.maxValue.integerValue + 1)
                                         : FloatValue(std::nextafterf(setting.maxValue.floatValue, HUGE_VALF)),
                                 true});
            }
            const std::string name = Name(setting);
            for (const Edge& edge : edges) {
                std::vector<std::byte> before(feature->GetRecordLength());
                const RecordKey recordKey{feature, bound.index};
                if (unreported.contains(recordKey)) {
                    break;
                }
                if (feature->GetRecord(bound.index, before.data(), 0ms) != ResultCode::Success &&
                    feature->GetRecord(bound.index, before.data(), 2s) != ResultCode::Success) {
                    unreported.insert(recordKey);
                    break;  // a record the device does not report
                }
                // Only a record that carries the value as it is: a field
                // narrower than the range cannot hold the value beyond it.
                std::vector<std::byte> record = before;
                if (Devices::Features::ParameterSettingValues::Write(*bound.row, record.data(), edge.value) !=
                    ResultCode::Success) {
                    continue;
                }
                const ZORV_Value carried = Devices::Features::ParameterSettingValues::Read(*bound.row, record.data());
                if (!StoredAsWritten(setting.valueType, edge.value, carried) || record == before) {
                    continue;
                }
                const std::string context = name + " in a record set to " + Show(setting.valueType, edge.value);
                const ResultCode result = feature->SetRecord(bound.index, record.data());
                std::vector<std::byte> after(feature->GetRecordLength());
                ASSERT_EQ(feature->GetRecord(bound.index, after.data(), 0ms), ResultCode::Success) << context;
                if (result != ResultCode::Success) {
                    // Only a feature's own check of its record refuses, and
                    // never for lying beyond the published range alone.
                    EXPECT_FALSE(edge.outside) << context << " gave " << static_cast<int>(result);
                    EXPECT_EQ(after, before) << context << " was refused but changed the cached record";
                    continue;
                }
                EXPECT_EQ(after, record) << context;
                if (edge.outside) {
                    ++beyond;
                    // Where the device publishes the setting and it shows
                    // the field: a value its setter refuses, left out of
                    // both exports.
                    ZORV_Setting shown{};
                    if (ZORV_GetSetting(device_, name.c_str(), &shown, 0) == ZORV_ResultCode_Success &&
                        StoredAsWritten(setting.valueType, edge.value, shown.value)) {
                        EXPECT_EQ(ZORV_SetSetting(device_, name.c_str(), &edge.value), ZORV_ResultCode_InvalidArgument)
                            << context;
                        EXPECT_EQ(Export(ZORV_SettingStringFormat_Json).find("\"" + name + "\""), std::string::npos)
                            << context;
                        EXPECT_EQ(("\n" + Export(ZORV_SettingStringFormat_SemiStructured)).find("\n" + name + "="),
                                  std::string::npos)
                            << context;
                    }
                }
                ExpectRoundTrip(ZORV_SettingStringFormat_Json, context);
                ExpectRoundTrip(ZORV_SettingStringFormat_SemiStructured, context);
            }
        }
    }
    RecordProperty("recordsBeyondTheirRanges", static_cast<int>(beyond));
}

// Two record setters through their exports: the DC servo's velocity record
// takes a maximum velocity of 3e9 (its setting publishes up to 4294967295)
// and its export imports again; the tracking unit's circle record sends a
// frequency of 79, 401 or 1000 Hz (the setting takes 80 to 400) as given,
// and the exports leave the frequency out and import again.
TEST(SettingsRoundTripRecordSetterTest, VelocityAndCircleRecordsAreSentAsGivenAndTheirExportsImport) {
    const ProductRow& servo = Products[0];
    const auto nesbi = std::find_if(std::begin(Products), std::end(Products),
                                    [](const ProductRow& row) { return std::string(row.label) == "NesbiA"; });
    ASSERT_NE(nesbi, std::end(Products));
    Testing::OpenedSimulation products;
    ASSERT_NO_FATAL_FAILURE(products.Create(servo.description));
    ASSERT_NO_FATAL_FAILURE(products.Create(nesbi->description));
    ASSERT_TRUE(products.changes.WaitForDeviceListChanges(2, 60s));
    std::uint32_t dcServo = 0;
    std::uint32_t tracking = 0;
    ASSERT_NO_FATAL_FAILURE(products.OpenDevice(servo.serialNumber, dcServo));
    ASSERT_NO_FATAL_FAILURE(products.OpenDevice(nesbi->serialNumber, tracking));

    const auto expectRoundTrip = [&](std::uint32_t device, const char* context) {
        for (const ZORV_SettingStringFormat format :
             {ZORV_SettingStringFormat_Json, ZORV_SettingStringFormat_SemiStructured}) {
            const std::string exported = Testing::ExportSettingsText(device, format);
            EXPECT_EQ(ZORV_SetSettingsFromString(device, exported.c_str()), ZORV_ResultCode_Success)
                << context << ":\n" << exported;
            EXPECT_EQ(Testing::ExportSettingsText(device, format), exported) << context;
        }
    };

    ZORV_VelocityParams velocity{};
    ASSERT_EQ(ZORV_GetVelocityParams(dcServo, &velocity, 2000), ZORV_ResultCode_Success);
    velocity.maxVelocity = 3000000000U;
    ASSERT_EQ(ZORV_SetVelocityParams(dcServo, &velocity), ZORV_ResultCode_Success);
    EXPECT_NE(Testing::ExportSettingsText(dcServo, ZORV_SettingStringFormat_SemiStructured)
                  .find("move.maxVelocity=3000000000\n"),
              std::string::npos);
    expectRoundTrip(dcServo, "maximum velocity 3e9");
    const std::string line = "move.maxVelocity=4294967295";
    EXPECT_EQ(ZORV_SetSettingsFromString(dcServo, line.c_str()), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_SetSettingsFromString(dcServo, R"({"move.maxVelocity": 4294967296})"),
              ZORV_ResultCode_InvalidArgument);

    ZORV_PZ_OrbisenseCircleParams circle{};
    ASSERT_EQ(ZORV_PZ_GetOrbisenseCircleParams(tracking, &circle, 2000), ZORV_ResultCode_Success);
    for (const std::uint16_t frequency : {std::uint16_t{79}, std::uint16_t{401}, std::uint16_t{1000}}) {
        ZORV_PZ_OrbisenseCircleParams given = circle;
        given.frequency = frequency;
        EXPECT_EQ(ZORV_PZ_SetOrbisenseCircleParams(tracking, &given), ZORV_ResultCode_Success) << frequency;
        ZORV_PZ_OrbisenseCircleParams read{};
        ASSERT_EQ(ZORV_PZ_GetOrbisenseCircleParams(tracking, &read, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(read.frequency, frequency);
        EXPECT_EQ(Testing::ExportSettingsText(tracking, ZORV_SettingStringFormat_Json).find("\"circle.frequency\""),
                  std::string::npos)
            << frequency;
        expectRoundTrip(tracking, "circle frequency beyond its range");
    }
    for (const std::uint16_t frequency : {std::uint16_t{80}, std::uint16_t{400}}) {
        ZORV_PZ_OrbisenseCircleParams taken = circle;
        taken.frequency = frequency;
        EXPECT_EQ(ZORV_PZ_SetOrbisenseCircleParams(tracking, &taken), ZORV_ResultCode_Success) << frequency;
        expectRoundTrip(tracking, "circle frequency at its bound");
    }
}

// The values the unmended library took and changed, or could not import
// again, on the DC servo; every by-name write path refuses them alike.
TEST(SettingsRoundTripDcServoTest, OutOfRangeValuesAreRefusedOnEveryByNameWritePath) {
    Testing::OpenedSimulation servo;
    ASSERT_NO_FATAL_FAILURE(servo.Open(Products[0].description, Products[0].serialNumber));
    const std::uint32_t device = servo.handle;

    const auto exportText = [&](ZORV_SettingStringFormat format) {
        char buffer[16384];
        std::uint32_t length = 0;
        EXPECT_EQ(ZORV_GetSettingsAsString(device, buffer, sizeof buffer, &length, format, 1), ZORV_ResultCode_Success);
        return std::string(buffer, length);
    };
    const std::string json = exportText(ZORV_SettingStringFormat_Json);
    const std::string lines = exportText(ZORV_SettingStringFormat_SemiStructured);
    // The product's own negative default is written with its sign.
    EXPECT_NE(lines.find("limits.counterclockwiseSoftLimit=-"), std::string::npos) << lines;

    struct Case {
        const char* name;
        std::int64_t value;
    };
    const Case cases[] = {
        {"move.maxVelocity", 4294967296LL},   {"move.acceleration", 4294967296LL},
        {"joystick.maxVelocity", 4294967296LL}, {"joystick.acceleration", 4294967296LL},
        {"joystick.directionSense", -1},      {"joystick.directionSense", std::numeric_limits<std::int64_t>::min()},
        {"joystick.directionSense", 2147483648LL},
    };
    for (const Case& c : cases) {
        const ZORV_Value value = RoundTripInteger(c.value);
        EXPECT_EQ(ZORV_SetSetting(device, c.name, &value), ZORV_ResultCode_InvalidArgument) << c.name << c.value;
        const std::string line = std::string(c.name) + "=" + std::to_string(c.value);
        EXPECT_EQ(ZORV_SetSettingsFromString(device, line.c_str()), ZORV_ResultCode_InvalidArgument) << line;
        const std::string member = std::string("{\"") + c.name + "\": " + std::to_string(c.value) + "}";
        EXPECT_EQ(ZORV_SetSettingsFromString(device, member.c_str()), ZORV_ResultCode_InvalidArgument) << member;
        // One refused line in a batch leaves the whole text unapplied.
        const std::string batch = "move.maxVelocity=1000\n" + line;
        EXPECT_EQ(ZORV_SetSettingsFromString(device, batch.c_str()), ZORV_ResultCode_InvalidArgument) << batch;
    }
    EXPECT_EQ(exportText(ZORV_SettingStringFormat_Json), json);
    EXPECT_EQ(exportText(ZORV_SettingStringFormat_SemiStructured), lines);
}

INSTANTIATE_TEST_SUITE_P(Products, SettingsRoundTripTest, testing::ValuesIn(Products),
                         [](const testing::TestParamInfo<ProductRow>& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace Corvelin::MotionControl
