#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"
#include "devices/features/framework/parameterfeaturedescriptor.h"
#include "devices/features/framework/settingsmanager.h"

namespace Corvelin::MotionControl::Devices::Features {

// Setting values to and from a record, by the setting's transform or, without
// one, by its value type. Integer settings take the low bits of the value's
// 64-bit integer (a masked setting refuses bits outside its mask with 12),
// Boolean settings store 1 or 0 (or set and clear the field's mask), float
// settings take the value's float (NaN and infinities never get here: the
// setting store's range check refuses them), string settings are bounded
// texts, zero-padded, refused with 12 when longer than the field.
namespace ParameterSettingValues {

ZORV_Value Read(const ParameterSetting& setting, const std::byte* record);
ResultCode Write(const ParameterSetting& setting, std::byte* record, const ZORV_Value& value);

// Whether `setting` changed between two records by its change rule (by its
// value when it has a transform).
bool Changed(const ParameterSetting& setting, const std::byte* before, const std::byte* after);

// Creates the settings of `settings` in their order under the root names,
// `keyBase` added to their keys and `part` (when not empty) between root and
// leaf.
void CreateAll(SettingsManager& manager, const std::string& rootName, const std::string& rootDisplayName,
               const std::vector<ParameterSetting>& settings, std::uint16_t keyBase = 0,
               const std::string& part = {}, const std::string& displayPart = {});

// Updates (and so announces) every setting whose value differs between
// `before` and `after`, or every setting on a first store: in `order`
// (keys) or, when it is empty, in the order of `settings`.
void UpdateChanged(SettingsManager& manager, const std::vector<ParameterSetting>& settings,
                   const std::vector<std::uint16_t>& order, const std::byte* before, const std::byte* after,
                   bool first);

}  // namespace ParameterSettingValues

}  // namespace Corvelin::MotionControl::Devices::Features
