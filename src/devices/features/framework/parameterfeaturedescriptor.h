#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "api/zorv_qv_native_base.h"
#include "core/resultcode.h"
#include "devices/features/framework/settingdefinition.h"
#include "devices/features/framework/settingsmanager.h"

namespace Corvelin::MotionControl::Devices::Features {

// Where one setting's value lives in a packed little-endian record: a field
// of 1, 2 or 4 bytes at `offset`, or only the bits of `mask` in it.
struct RecordField {
    std::uint16_t offset = 0;
    std::uint8_t width = 0;
    bool isSigned = false;
    // 0: the whole field. Otherwise the setting is these bits, kept where
    // they stand (an integer setting reads 64 for bit 6, not 1).
    std::uint32_t mask = 0;

    template <typename Field>
    static RecordField Of(std::size_t fieldOffset, std::uint32_t bits = 0) {
        static_assert(sizeof(Field) == 1 || sizeof(Field) == 2 || sizeof(Field) == 4, "1, 2 or 4 byte fields");
        return RecordField{static_cast<std::uint16_t>(fieldOffset), static_cast<std::uint8_t>(sizeof(Field)),
                           static_cast<Field>(-1) < static_cast<Field>(0), bits};
    }

    // The field's bits, unsigned, masked.
    std::uint32_t Raw(const std::byte* record) const {
        std::uint32_t raw = 0;
        for (std::uint8_t i = 0; i < width; ++i) {
            raw |= static_cast<std::uint32_t>(record[offset + i]) << (8 * i);
        }
        return mask != 0 ? raw & mask : raw;
    }

    // The field as a 64-bit integer: signed fields with their sign, the
    // others (and masked bits) with zeros.
    std::int64_t Read(const std::byte* record) const {
        const std::uint32_t raw = Raw(record);
        if (!isSigned || mask != 0) {
            return raw;
        }
        const unsigned shift = 32U - 8U * width;
        return static_cast<std::int32_t>(raw << shift) >> shift;
    }

    // Stores the low bits of `value`; with a mask only the mask's bits
    // change.
    void Write(std::byte* record, std::int64_t value) const {
        std::uint32_t raw = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
        if (mask != 0) {
            raw = (RawUnmasked(record) & ~mask) | (raw & mask);
        }
        for (std::uint8_t i = 0; i < width; ++i) {
            record[offset + i] = static_cast<std::byte>((raw >> (8 * i)) & 0xFF);
        }
    }

private:
    std::uint32_t RawUnmasked(const std::byte* record) const {
        std::uint32_t raw = 0;
        for (std::uint8_t i = 0; i < width; ++i) {
            raw |= static_cast<std::uint32_t>(record[offset + i]) << (8 * i);
        }
        return raw;
    }
};

// One row of a parameter feature: the setting as it is published and the
// record field behind it.
struct ParameterSetting {
    SettingDefinition definition;
    RecordField field;
};

// Everything that tells one parameter feature from another, for
// ParameterFeature<T>. Records are T byte for byte; the record length is
// sizeof(T).
//
// Plain messages: the request, reply and set ids are the feature's own, the
// reply's processor key is (getId, 0). Sub-message features give the three
// shared ids (0x08C0, 0x08C1, 0x08C2) and their block's subMessageId; the
// command object then names the key.
struct ParameterFeatureDescriptor {
    std::uint16_t setId = 0;
    std::uint16_t requestId = 0;
    std::uint16_t getId = 0;
    std::uint16_t subMessageId = 0;
    // The reply's name as the size complaint spells it.
    std::string getMessageName;
    ZORV_NotificationId notificationId = 0;
    // Replies and sets carry the 16-bit channel word before the record (and
    // a reply must name the feature's channel).
    bool withChannelWord = true;
    std::string rootName;
    std::string rootDisplayName;
    // In key order.
    std::vector<ParameterSetting> settings;
    // The keys in the order a stored record updates its changed settings;
    // empty for key order.
    std::vector<std::uint16_t> updateOrder;
};

// The setting shapes the motion records share: signed 32-bit distances in
// encoder counts, unsigned 32-bit velocities and accelerations in encoder
// counts per cycle (per cycle).
namespace MotionSettings {

inline SettingDefinition Distance(std::uint16_t key, std::string name, std::string displayName) {
    return SettingDefinition::Integer(key, std::move(name), std::move(displayName))
        .WithUnits(Converters::ConversionMeasure::Distance,
                   Converters::ConverterUnit::EncoderCounts)
        .WithRange(-2147483648LL, 2147483647LL);
}
inline SettingDefinition Velocity(std::uint16_t key, std::string name, std::string displayName) {
    return SettingDefinition::Integer(key, std::move(name), std::move(displayName))
        .WithUnits(Converters::ConversionMeasure::Velocity,
                   Converters::ConverterUnit::EncoderCountsPerCycle)
        .WithRange(0, 4294967295LL);
}
inline SettingDefinition Acceleration(std::uint16_t key, std::string name, std::string displayName) {
    return SettingDefinition::Integer(key, std::move(name), std::move(displayName))
        .WithUnits(Converters::ConversionMeasure::Acceleration,
                   Converters::ConverterUnit::EncoderCountsPerCyclePerCycle)
        .WithRange(0, 4294967295LL);
}

}  // namespace MotionSettings

// Setting values to and from a record, by the setting's value type. Integer
// settings take the low bits of the value's 64-bit integer, Boolean settings
// store 1 or 0 (or set and clear the field's mask), float settings take the
// value's float, refusing NaN and infinities.
namespace ParameterSettingValues {

inline ZORV_Value Read(const ParameterSetting& setting, const std::byte* record) {
    ZORV_Value value{};
    switch (setting.definition.valueType) {
    case ZORV_ValueType_Boolean:
        value.booleanValue = setting.field.Raw(record) != 0 ? 1 : 0;
        break;
    case ZORV_ValueType_Float: {
        const std::uint32_t raw = setting.field.Raw(record);
        std::memcpy(&value.floatValue, &raw, sizeof(value.floatValue));
        break;
    }
    default:
        value.integerValue = setting.field.Read(record);
        break;
    }
    return value;
}

inline ResultCode Write(const ParameterSetting& setting, std::byte* record, const ZORV_Value& value) {
    switch (setting.definition.valueType) {
    case ZORV_ValueType_Boolean: {
        const std::int64_t bits = setting.field.mask != 0 ? setting.field.mask : 1;
        setting.field.Write(record, value.booleanValue != 0 ? bits : 0);
        return ResultCode::Success;
    }
    case ZORV_ValueType_Float: {
        // NaN and infinity never get here: the setting store's range check refuses them.
        if (setting.field.width != sizeof(float)) {
            return ResultCode::InvalidArgument;
        }
        std::uint32_t raw = 0;
        std::memcpy(&raw, &value.floatValue, sizeof(raw));
        setting.field.Write(record, raw);
        return ResultCode::Success;
    }
    case ZORV_ValueType_Integer:
        setting.field.Write(record, value.integerValue);
        return ResultCode::Success;
    default:
        return ResultCode::InvalidArgument;
    }
}

// Creates the settings of `settings` in their order under the root names.
inline void CreateAll(SettingsManager& manager, const std::string& rootName, const std::string& rootDisplayName,
                      const std::vector<ParameterSetting>& settings) {
    std::vector<SettingDefinition> definitions;
    definitions.reserve(settings.size());
    for (const ParameterSetting& setting : settings) {
        definitions.push_back(setting.definition);
    }
    manager.CreateSettings(rootName, rootDisplayName, definitions);
}

// Updates (and so announces) every setting whose bits differ between
// `before` and `after`, or every setting on a first store: in `order` (keys)
// or, when it is empty, in the order of `settings`.
inline void UpdateChanged(SettingsManager& manager, const std::vector<ParameterSetting>& settings,
                          const std::vector<std::uint16_t>& order, const std::byte* before, const std::byte* after,
                          bool first) {
    const auto update = [&](const ParameterSetting& setting) {
        if (first || setting.field.Raw(before) != setting.field.Raw(after)) {
            manager.UpdateSettingValue(setting.definition.key, Read(setting, after));
        }
    };
    if (order.empty()) {
        for (const ParameterSetting& setting : settings) {
            update(setting);
        }
        return;
    }
    for (const std::uint16_t key : order) {
        for (const ParameterSetting& setting : settings) {
            if (setting.definition.key == key) {
                update(setting);
            }
        }
    }
}

}  // namespace ParameterSettingValues

}  // namespace Corvelin::MotionControl::Devices::Features
