#pragma once

#include <span>

#include "api/parameterexport.h"

namespace Corvelin::MotionControl {

// The rows behind the thirty-two ZORV_PZ_ exports of the beam-tracking
// features, in the header's order. Constant; any thread.
std::span<const ParameterExportInfo> TrackingParameterExports();

}  // namespace Corvelin::MotionControl
