/*
 * Keeps the word that selects which inputs drive a piezo channel's output voltage, and translates
 * it between the record form and the form the controller uses. ParameterFeature does the messaging
 * and caching; EncodePayload runs on the way out and DecodeReply on the way in. Both use the same
 * flag-moving helper with its two bit arguments swapped, so the cache and settings need no
 * knowledge of the knob bit mask.
 */
#include "devices/features/piezo/outputvoltagecontrolsourceparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace {

// These are positions in the record form; on the wire the knob flag may sit elsewhere.
constexpr std::uint16_t VoltsSrcExternalBit = 0x0001;
constexpr std::uint16_t VoltsSrcKnobBit = 0x0002;

// Reads the low byte first, whatever the host's byte order: bytes 02 01 give 0x0102. The span must
// hold at least two bytes.
std::uint16_t VoltsSrcWord(std::span<const std::byte> bytes) {
    return static_cast<std::uint16_t>(static_cast<unsigned>(bytes[0]) | (static_cast<unsigned>(bytes[1]) << 8U));
}

// The inverse of VoltsSrcWord, with the same need for two bytes in the span.
void PutVoltsSrcWord(std::uint16_t word, std::span<std::byte> bytes) {
    bytes[0] = static_cast<std::byte>(word & 0xFFU);
    bytes[1] = static_cast<std::byte>(word >> 8U);
}

// `word` with the bits of `to` set when any bit of `from` is, cleared
// otherwise, and the bits of `from` cleared (unless they are also `to`'s).
std::uint16_t VoltsSrcMoveFlag(std::uint16_t word, std::uint16_t from, std::uint16_t to) {
    // The flag must be read before its bits are cleared, or it would be lost. Moving 0x0002 to
    // 0x0004 turns 0x0003 into 0x0005.
    const bool set = (word & from) != 0;
    word = static_cast<std::uint16_t>(word & ~from);
    // Clearing the target when the flag is off stops a bit already there from passing for the
    // flag. Moving 0x0004 to 0x0002 turns 0x0003 into 0x0001.
    return set ? static_cast<std::uint16_t>(word | to) : static_cast<std::uint16_t>(word & ~to);
}

}  // namespace

ParameterFeatureDescriptor OutputVoltageControlSourceParamsDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    namespace Names = Settings::CommonNames;
    namespace Display = Settings::CommonDisplayNames;
    // Both flags share the word: any change of it updates both.
    const auto flag = [](std::uint16_t key, const char* name, const char* display, std::uint16_t bit) {
        // The bit narrows each setting to its own flag within the one shared field.
        return ParameterSetting{SettingDefinition::Boolean(key, name, display),
                                RecordField::Of<std::uint16_t>(
                                    offsetof(ZORV_PZ_OutputVoltageControlSourceParams, controlSource), bit),
                                ValueTransform{}, SettingChangeRule::WholeField};
    };
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PZ_SET_INPUTVOLTSSRC,
        .requestId = Ids::HCMSG_PZ_REQ_INPUTVOLTSSRC,
        .getId = Ids::HCMSG_PZ_GET_INPUTVOLTSSRC,
        .getMessageName = "HCMSG_PZ_GET_INPUTVOLTSSRC",
        .notificationId = ZORV_NotificationId_OutputVoltageControlSourceParamsChanged,
        .rootName = std::string(Names::Group_OutputVoltage) + "." + Names::ControlSource,
        .rootDisplayName = std::string(Display::Group_OutputVoltage) + "|" + Display::ControlSource,
        .settings = {flag(OutputVoltageControlSourceSettingsKeys::ExternalSignal, "externalSignal", "External Signal",
                          VoltsSrcExternalBit),
                     flag(OutputVoltageControlSourceSettingsKeys::Knob, "knob", "Knob", VoltsSrcKnobBit)},
    };
}

// Without a mask the word passes unchanged in both directions.
OutputVoltageControlSourceParamsDeviceFeature::OutputVoltageControlSourceParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::optional<std::uint16_t> knobBitMask,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()),
      knobBitMask_(knobBitMask) {}

// Works on a copy of the word, so the record keeps its own form while the payload gets the wire
// form. With a mask of 0x000C, a record of 0x0003 is sent as 0x000D.
void OutputVoltageControlSourceParamsDeviceFeature::EncodePayload(ParamsIndex, std::span<const std::byte> record,
                                                                  std::vector<std::byte>& payload) const {
    std::uint16_t word = VoltsSrcWord(record);
    if (knobBitMask_) {
        word = VoltsSrcMoveFlag(word, VoltsSrcKnobBit, *knobBitMask_);
    }
    // The bytes are written by index, so the payload needs its size first.
    payload.resize(sizeof(word));
    PutVoltsSrcWord(word, payload);
}

// Any one bit of the mask counts as the knob flag: with a mask of 0x000C, a reply of 0x0005 is
// stored as 0x0003. Both the payload and the record must hold two bytes.
bool OutputVoltageControlSourceParamsDeviceFeature::DecodeReply(std::uint16_t, std::span<const std::byte> payload,
                                                                ParamsIndex& index,
                                                                std::span<std::byte> record) const {
    std::uint16_t word = VoltsSrcWord(payload);
    if (knobBitMask_) {
        word = VoltsSrcMoveFlag(word, *knobBitMask_, VoltsSrcKnobBit);
    }
    // There is a single record, so each reply goes to index 0.
    index = 0;
    PutVoltsSrcWord(word, record);
    return true;
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
