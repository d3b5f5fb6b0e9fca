#pragma once

#include <span>

#include "api/parameterexport.h"

namespace Corvelin::MotionControl {

// The rows behind the thirty ZORV_PZ_ exports of the piezo amplifier
// features, in the header's order; the waveform start and stop, whose line
// shows the handle alone, are rows of their own shape. Constant; any
// thread.
std::span<const ParameterExportInfo> PiezoParameterExports();

}  // namespace Corvelin::MotionControl
