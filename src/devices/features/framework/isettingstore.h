#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Features {

// The named values an integer setting offers, by value, in ascending order.
// They describe the setting; they do not restrict what may be written.
using DiscreteValues = std::map<std::int64_t, std::string>;

// One setting of one device feature: its definition and its current value.
// Any thread may call any operation; a record copied out is never half old
// and half new.
class ISettingStore {
public:
    virtual ~ISettingStore() = default;

    // Copies the name into `destination` (at most length - 1 characters,
    // always terminated). False, writing nothing, for a null destination, a
    // length of 0 or an empty name.
    virtual bool CopyName(char* destination, unsigned length) const = 0;
    // The name as stored (cut to 127 characters at construction).
    virtual std::string GetName() const = 0;
    // Replaces `values` with a copy of the discrete values.
    virtual void GetDiscreteValues(DiscreteValues& values) const = 0;
    // The key the feature gave the setting; never changes.
    virtual std::uint16_t GetSettingKey() const = 0;
    // Copies the whole record.
    virtual void GetSettingStruct(ZORV_Setting& setting) const = 0;
    // The value bytes; meaningless while no value has been stored.
    virtual ZORV_Value GetValue() const = 0;
    virtual ZORV_ValueType GetValueType() const = 0;
    virtual bool IsReadOnly() const = 0;
    // False until the first SetSettingValue, then true for good.
    virtual bool IsValueSet() const = 0;
    // Stores the value and marks it set. No type, range or read-only check:
    // this is how the feature reports what the controller holds.
    virtual void SetSettingValue(const ZORV_Value& value) = 0;
    // Whether `value` may be written: the one rule of what a setting takes,
    // which ZORV_SetSetting, the settings import and the exports all apply
    // (a record setter sends its record as given). Within the inclusive
    // bounds, compared in the setting's own type, and for an integer on a
    // side without a bound the signed 32-bit range; within what the record
    // field behind the setting keeps as it is (a field of fixed width keeps
    // only its low bits, so 65536 in a 2-byte field would be stored as 0); a
    // float that is finite; a text without a carriage return or line feed. A
    // boolean or string setting that was given a bound, which it cannot
    // honour, takes nothing.
    //
    // Nothing when the setting takes `value`; otherwise why not, as the end
    // of a log line, naming the value and the range it lies outside ("its
    // value 101 is outside its range 0 to 100.").
    virtual std::optional<std::string> RefusalOf(const ZORV_Value& value) const = 0;
    // Whether the setting takes `value`: RefusalOf gives nothing.
    bool TakesValue(const ZORV_Value& value) const { return !RefusalOf(value); }
};

}  // namespace Corvelin::MotionControl::Devices::Features
