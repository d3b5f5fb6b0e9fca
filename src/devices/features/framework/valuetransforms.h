#pragma once

#include <cstdint>

#include "devices/features/framework/parameterfeaturedescriptor.h"

namespace Corvelin::MotionControl::Devices::Features {

// The value transforms that several parameter features share. A feature
// whose setting is derived from other fields or from remembered state
// overrides ParameterFeatureCore::ReadSetting and WriteSetting instead.
namespace ValueTransforms {

// A Boolean setting over an enumerated field: true only when the field is
// 1; true writes 1 and false writes 2.
ValueTransform OneIsTrue();

// A Boolean setting over a flag that means "yes" when clear: true when the
// field's mask bits are all clear; true clears them, false sets them.
ValueTransform TrueWhenBitsClear();

// An integer setting over a flag that reads 1 when the field's mask bits are
// set and 2 when they are clear (a polarity: active high or low); 1 sets
// them, 2 clears them (compared in the value's low 16 bits), anything else
// is refused with 12.
ValueTransform SetIsOneClearIsTwo();

// A float setting over a signed 32-bit 16.16 fixed-point field: 98304 reads
// 1.5; a write is truncated toward zero (0.00001 writes 0) and saturates at
// the field's ends (32768.0 writes 2147483647); NaN and infinities are
// refused with 12.
ValueTransform FixedPoint16_16();

// An integer setting whose write keeps the low bits of its value, whatever
// they were (65537 writes 1 to a 16-bit field): for a setting without limits
// whose field the controller reads as it is cut. Reads are the plain rule.
ValueTransform LowBits();

// An integer setting over a 32-bit float field: a read is the float
// truncated toward zero (1.75 reads 1, -0.5 reads 0), saturating at the
// 64-bit ends, NaN reading 0; a write stores the nearest float to the
// value's integer.
ValueTransform FloatAsInteger();

// `value` truncated toward zero to a signed 64-bit integer, saturating at
// its ends; NaN gives 0.
std::int64_t TruncateToInt64(double value);

// `value` truncated toward zero to a signed 32-bit integer, saturating at
// its ends; NaN gives 0. The conversion of every fixed-point field.
std::int32_t TruncateToInt32(double value);

}  // namespace ValueTransforms

}  // namespace Corvelin::MotionControl::Devices::Features
