#pragma once

#include "utilities/istoppableservice.h"
#include "logging/iaddtexttolog.h"
#include "logging/ilogginghandlerregistration.h"

namespace Corvelin::MotionControl::Logging {

// The logging service as the system manager holds it: logging, callback
// registration, Start and Stop.
class ILoggingService : public IAddTextToLog, public ILoggingHandlerRegistration, public IStoppableService {};

}  // namespace Corvelin::MotionControl::Logging
