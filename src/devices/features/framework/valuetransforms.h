#pragma once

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
// 1.5; a write is rounded to the nearest step and refused with 12 when it
// does not fit.
ValueTransform FixedPoint16_16();

}  // namespace ValueTransforms

}  // namespace Corvelin::MotionControl::Devices::Features
