#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "devices/features/framework/isettingstore.h"
#include "devices/features/framework/recordfield.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Devices::Features {

// One setting of one device feature. The definition and the value are kept
// as the public ZORV_Setting record, so that a setting is handed out in one
// copy; the key and the discrete values are kept beside it.
//
// The record has a lock of its own and the discrete values another; both are
// recursive. The key is fixed and read without a lock.
class SettingStore : public ISettingStore {
public:
    // Names longer than 127 characters are cut. Every byte of the record
    // that carries no meaning yet (the value, the unused tails) is zero.
    SettingStore(std::uint16_t settingKey, ZORV_ValueType valueType, const std::string& name,
                 const std::string& displayName, bool readOnly, const DiscreteValues& discreteValues,
                 ZORV_ScaleType scaleType, ZORV_Unit unit, bool hasMaximum, const ZORV_Value& maximum,
                 bool hasMinimum, const ZORV_Value& minimum,
                 std::optional<RecordField> field = std::nullopt);

    SettingStore(const SettingStore&) = delete;
    SettingStore& operator=(const SettingStore&) = delete;

    bool CopyName(char* destination, unsigned length) const override;
    std::string GetName() const override;
    void GetDiscreteValues(DiscreteValues& values) const override;
    std::uint16_t GetSettingKey() const override;
    void GetSettingStruct(ZORV_Setting& setting) const override;
    ZORV_Value GetValue() const override;
    ZORV_ValueType GetValueType() const override;
    bool IsReadOnly() const override;
    bool IsValueSet() const override;
    void SetSettingValue(const ZORV_Value& value) override;
    // An integer over a record field must also pass RecordField::Holds.
    std::optional<std::string> RefusalOf(const ZORV_Value& value) const override;

    // Whether a string value holds a carriage return or a line feed before
    // its terminator.
    static bool HasLineBreak(const ZORV_Value& value);
    // The value as a log line shows it: integers in decimal, booleans as 1
    // or 0, floats to nine significant digits, texts as every outside text
    // is quoted (Utilities::EscapedAndQuoted).
    static std::string Describe(ZORV_ValueType valueType, const ZORV_Value& value);

private:
    const std::uint16_t settingKey_;
    const std::optional<RecordField> field_;
    Utilities::StringUtilities stringUtilities_;

    mutable std::recursive_mutex recordMutex_;
    ZORV_Setting record_;

    mutable std::recursive_mutex discreteValuesMutex_;
    DiscreteValues discreteValues_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
