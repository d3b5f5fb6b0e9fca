/*
 * Builds the table from which the shared ParameterFeature base carries, caches and publishes the
 * mode and trigger source of numbered I/O ports. The public constructor turns its two providers
 * into plain counts and delegates to the private one, which passes them through Descriptor to the
 * base and keeps the port count. Get and Set then go straight to the base, so what a port offers
 * is settled at construction.
 */
#include "devices/features/io/ioconfigurationparamsdevicefeature.h"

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

// Limits the settings, not the ports that can be addressed. It must not exceed the number of
// entries in Descriptor's groups table, which is indexed by port - 1.
constexpr std::uint8_t MostPortsWithSettings = 3;
constexpr std::uint8_t MostChannels = 3;
// The keys inside a port, 0 and 1 here, must stay below this distance, or one port's settings
// would run into the next port's.
constexpr std::uint16_t KeysPerPort = 10;

}  // namespace

ParameterFeatureDescriptor IoConfigurationParamsDeviceFeature::Descriptor(
    std::uint8_t ports, std::uint8_t logicalChannels, IoConfigurationParams::ProvideAnalogOutputMode analogOutput,
    IoConfigurationParams::ProvideTriggerOutSource triggerOutSource) {
    using R = ZORV_IoConfigurationParams;
    DiscreteValues modes{{0, "Digital Input"}, {1, "Digital Output"}};
    if (analogOutput == IoConfigurationParams::ProvideAnalogOutputMode::Yes) {
        modes.emplace(2, "Analog Output");
    }
    std::vector<ParameterSetting> settings{{SettingDefinition::Integer(0, Names::Mode, Display::Mode)
                                                .WithDiscreteValues(std::move(modes)),
                                            RecordField::Of<std::uint16_t>(offsetof(R, mode))}};
    if (triggerOutSource == IoConfigurationParams::ProvideTriggerOutSource::Yes) {
        DiscreteValues sources{{0, "Software"}};
        // Stops at the smaller of the two limits: 2 logical channels give the values 0, 1 and 2,
        // and 0 channels leave just "Software".
        for (std::uint8_t channel = 1; channel <= logicalChannels && channel <= MostChannels; ++channel) {
            sources.emplace(channel, "Channel " + std::to_string(channel));
        }
        settings.push_back({SettingDefinition::Integer(1, "triggerOutSource", "Trigger Out Source")
                                .WithDiscreteValues(std::move(sources)),
                            RecordField::Of<std::uint16_t>(offsetof(R, triggerOutSource))});
    }
    const std::vector<std::pair<const char*, const char*>> groups{
        {Names::SubGroup_Io1, Display::SubGroup_Io1},
        {Names::SubGroup_Io2, Display::SubGroup_Io2},
        {Names::SubGroup_Io3, Display::SubGroup_Io3}};
    std::vector<IndexedForm::SettingGroup> settingGroups;
    for (std::uint8_t port = 1; port <= ports && port <= MostPortsWithSettings; ++port) {
        // Port 3 gives first key 20 and the names in groups[2]. Counting starts at 1, so port - 1U
        // can't wrap.
        settingGroups.push_back({port, static_cast<std::uint16_t>((port - 1U) * KeysPerPort),
                                 groups[port - 1U].first, groups[port - 1U].second});
    }
    // The indices use the full count while the groups stop at three: with 5 ports, ports 4 and 5
    // are still addressed but have no settings. Index 0 is accepted besides the counted ones.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_IOCONFIG,
        .requestId = Ids::HCMSG_MOT_REQ_IOCONFIG,
        .getId = Ids::HCMSG_MOT_GET_IOCONFIG,
        .getMessageName = "HCMSG_MOT_GET_IOCONFIG",
        .notificationId = ZORV_NotificationId_IoConfigurationParamsChanged,
        .withChannelWord = false,
        .settings = std::move(settings),
        .indexed =
            IndexedForm{
                .indices = IndexedForm::CountedFromOne(ports),
                .placement = IndexedForm::Placement::BeforeRecord,
                .unlisted = IndexedForm::Unlisted::Store,
                .settingGroups = std::move(settingGroups),
                .alsoAccepted = {0},
            },
    };
}

IoConfigurationParamsDeviceFeature::IoConfigurationParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, const IGetNumberOfIoPorts& ports,
    const Products::IGetNumberOfLogicalChannels& channels, IoConfigurationParams::ProvideAnalogOutputMode analogOutput,
    IoConfigurationParams::ProvideTriggerOutSource triggerOutSource,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : IoConfigurationParamsDeviceFeature(std::move(requiredFirmwareVersion), ports.GetNumberOfIoPorts(),
                                         channels.GetNumberOfLogicalChannels(), analogOutput, triggerOutSource,
                                         std::move(command)) {}

// The base is initialised before ports_, so Descriptor has to be given the parameter ports; the
// member holds no value yet at that point.
IoConfigurationParamsDeviceFeature::IoConfigurationParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::uint8_t ports, std::uint8_t logicalChannels,
    IoConfigurationParams::ProvideAnalogOutputMode analogOutput,
    IoConfigurationParams::ProvideTriggerOutSource triggerOutSource,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command),
                       Descriptor(ports, logicalChannels, analogOutput, triggerOutSource)),
      ports_(ports) {}

}  // namespace Corvelin::MotionControl::Devices::Features
