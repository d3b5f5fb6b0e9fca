#pragma once

#include <span>

#include "api/parameterexport.h"

namespace Corvelin::MotionControl {

// The rows behind the parameter exports of the general features ADC inputs
// to the compact housing's position trigger, in table order, the two
// exports of their own shape last. Constant; any thread.
std::span<const ParameterExportInfo> GeneralParameterExportsAToK();

}  // namespace Corvelin::MotionControl
