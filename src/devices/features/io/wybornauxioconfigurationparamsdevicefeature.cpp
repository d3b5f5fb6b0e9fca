/*
 * Describes the auxiliary I/O record to the shared parameter framework and adds operations that
 * touch its software-states word alone. Descriptor turns the two counts into a table of settings,
 * which the constructor hands to the base class; the base's GetParams and SetParams then carry the
 * records. Setting the states word needs a record already in the cache, because the encoder output
 * travels in the same record and has to be sent back with it.
 */
#include "devices/features/io/wybornauxioconfigurationparamsdevicefeature.h"

#include <cstddef>
#include <string>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

namespace {

// Upper bounds on the counts passed to Descriptor: a larger count is cut to 3 motors or 4 outputs
// rather than refused.
constexpr std::uint8_t MostMotors = 3;
constexpr std::uint8_t MostUserOutputs = 4;
// Motor n's encoder output word: 8 << (n - 1).
constexpr std::int64_t FirstMotorEncoderOutput = 8;

}  // namespace

ParameterFeatureDescriptor WybornAuxIoConfigurationParamsDeviceFeature::Descriptor(std::uint8_t userOutputs,
                                                                                   std::uint8_t logicalChannels) {
    using R = AuxIoConfigurationParamsPacket;
    DiscreteValues motors;
    // The fixed cap also ends the loop when logicalChannels is 255, a value the 8-bit counter
    // could never exceed. With 0 channels the encoder setting is still published, but without
    // choices.
    for (std::uint8_t motor = 1; motor <= logicalChannels && motor <= MostMotors; ++motor) {
        // Motor 1 gives 8, motor 2 gives 16 and motor 3 gives 32.
        motors.emplace(FirstMotorEncoderOutput << (motor - 1U), "Motor " + std::to_string(motor));
    }
    std::vector<ParameterSetting> settings{
        {SettingDefinition::Integer(0, "encoderOutput", "Encoder Output").WithDiscreteValues(std::move(motors)),
         RecordField::Of<std::uint16_t>(offsetof(R, encoderOutput))}};
    for (std::uint16_t output = 1; output <= userOutputs && output <= MostUserOutputs; ++output) {
        const std::string number = std::to_string(output);
        // Key 0 belongs to the encoder output, so the outputs take keys 1 to 4. The mask counts
        // from bit 0: output 3 has key 3 and mask 1 << 2 = 4.
        settings.push_back({SettingDefinition::Boolean(output, "userOutput" + number, "User Output " + number),
                            RecordField::Of<std::uint16_t>(offsetof(R, softwareStates), 1U << (output - 1U))});
    }
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOD_SET_AUXIOCONFIG,
        .requestId = Ids::HCMSG_MOD_REQ_AUXIOCONFIG,
        .getId = Ids::HCMSG_MOD_GET_AUXIOCONFIG,
        .getMessageName = "HCMSG_MOD_GET_AUXIOCONFIG",
        .notificationId = ZORV_NotificationId_AuxIoSoftwareStatesChanged,
        .withChannelWord = false,
        .rootName = Settings::CommonNames::SubGroup_AuxIo,
        .rootDisplayName = Settings::CommonDisplayNames::SubGroup_AuxIo,
        .settings = std::move(settings),
    };
}

WybornAuxIoConfigurationParamsDeviceFeature::WybornAuxIoConfigurationParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, const IGetNumberOfAuxIoUserOutputs& outputs,
    const Products::IGetNumberOfLogicalChannels& channels, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command),
                       Descriptor(outputs.GetNumberOfAuxIoUserOutputs(), channels.GetNumberOfLogicalChannels())) {}

ResultCode WybornAuxIoConfigurationParamsDeviceFeature::GetAuxIoPortMode(ZORV_AuxIoPortNumber, ZORV_AuxIoPortMode*,
                                                                         std::chrono::milliseconds) {
    return ResultCode::FunctionNotSupported;
}

ResultCode WybornAuxIoConfigurationParamsDeviceFeature::SetAuxIoPortMode(ZORV_AuxIoPortNumber,
                                                                         const ZORV_AuxIoPortMode&) {
    return ResultCode::FunctionNotSupported;
}

ResultCode WybornAuxIoConfigurationParamsDeviceFeature::GetAuxIoSoftwareStates(std::uint16_t* states,
                                                                               std::chrono::milliseconds wait) {
    if (states == nullptr) {
        return GetParams(nullptr, wait);
    }
    AuxIoConfigurationParamsPacket record{};
    const ResultCode result = GetParams(&record, wait);
    // On failure the caller's variable keeps its old value.
    if (result == ResultCode::Success) {
        *states = record.softwareStates;
    }
    return result;
}

ResultCode WybornAuxIoConfigurationParamsDeviceFeature::SetAuxIoSoftwareStates(const std::uint16_t& states) {
    // A read-modify-write of the cached record, whole against other sets.
    const SendLock::Held held(GetSendLock());
    AuxIoConfigurationParamsPacket record{};
    // A zero wait reads the cache instead of asking the controller. Without this early return the
    // zeroed record would be sent, overwriting the encoder output with 0.
    if (const ResultCode cached = GetParams(&record, std::chrono::milliseconds{0}); cached != ResultCode::Success) {
        return cached;
    }
    record.softwareStates = states;
    return SetParams(record);
}

// The descriptor has room for one notification id, so the second one is raised here.
void WybornAuxIoConfigurationParamsDeviceFeature::Announce(const RecordChange& change) {
    UpdateSettings(change);
    Notify(ZORV_NotificationId_AuxIoSoftwareStatesChanged, 0, 0);
    Notify(ZORV_NotificationId_AuxIoConfigurationChanged, 0, 0);
}

}  // namespace Corvelin::MotionControl::Devices::Features
