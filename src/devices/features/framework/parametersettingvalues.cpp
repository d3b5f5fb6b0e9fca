/*
 * Translates between raw record bytes and setting values, and uses that to create settings and
 * pass on their changes. Read and Write prefer a setting's own transform and otherwise go by value
 * type through PlainRead and PlainWrite. UpdateChanged asks Changed about each candidate row and
 * hands the value from the new record to the settings manager. No state is kept here: records,
 * rows and manager all come from the caller.
 */
#include "devices/features/framework/parametersettingvalues.h"

#include <cstring>

namespace Corvelin::MotionControl::Devices::Features::ParameterSettingValues {

namespace {

ZORV_Value PlainRead(const ParameterSetting& setting, const std::byte* record) {
    ZORV_Value value{};
    const RecordField& field = setting.field;
    switch (setting.definition.valueType) {
    case ZORV_ValueType_Boolean:
        value.booleanValue = field.Raw(record) != 0 ? 1 : 0;
        break;
    case ZORV_ValueType_Float: {
        const std::uint32_t raw = field.Raw(record);
        // Copies the bits instead of converting the number: a raw 0x3F800000 becomes 1.0, not
        // 1065353216.0.
        std::memcpy(&value.floatValue, &raw, sizeof(value.floatValue));
        break;
    }
    case ZORV_ValueType_String: {
        const std::size_t length = field.TextLength(record);
        // Copies at most one byte less than the buffer holds and writes no terminator itself; the
        // end of the text rests on the initialisation of `value`.
        std::memcpy(value.stringValue, record + field.offset,
                    length < sizeof(value.stringValue) ? length : sizeof(value.stringValue) - 1);
        break;
    }
    default:
        value.integerValue = field.Read(record);
        break;
    }
    return value;
}

ResultCode PlainWrite(const ParameterSetting& setting, std::byte* record, const ZORV_Value& value) {
    const RecordField& field = setting.field;
    switch (setting.definition.valueType) {
    case ZORV_ValueType_Boolean: {
        // With mask 0x04, true writes 4 and false writes 0; an unmasked field gets 1 or 0.
        const std::int64_t bits = field.mask != 0 ? field.mask : 1;
        field.Write(record, value.booleanValue != 0 ? bits : 0);
        return ResultCode::Success;
    }
    case ZORV_ValueType_Float: {
        if (field.width != sizeof(float)) {
            return ResultCode::InvalidArgument;
        }
        // A negative zero goes in as zero: its text "-0" imports again as
        // 0, so a setting holding it would not survive an export.
        const float number = value.floatValue == 0.0F ? 0.0F : value.floatValue;
        std::uint32_t raw = 0;
        std::memcpy(&raw, &number, sizeof(raw));
        field.Write(record, raw);
        return ResultCode::Success;
    }
    case ZORV_ValueType_String: {
        // A value with no zero byte counts as filling its whole buffer, so the search never runs
        // past the end.
        const void* end = std::memchr(value.stringValue, 0, sizeof(value.stringValue));
        const std::size_t length =
            end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - value.stringValue)
                           : sizeof(value.stringValue);
        // Checked before the record is touched. Text exactly as long as the field passes: 8
        // characters in a field of width 8 leave no terminating zero in the record.
        if (field.kind != RecordField::Kind::Text || length > field.width) {
            return ResultCode::InvalidArgument;
        }
        // Clears the remains of a longer old text: "XY" over "ABCDE" would otherwise read back as
        // "XYCDE".
        std::memset(record + field.offset, 0, field.width);
        std::memcpy(record + field.offset, value.stringValue, length);
        return ResultCode::Success;
    }
    // Masked values are not shifted down: with mask 0x0C, 8 passes and 1 is refused, as is -1,
    // whose upper bits are all set.
    case ZORV_ValueType_Integer:
        // A masked setting is its bits: a value beyond them would land in
        // a neighbouring field.
        if (field.mask != 0 && (static_cast<std::uint64_t>(value.integerValue) & ~std::uint64_t{field.mask}) != 0) {
            return ResultCode::InvalidArgument;
        }
        field.Write(record, value.integerValue);
        return ResultCode::Success;
    default:
        return ResultCode::InvalidArgument;
    }
}

}  // namespace

ZORV_Value Read(const ParameterSetting& setting, const std::byte* record) {
    return setting.transform.read != nullptr ? setting.transform.read(setting.field, record)
                                             : PlainRead(setting, record);
}

// The two transform members are independent, so a setting with only a custom read is still written
// by the plain rule.
ResultCode Write(const ParameterSetting& setting, std::byte* record, const ZORV_Value& value) {
    return setting.transform.write != nullptr ? setting.transform.write(setting.field, record, value)
                                              : PlainWrite(setting, record, value);
}

// The tests run in order of precedence: FloatValue wins over a transform, and a custom read or a
// text field wins over WholeField. With mask 0x01, a field going from 0x01 to 0x03 is unchanged
// under Bits but changed under WholeField.
bool Changed(const ParameterSetting& setting, const std::byte* before, const std::byte* after) {
    const RecordField& field = setting.field;
    if (setting.changeRule == SettingChangeRule::FloatValue) {
        const std::uint32_t oldBits = field.Whole(before);
        const std::uint32_t newBits = field.Whole(after);
        float oldValue = 0;
        float newValue = 0;
        std::memcpy(&oldValue, &oldBits, sizeof(oldValue));
        std::memcpy(&newValue, &newBits, sizeof(newValue));
        // Zero and negative zero compare equal, so going from 0x00000000 to 0x80000000 is no
        // change.
        return !(oldValue == newValue);
    }
    if (setting.transform.read != nullptr || field.kind == RecordField::Kind::Text) {
        const ZORV_Value old = Read(setting, before);
        const ZORV_Value now = Read(setting, after);
        // Compares every byte of the value, so a custom read must fill unused bytes the same way
        // each time or an unchanged setting would be announced.
        return std::memcmp(&old, &now, sizeof(ZORV_Value)) != 0;
    }
    if (setting.changeRule == SettingChangeRule::WholeField) {
        return field.Whole(before) != field.Whole(after);
    }
    return field.Raw(before) != field.Raw(after);
}

void CreateAll(SettingsManager& manager, const std::string& rootName, const std::string& rootDisplayName,
               const std::vector<ParameterSetting>& settings, std::uint16_t keyBase, const std::string& part,
               const std::string& displayPart) {
    std::vector<SettingDefinition> definitions;
    definitions.reserve(settings.size());
    for (const ParameterSetting& setting : settings) {
        if (!setting.published) {
            continue;
        }
        SettingDefinition definition = setting.definition;
        // The sum is cut to 16 bits, so base plus key must stay within 65535 or the key wraps
        // round.
        definition.key = static_cast<std::uint16_t>(definition.key + keyBase);
        // A plain integer write keeps the field's low bits only.
        if (setting.transform.write == nullptr && definition.valueType == ZORV_ValueType_Integer) {
            definition.field = setting.field;
        }
        // `part` alone decides; without it `displayPart` is ignored.
        if (!part.empty()) {
            definition.name = manager.CombineSettingNamePaths({part, definition.name});
            definition.displayName = manager.CombineSettingDisplayPaths({displayPart, definition.displayName});
        }
        definitions.push_back(std::move(definition));
    }
    manager.CreateSettings(rootName, rootDisplayName, definitions);
}

void UpdateChanged(SettingsManager& manager, const std::vector<ParameterSetting>& settings,
                   const std::vector<std::uint16_t>& order, const std::byte* before, const std::byte* after,
                   bool first) {
    const auto update = [&](const ParameterSetting& setting) {
        if (first || Changed(setting, before, after)) {
            // The key is passed as the row holds it, without the `keyBase` that CreateAll adds, so
            // rows for such a block must already carry their full keys.
            manager.UpdateSettingValue(setting.definition.key, Read(setting, after));
        }
    };
    if (order.empty()) {
        for (const ParameterSetting& setting : settings) {
            update(setting);
        }
        return;
    }
    // Only listed keys are updated, even on a first store: with order 7, 3 a row keyed 5 is
    // skipped. A key without a row does nothing, and one listed twice is updated twice.
    for (const std::uint16_t key : order) {
        for (const ParameterSetting& setting : settings) {
            if (setting.definition.key == key) {
                update(setting);
            }
        }
    }
}

}  // namespace Corvelin::MotionControl::Devices::Features::ParameterSettingValues
