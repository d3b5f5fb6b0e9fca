#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "zorv_qv_native_base.h"
#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/framework/isettingstore.h"
#include "devices/features/framework/recordfield.h"

namespace Corvelin::MotionControl::Devices::Features {

// One row of a parameter feature's settings table, as
// SettingsManager::CreateSettings turns it into a setting. A row is made by
// the factory of its value type and names only what differs from the
// defaults (writable, no discrete values, scale type and unit 0, unbounded):
//
//   SettingDefinition::Integer(0, "direction", "Direction")
//       .WithDiscreteValues({{1, "Forward"}, {2, "Reverse"}}),
//   SettingDefinition::Integer(2, "offsetDistance", "Offset Distance")
//       .WithUnits(Converters::ConversionMeasure::Distance, Converters::ConverterUnit::EncoderCounts)
//       .WithRange(-2147483648, 2147483647),
//
// name and displayName are leaves: CreateSettings joins them to the feature's
// root with "." and "|". A leaf may itself hold several parts ("io1.mode",
// "I/O 1|Mode") for records that span subgroups.
struct SettingDefinition {
    std::uint16_t key = 0;
    std::string name;
    std::string displayName;
    ZORV_ValueType valueType = ZORV_ValueType_Integer;
    bool readOnly = false;
    // Integer settings only.
    DiscreteValues discreteValues;
    // Integer and float settings only.
    ZORV_ScaleType scaleType = 0;
    ZORV_Unit unit = 0;
    // Bounds of an integer setting, inclusive; absent means unbounded on that
    // side. An integer setting whose maximum is below its minimum is not
    // created.
    std::optional<std::int64_t> minimum;
    std::optional<std::int64_t> maximum;
    // Bounds of a float setting, inclusive.
    std::optional<float> floatMinimum;
    std::optional<float> floatMaximum;
    // The record field an integer setting is written to as it is (set by
    // the parameter features, not by tables): the device's settings refuse
    // a value it cannot hold. Not published.
    std::optional<RecordField> field;

    static SettingDefinition Integer(std::uint16_t key, std::string name, std::string displayName) {
        return Make(key, std::move(name), std::move(displayName), ZORV_ValueType_Integer);
    }
    static SettingDefinition Boolean(std::uint16_t key, std::string name, std::string displayName) {
        return Make(key, std::move(name), std::move(displayName), ZORV_ValueType_Boolean);
    }
    static SettingDefinition String(std::uint16_t key, std::string name, std::string displayName) {
        return Make(key, std::move(name), std::move(displayName), ZORV_ValueType_String);
    }
    static SettingDefinition Float(std::uint16_t key, std::string name, std::string displayName) {
        return Make(key, std::move(name), std::move(displayName), ZORV_ValueType_Float);
    }

    SettingDefinition& AsReadOnly() {
        readOnly = true;
        return *this;
    }
    SettingDefinition& WithDiscreteValues(DiscreteValues values) {
        discreteValues = std::move(values);
        return *this;
    }
    // The scale type and unit by name: the measures 1 to 13 are numbered as
    // the scale types, the units as ZORV_Unit.
    SettingDefinition& WithUnits(Converters::ConversionMeasure scale, Converters::ConverterUnit valueUnit) {
        return WithUnits(static_cast<ZORV_ScaleType>(scale), static_cast<ZORV_Unit>(valueUnit));
    }
    // The raw numbers, for a unit that has no name (such as 18).
    SettingDefinition& WithUnits(ZORV_ScaleType scale, ZORV_Unit valueUnit) {
        scaleType = scale;
        unit = valueUnit;
        return *this;
    }
    SettingDefinition& WithMinimum(std::int64_t value) {
        minimum = value;
        return *this;
    }
    SettingDefinition& WithMaximum(std::int64_t value) {
        maximum = value;
        return *this;
    }
    SettingDefinition& WithRange(std::int64_t lowest, std::int64_t highest) {
        minimum = lowest;
        maximum = highest;
        return *this;
    }
    SettingDefinition& WithFloatMinimum(float value) {
        floatMinimum = value;
        return *this;
    }
    SettingDefinition& WithFloatMaximum(float value) {
        floatMaximum = value;
        return *this;
    }
    SettingDefinition& WithFloatRange(float lowest, float highest) {
        floatMinimum = lowest;
        floatMaximum = highest;
        return *this;
    }

private:
    static SettingDefinition Make(std::uint16_t key, std::string name, std::string displayName,
                                  ZORV_ValueType valueType) {
        SettingDefinition definition;
        definition.key = key;
        definition.name = std::move(name);
        definition.displayName = std::move(displayName);
        definition.valueType = valueType;
        return definition;
    }
};

}  // namespace Corvelin::MotionControl::Devices::Features
