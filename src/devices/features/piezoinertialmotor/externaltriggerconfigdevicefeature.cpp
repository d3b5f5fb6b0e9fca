/*
 * Presents the single mode number of the external trigger record as two integer settings, an
 * action and a polarity, and folds writes to either one back into that number. Reads run through
 * two transforms that split the raw field with FaceOf. Writes run through ModeAfterWrite, which
 * joins the new half to the half still held in the record. ChangesRecord and WriteSetting both ask
 * that one function, so whether a write counts as a change and what it stores follow the same
 * rule. Nothing is kept between calls: the held mode is read from the record passed in.
 */
#include "devices/features/piezoinertialmotor/externaltriggerconfigdevicefeature.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "devices/features/framework/valuetransforms.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace {

constexpr std::uint16_t TriggerConfigSubmessageId = 0x3B;
constexpr std::uint16_t TriggerConfigActionKey = 0;
constexpr std::uint16_t TriggerConfigPolarityKey = 1;
// Must stay the last index of TriggerConfigFaces, because FaceOf relies on it as the bound for its
// lookup.
constexpr std::uint16_t TriggerConfigHighestMode = 6;
constexpr std::uint16_t TriggerConfigHighestAction = 3;
constexpr std::uint16_t TriggerConfigFalling = 1;

// Action and polarity of modes 0 to 6; any higher mode reads as mode 0.
struct TriggerConfigFace {
    std::uint16_t action;
    std::uint16_t polarity;
};
// The order matters: ModeOf computes the index instead of searching, so each action from 1 up
// needs its rising row directly before its falling row.
constexpr std::array<TriggerConfigFace, 7> TriggerConfigFaces{{
    {0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1},
}};

TriggerConfigFace FaceOf(std::uint16_t mode) {
    return mode <= TriggerConfigHighestMode ? TriggerConfigFaces[mode] : TriggerConfigFaces[0];
}

// The mode of an action with an edge: Manual has none.
std::uint16_t ModeOf(std::uint16_t action, std::uint16_t polarity) {
    // Inverse of the table for polarity 0 or 1. Action 2 on the falling edge gives 2 * 2 - 1 + 1 =
    // 4, and row 4 is {2, 1}. A polarity above 1 would run into the next action's rows.
    return action == 0 ? 0 : static_cast<std::uint16_t>(2 * action - 1 + polarity);
}

ZORV_Value TriggerConfigInteger(std::int64_t number) {
    ZORV_Value value{};
    value.integerValue = number;
    return value;
}

// Supplies the reading side of the action setting. The write half is only the stock low-bits one,
// as WriteSetting stores the combined mode straight into the field and doesn't go through it.
ValueTransform ActionOfMode() {
    return ValueTransform{[](const RecordField& field, const std::byte* record) {
                              return TriggerConfigInteger(FaceOf(static_cast<std::uint16_t>(field.Raw(record))).action);
                          },
                          ValueTransforms::LowBits().write};
}

ValueTransform PolarityOfMode() {
    return ValueTransform{[](const RecordField& field, const std::byte* record) {
                              return TriggerConfigInteger(
                                  FaceOf(static_cast<std::uint16_t>(field.Raw(record))).polarity);
                          },
                          ValueTransforms::LowBits().write};
}

}  // namespace

std::optional<std::uint16_t> ExternalTriggerConfigDeviceFeature::ModeAfterWrite(std::uint16_t key, std::uint16_t value,
                                                                                std::uint16_t mode) {
    // For a mode above 6 this is {0, 0}, so writing action 2 over mode 9 gives mode 3, the rising
    // edge.
    const TriggerConfigFace held = FaceOf(mode);
    if (key == TriggerConfigActionKey) {
        // A mode above 6 counts as Manual on the rising edge, so any action
        // (Manual included) rewrites it.
        if (value > TriggerConfigHighestAction || (mode <= TriggerConfigHighestMode && value == held.action)) {
            return std::nullopt;
        }
        // From mode 2 (action 1, falling), action 3 gives 2 * 3 - 1 + 1 = 6. Action 0 gives mode 0
        // and loses the falling edge, so an action chosen afterwards starts on the rising one.
        return ModeOf(value, held.polarity);
    }
    // The polarity: 1 is the falling edge, anything else the rising one. A
    // mode above 6 is kept as it is, and sent.
    if (mode > TriggerConfigHighestMode) {
        // The number is unchanged, but a filled result is what makes ChangesRecord answer true.
        return mode;
    }
    const std::uint16_t polarity = value == TriggerConfigFalling ? 1 : 0;
    // Mode 0 has no place to keep an edge, so a polarity written under Manual is dropped. From
    // mode 3, value 1 goes on to give mode 4, while value 0 matches the held edge and ends here.
    if (held.action == 0 || polarity == held.polarity) {
        return std::nullopt;
    }
    return ModeOf(held.action, polarity);
}

bool ExternalTriggerConfigDeviceFeature::ChangesRecord(const BoundSetting& setting, const ZORV_Value& value,
                                                       std::span<const std::byte> record) const {
    return ModeAfterWrite(setting.key, static_cast<std::uint16_t>(value.integerValue),
                          static_cast<std::uint16_t>(setting.row->field.Raw(record.data())))
        .has_value();
}

ResultCode ExternalTriggerConfigDeviceFeature::WriteSetting(const BoundSetting& setting, const ZORV_Value& value,
                                                            std::span<std::byte> record) {
    const RecordField& field = setting.row->field;
    const std::optional<std::uint16_t> mode =
        ModeAfterWrite(setting.key, static_cast<std::uint16_t>(value.integerValue),
                       static_cast<std::uint16_t>(field.Raw(record.data())));
    // An empty result leaves the record untouched and still counts as success.
    if (mode) {
        field.Write(record.data(), *mode);
    }
    return ResultCode::Success;
}

ParameterFeatureDescriptor ExternalTriggerConfigDeviceFeature::Descriptor() {
    using R = ZORV_PZIM_ExternalTriggerConfig;
    namespace Names = Settings::CommonNames;
    namespace Display = Settings::CommonDisplayNames;
    ParameterFeatureDescriptor descriptor =
        SubmessageDescriptor(TriggerConfigSubmessageId, "Get_PZMOT_Etmconfig",
                             ZORV_NotificationId_PiezoInertialMotorExternalTriggerConfigChanged);
    descriptor.rootName = Names::Group_TriggerIn;
    descriptor.rootDisplayName = Display::Group_TriggerIn;
    // Both settings are faces of the one mode field.
    descriptor.updateAllSettingsOnChange = true;
    // Both rows below share this field and differ in their transform. Going from mode 4 to Manual
    // therefore moves the polarity from 1 to 0 as well as the action.
    const RecordField mode = RecordField::Of<std::uint16_t>(offsetof(R, mode));
    descriptor.settings = {
        {SettingDefinition::Integer(TriggerConfigActionKey, Names::Mode, Display::Mode)
             .WithDiscreteValues({{0, "Manual"}, {1, "Analog In"}, {2, "Relative Move"}, {3, "Absolute Move"}}),
         mode, ActionOfMode()},
        {SettingDefinition::Integer(TriggerConfigPolarityKey, Names::Polarity, Display::Polarity)
             .WithDiscreteValues({{0, "Rising Edge"}, {1, "Falling Edge"}}),
         mode, PolarityOfMode()},
    };
    return descriptor;
}

ExternalTriggerConfigDeviceFeature::ExternalTriggerConfigDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
