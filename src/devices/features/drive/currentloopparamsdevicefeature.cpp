/*
 * Describes the current-loop gains to the generic ParameterFeature base and converts between the
 * cached record and the 16-byte wire payload. The constructor filters the scenario table and turns
 * it into a descriptor of settings, message ids and indices. On the way out, MessagesFor picks the
 * message set and EncodePayload builds the bytes; on the way in, DecodeReply works out the
 * scenario and rebuilds the record. All three look the scenario up in the same constant table, so
 * sending and receiving agree on which message set belongs to it.
 */
#include "devices/features/drive/currentloopparamsdevicefeature.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "devices/features/framework/valuetransforms.h"
#include "protocol/commandids.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
namespace Names = Settings::CommonNames;
namespace DisplayNames = Settings::CommonDisplayNames;

using namespace CurrentLoopParamsSettingsKeys;

namespace {

// Record bytes 0-11, phase to feed forward, travel as they are.
constexpr std::size_t WordsLength = 12;
// Twelve bytes of plain words plus two more words: scenario and scaling factor, or zeros in the
// settled set. Both sets therefore have the same length.
constexpr std::uint16_t WirePayloadLength = 16;
constexpr double ScalingOne = 4096.0;
// The largest factor a 16-bit word can hold, about 15.9998. A setting capped here cannot reach
// 16.0, whose word would wrap to 0.
constexpr float ScalingMaximum = 65535.0f / 4096.0f;
constexpr std::uint16_t PhaseFromSettings = 2;

// An enum variable can hold a number that has no enumerator, so the value is compared with both
// known variants.
bool IsVariant(CurrentLoopParamsVariant variant) {
    return variant == CurrentLoopParamsVariant::CurrentLoopMessages ||
           variant == CurrentLoopParamsVariant::SettledCurrentLoopMessages;
}

// Takes the table by value, so the erasing works on a copy or on a table the caller has moved in.
CurrentLoopParamsDeviceFeature::ScenarioTable Valid(CurrentLoopParamsDeviceFeature::ScenarioTable table) {
    std::erase_if(table, [](const auto& entry) { return !IsVariant(entry.second); });
    return table;
}

// The record field is an unsigned 16-bit word, but the setting accepts only its lower half, 0 to
// 32767.
SettingDefinition Gain(std::uint16_t key, const char* name, const char* displayName) {
    return SettingDefinition::Integer(key, name, displayName).WithRange(0, 32767);
}

ParameterFeatureDescriptor Descriptor(const CurrentLoopParamsDeviceFeature::ScenarioTable& scenarios,
                                      bool hasIntegralDeadBand, bool hasScalingFactor) {
    using R = ZORV_CurrentLoopParams;
    IndexedForm indexed;
    // The map iterates in ascending key order, so the indices come out sorted and without
    // duplicates.
    for (const auto& [scenario, variant] : scenarios) {
        indexed.indices.push_back(scenario);
    }
    // The group's base is added to each setting's offset: Integral (1) has key 1 in the single
    // set, 11 in Normal and 21 in Settled. Bases 10 apart leave room for offsets 0 to 9 before
    // groups would collide.
    indexed.settingGroups = {
        {0, SettingBaseKey_Single, "", ""},
        {ZORV_CurrentLoopScenario_Normal, SettingBaseKey_Normal, "normal", "Normal"},
        // The settled set carries no scaling factor.
        {ZORV_CurrentLoopScenario_Settled, SettingBaseKey_Settled, "settled", "Settled", {SettingOffsetKey_ScalingFactor}},
    };

    std::vector<ParameterSetting> settings{
        {Gain(SettingOffsetKey_Proportional, Names::Proportional, DisplayNames::Proportional),
         RecordField::Of<std::uint16_t>(offsetof(R, proportional))},
        {Gain(SettingOffsetKey_Integral, Names::Integral, DisplayNames::Integral),
         RecordField::Of<std::uint16_t>(offsetof(R, integral))},
        {Gain(SettingOffsetKey_IntegralLimit, Names::IntegralLimit, DisplayNames::IntegralLimit),
         RecordField::Of<std::uint16_t>(offsetof(R, integralLimit))},
    };
    // Without the flag no dead-band setting exists, but the record still has the field, and it
    // still travels among the first twelve bytes.
    if (hasIntegralDeadBand) {
        settings.push_back({Gain(SettingOffsetKey_IntegralDeadBand, "integralDeadBand", "Integral Dead Band")
                                .WithUnits(Converters::ConversionMeasure::Distance,
                                           Converters::ConverterUnit::EncoderCounts),
                            RecordField::Of<std::uint16_t>(offsetof(R, integralDeadBand))});
    }
    settings.push_back({Gain(SettingOffsetKey_FeedForward, "feedForward", "Feed Forward"),
                        RecordField::Of<std::uint16_t>(offsetof(R, feedForward))});
    if (hasScalingFactor) {
        settings.push_back({SettingDefinition::Float(SettingOffsetKey_ScalingFactor, "scalingFactor", "Scaling Factor")
                                .WithFloatRange(0.0f, ScalingMaximum),
                            RecordField::Of<std::uint32_t>(offsetof(R, scalingFactor))});
    }

    // The set and request ids here are those of the first message set; MessagesFor replaces them
    // for settled scenarios. Both reply ids are listed because DecodeReply handles either. The
    // update order names the dead band and scaling factor even when the flags left those settings
    // out.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_CURRENTLOOPPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_CURRENTLOOPPARAMS,
        .getId = Ids::HCMSG_MOT_GET_CURRENTLOOPPARAMS,
        .moreGetIds = {Ids::HCMSG_MOT_GET_SETTLEDCURRENTLOOPPARAMS},
        .getMessageName = "HCMSG_MOT_GET_CURRENTLOOPPARAMS",
        .moreGetMessageNames = {"HCMSG_MOT_GET_SETTLEDCURRENTLOOPPARAMS"},
        .notificationId = ZORV_NotificationId_CurrentLoopParamsChanged,
        .rootName = std::string(Names::Group_ControlLoops) + ".current",
        .rootDisplayName = std::string(DisplayNames::Group_ControlLoops) + "|Current",
        .settings = std::move(settings),
        .updateOrder = {SettingOffsetKey_FeedForward, SettingOffsetKey_Integral, SettingOffsetKey_IntegralDeadBand,
                        SettingOffsetKey_IntegralLimit, SettingOffsetKey_Proportional, SettingOffsetKey_ScalingFactor},
        .payloadLength = WirePayloadLength,
        .indexed = std::move(indexed),
    };
}

std::uint16_t ReadWord(const std::byte* bytes) { return Utilities::ByteUtilities::MakeUInt16(bytes[0], bytes[1]); }

// Low byte first: 6144 (0x1800) is appended as 00 18.
void AppendWord(std::vector<std::byte>& bytes, std::uint16_t word) {
    bytes.push_back(Utilities::ByteUtilities::LeastSignificantByte(word));
    bytes.push_back(Utilities::ByteUtilities::MostSignificantByte(word));
}

}  // namespace

// The base is initialised before the members, so its descriptor must be built from a copy of the
// table; moving it there would leave nothing for scenarios_. Both uses pass through Valid, which
// keeps the descriptor's indices equal to the scenarios that lookups find.
CurrentLoopParamsDeviceFeature::CurrentLoopParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, ScenarioTable scenarios, CurrentLoopParamsControllerMode controllerMode,
    bool hasIntegralDeadBand, bool hasScalingFactor, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command),
                       Descriptor(Valid(scenarios), hasIntegralDeadBand, hasScalingFactor)),
      scenarios_(Valid(std::move(scenarios))),
      controllerMode_(controllerMode) {}

// 1.5 gives 6144. The cast to unsigned before masking keeps the two's complement bits of a
// negative product: -0.5 gives -2048, sent as 63488.
std::uint16_t CurrentLoopParamsDeviceFeature::ConvertScalingFactor_ToInteger(float scalingFactor) {
    const std::int32_t scaled = ValueTransforms::TruncateToInt32(static_cast<double>(scalingFactor) * ScalingOne);
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(scaled) & 0xFFFFU);
}

// Reads the word as unsigned, so 6144 gives 1.5 but a negative factor does not survive the round
// trip: -0.5 was sent as 63488 and comes back as 15.5.
float CurrentLoopParamsDeviceFeature::ConvertScalingFactor_ToFractional(std::uint16_t word) {
    return static_cast<float>(static_cast<double>(word) / ScalingOne);
}

// Leaves `variant` untouched when the scenario is not in the table, so callers must test the
// result or rely on the value they initialised it with.
bool CurrentLoopParamsDeviceFeature::GetVariantForScenario(ParamsIndex scenario,
                                                           CurrentLoopParamsVariant& variant) const {
    const auto found = scenarios_.find(scenario);
    if (found == scenarios_.end()) {
        return false;
    }
    variant = found->second;
    return true;
}

ResultCode CurrentLoopParamsDeviceFeature::WriteSetting(const BoundSetting& setting, const ZORV_Value& value,
                                                        std::span<std::byte> record) {
    // The base stores the value first; the phase is stamped only after that succeeds, so a
    // rejected value does not change the phase.
    const ResultCode written = ParameterFeature::WriteSetting(setting, value, record);
    if (written == ResultCode::Success) {
        ZORV_CurrentLoopParams params = FromBytes(record);
        params.phase = PhaseFromSettings;
        ToBytes(params, record);
    }
    return written;
}

// Applies to settled scenarios too, although their payload omits the factor. Only infinities and
// NaN are refused; a finite value outside the setting's range passes.
ResultCode CurrentLoopParamsDeviceFeature::CheckBeforeSend(ParamsIndex, std::span<const std::byte> record) {
    return std::isfinite(FromBytes(record).scalingFactor) ? ResultCode::Success : ResultCode::InvalidArgument;
}

// The table's variant decides, not the scenario number, so a Settled scenario mapped to the first
// set uses the base's ids.
ParameterMessages CurrentLoopParamsDeviceFeature::MessagesFor(ParamsIndex scenario) const {
    CurrentLoopParamsVariant variant = CurrentLoopParamsVariant::CurrentLoopMessages;
    if (GetVariantForScenario(scenario, variant) && variant == CurrentLoopParamsVariant::SettledCurrentLoopMessages) {
        return ParameterMessages{Ids::HCMSG_MOT_SET_SETTLEDCURRENTLOOPPARAMS,
                                 Ids::HCMSG_MOT_REQ_SETTLEDCURRENTLOOPPARAMS, std::byte{0}};
    }
    return ParameterFeature::MessagesFor(scenario);
}

// For Normal (1) with factor 1.5, bytes 12 to 15 are 01 00 00 18. The record must hold at least
// twelve bytes.
void CurrentLoopParamsDeviceFeature::EncodePayload(ParamsIndex scenario, std::span<const std::byte> record,
                                                   std::vector<std::byte>& payload) const {
    payload.assign(record.begin(), record.begin() + WordsLength);
    CurrentLoopParamsVariant variant = CurrentLoopParamsVariant::CurrentLoopMessages;
    if (GetVariantForScenario(scenario, variant) && variant == CurrentLoopParamsVariant::SettledCurrentLoopMessages) {
        payload.resize(WirePayloadLength);  // reserved words, sent as zeros
        return;
    }
    // The scenario must come before the factor, since DecodeReply reads them at offsets 12 and 14.
    AppendWord(payload, scenario);
    AppendWord(payload, ConvertScalingFactor_ToInteger(FromBytes(record).scalingFactor));
}

// Reads up to byte 15 without checking the length, so the caller must pass a full payload. On
// false the record is unchanged, but `scenario` may already have been overwritten.
bool CurrentLoopParamsDeviceFeature::DecodeReply(std::uint16_t messageId, std::span<const std::byte> payload,
                                                 ParamsIndex& scenario, std::span<std::byte> record) const {
    const CurrentLoopParamsVariant received = messageId == Ids::HCMSG_MOT_GET_SETTLEDCURRENTLOOPPARAMS
                                                  ? CurrentLoopParamsVariant::SettledCurrentLoopMessages
                                                  : CurrentLoopParamsVariant::CurrentLoopMessages;
    const bool settledSet = received == CurrentLoopParamsVariant::SettledCurrentLoopMessages;
    switch (controllerMode_) {
    case CurrentLoopParamsControllerMode::SingleSet:
        scenario = 0;
        break;
    case CurrentLoopParamsControllerMode::ScenarioInMessage:
        if (settledSet) {
            return false;  // carries no scenario
        }
        scenario = ReadWord(payload.data() + WordsLength);
        break;
    case CurrentLoopParamsControllerMode::SeparateMessageSets:
        scenario = settledSet ? ZORV_CurrentLoopScenario_Settled : ZORV_CurrentLoopScenario_Normal;
        break;
    default:
        return false;
    }
    CurrentLoopParamsVariant expected = CurrentLoopParamsVariant::CurrentLoopMessages;
    // Drops a reply whose scenario is not in the table or which came through the other message
    // set. A settled reply in SingleSet mode, for example, is accepted only if scenario 0 is
    // mapped to the settled set.
    if (!GetVariantForScenario(scenario, expected) || expected != received) {
        return false;
    }
    // Zeroed first because the copy fills only the first twelve bytes. They are copied
    // unconverted, so the struct's leading fields must match the wire in order, size and byte
    // order.
    ZORV_CurrentLoopParams params{};
    std::memcpy(&params, payload.data(), WordsLength);
    params.scalingFactor =
        settledSet ? 0.0f : ConvertScalingFactor_ToFractional(ReadWord(payload.data() + WordsLength + 2));
    ToBytes(params, record);
    return true;
}

}  // namespace Corvelin::MotionControl::Devices::Features
