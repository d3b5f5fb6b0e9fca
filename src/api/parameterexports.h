#pragma once

#include <span>

#include "api/parameterexport.h"

namespace Corvelin::MotionControl {

// The rows behind the parameter exports of the general features ADC inputs
// to the compact housing's position trigger, in table order, the two
// exports of their own shape last. Constant; any thread.
std::span<const ParameterExportInfo> GeneralParameterExportsAToK();

// The rows behind the parameter, state and status exports of the general
// features LCD display to velocity, in table order. Constant; any thread.
std::span<const ParameterExportInfo> GeneralParameterExportsLToV();

}  // namespace Corvelin::MotionControl
