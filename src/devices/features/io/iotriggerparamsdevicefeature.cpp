/*
 * Describes a channel's trigger input and output to the shared ParameterFeature base as thirteen
 * settings, each tied to a field of the native record by its offset and integer type. Small
 * helpers build the names, the value lists and the recurring kinds of setting, and Descriptor puts
 * them together with the message ids. The constructor reads the two hardware counts, which shape
 * just the list of trigger-in sources, and hands the finished descriptor to the base. Get and Set
 * are then served by the base.
 */
#include "devices/features/io/iotriggerparamsdevicefeature.h"

#include <cstddef>
#include <string>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

namespace {

namespace Names = Settings::CommonNames;
namespace Display = Settings::CommonDisplayNames;
using Converters::ConversionMeasure;
using Converters::ConverterUnit;

// Also the offset at which the auxiliary input codes begin in Sources, so changing it renumbers
// those inputs as well as limiting the ports.
constexpr std::uint8_t MostIoPorts = 3;
constexpr std::uint8_t MostAuxIoUserInputs = 4;

// These four build a setting's full name and display name from its leaf: the name joins group and
// leaf with a dot, as in "triggerIn.source", the display name with a bar. The leaf must come
// without its group.
std::string In(const char* leaf) { return std::string(Names::Group_TriggerIn) + "." + leaf; }
std::string InDisplay(const char* leaf) { return std::string(Display::Group_TriggerIn) + "|" + leaf; }
std::string Out(const char* leaf) { return std::string(Names::Group_TriggerOut) + "." + leaf; }
std::string OutDisplay(const char* leaf) { return std::string(Display::Group_TriggerOut) + "|" + leaf; }

// Built on the first call and then shared by the input and output polarity settings. The codes
// start at 1, so a zeroed polarity field matches neither entry.
const DiscreteValues& Polarities() {
    static const DiscreteValues values{{1, "Active is Logic High"}, {2, "Active is Logic Low"}};
    return values;
}

// Software always; then the ports and inputs the channel has.
DiscreteValues Sources(std::uint8_t auxIoUserInputs, std::uint8_t ioPorts) {
    // With 1 port and 2 inputs the list is 0 "Software", 1 "I/O 1", 4 "Aux I/O User Input 1" and 5
    // "Aux I/O User Input 2". Codes 2 and 3 stay out, since those ports don't exist.
    DiscreteValues values{{0, "Software"}};
    for (std::uint8_t port = 1; port <= ioPorts && port <= MostIoPorts; ++port) {
        values.emplace(port, "I/O " + std::to_string(port));
    }
    // Input codes start after the highest possible port, not after the last port present, so input
    // 1 is code 4 on every channel. Counts above four add no further entries.
    for (std::uint8_t input = 1; input <= auxIoUserInputs && input <= MostAuxIoUserInputs; ++input) {
        values.emplace(MostIoPorts + input, "Aux I/O User Input " + std::to_string(input));
    }
    return values;
}

// Serves the start positions and also the intervals, so both are distances in encoder counts over
// the whole signed 32-bit range. Negative values therefore lie within the range of either.
ParameterSetting Position(std::uint16_t key, const char* leaf, const char* displayLeaf, std::size_t offset) {
    return {SettingDefinition::Integer(key, Out(leaf), OutDisplay(displayLeaf))
                .WithUnits(ConversionMeasure::Distance, ConverterUnit::EncoderCounts)
                .WithRange(-2147483648LL, 2147483647LL),
            RecordField::Of<std::int32_t>(offset)};
}

// Takes a finished RecordField instead of an offset because the field types differ: the pulse
// counts are signed and the cycle count is unsigned. The upper limit, the largest signed 32-bit
// value, fits both. A count has no units, so none are set.
ParameterSetting Count(std::uint16_t key, const char* leaf, const char* displayLeaf, RecordField field) {
    return {SettingDefinition::Integer(key, Out(leaf), OutDisplay(displayLeaf)).WithRange(0, 2147483647LL), field};
}

}  // namespace

// The two counts affect just the source setting; the other twelve are the same for any channel.
// Each setting's field type must match the width and sign of the record member at its offset, as a
// mismatch would still compile.
ParameterFeatureDescriptor IoTriggerParamsDeviceFeature::Descriptor(std::uint8_t auxIoUserInputs,
                                                                    std::uint8_t ioPorts) {
    using R = ZORV_IoTriggerParams;
    // Designated initialisers must follow the order in which the members are declared, and members
    // left out keep their defaults. Input modes use codes 0 to 5 and output modes 10 to 18, so the
    // two lists share no code. The pulse width runs from 1 to 1000000 microseconds, one second at
    // most, and excludes zero. The update order names each key from 0 to 12 once, with 2 ahead of
    // 1; a setting added to the list has to be considered there too.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_MOTTRIGIOCONFIG,
        .requestId = Ids::HCMSG_MOT_REQ_MOTTRIGIOCONFIG,
        .getId = Ids::HCMSG_MOT_GET_MOTTRIGIOCONFIG,
        .getMessageName = "HCMSG_MOT_GET_MOTTRIGIOCONFIG",
        .notificationId = ZORV_NotificationId_IoTriggerParamsChanged,
        .settings =
            {
                {SettingDefinition::Integer(0, In(Names::Mode), InDisplay(Display::Mode))
                     .WithDiscreteValues({{0, "Disabled"},
                                          {1, "General Purpose"},
                                          {2, "Triggers Relative Move"},
                                          {3, "Triggers Absolute Move"},
                                          {4, "Triggers Home Move"},
                                          {5, "Triggers Stop Move"}}),
                 RecordField::Of<std::uint16_t>(offsetof(R, triggerInMode))},
                {SettingDefinition::Integer(1, In("source"), InDisplay("Source"))
                     .WithDiscreteValues(Sources(auxIoUserInputs, ioPorts)),
                 RecordField::Of<std::uint16_t>(offsetof(R, triggerInSource))},
                {SettingDefinition::Integer(2, In(Names::Polarity), InDisplay(Display::Polarity))
                     .WithDiscreteValues(Polarities()),
                 RecordField::Of<std::uint16_t>(offsetof(R, triggerInPolarity))},
                {SettingDefinition::Integer(3, Out(Names::Mode), OutDisplay(Display::Mode))
                     .WithDiscreteValues({{10, "General Purpose"},
                                          {11, "Active During Motion"},
                                          {12, "Active at Max. Velocity"},
                                          {13, "Pulsed in Forward Direction"},
                                          {14, "Pulsed in Reverse Direction"},
                                          {15, "Pulsed in Both Directions"},
                                          {16, "Active at Forward Limit"},
                                          {17, "Active at Reverse Limit"},
                                          {18, "Active at Both Limits"}}),
                 RecordField::Of<std::uint16_t>(offsetof(R, triggerOutMode))},
                {SettingDefinition::Integer(4, Out(Names::Polarity), OutDisplay(Display::Polarity))
                     .WithDiscreteValues(Polarities()),
                 RecordField::Of<std::uint16_t>(offsetof(R, triggerOutPolarity))},
                Position(5, Names::TriggerOutForwardStartPosition, Display::TriggerOutForwardStartPosition,
                         offsetof(R, triggerOutForwardStartPosition)),
                Position(6, Names::TriggerOutForwardInterval, Display::TriggerOutForwardInterval,
                         offsetof(R, triggerOutForwardInterval)),
                Count(7, Names::TriggerOutForwardNumberOfPulses, Display::TriggerOutForwardNumberOfPulses,
                      RecordField::Of<std::int32_t>(offsetof(R, triggerOutForwardNumberOfPulses))),
                Position(8, Names::TriggerOutReverseStartPosition, Display::TriggerOutReverseStartPosition,
                         offsetof(R, triggerOutReverseStartPosition)),
                Position(9, Names::TriggerOutReverseInterval, Display::TriggerOutReverseInterval,
                         offsetof(R, triggerOutReverseInterval)),
                Count(10, Names::TriggerOutReverseNumberOfPulses, Display::TriggerOutReverseNumberOfPulses,
                      RecordField::Of<std::int32_t>(offsetof(R, triggerOutReverseNumberOfPulses))),
                Count(11, Names::TriggerOutNumberOfCycles, Display::TriggerOutNumberOfCycles,
                      RecordField::Of<std::uint32_t>(offsetof(R, triggerOutNumberOfCycles))),
                {SettingDefinition::Integer(12, Out(Names::TriggerOutPulseWidth),
                                            OutDisplay(Display::TriggerOutPulseWidth))
                     .WithUnits(ConversionMeasure::Time, ConverterUnit::Microseconds)
                     .WithRange(1, 1000000),
                 RecordField::Of<std::uint32_t>(offsetof(R, triggerOutPulseWidth))},
            },
        // The input's polarity lies before its source in the record.
        .updateOrder = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
    };
}

// The providers are used just while the arguments are evaluated, so they need not outlive this
// call. A count that changes later doesn't alter the sources on offer.
IoTriggerParamsDeviceFeature::IoTriggerParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, const IGetNumberOfAuxIoUserInputs& inputs,
    const IGetNumberOfIoPorts& ports, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command),
                       Descriptor(inputs.GetNumberOfAuxIoUserInputs(), ports.GetNumberOfIoPorts())) {}

}  // namespace Corvelin::MotionControl::Devices::Features
