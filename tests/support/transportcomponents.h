#pragma once

#include <string>

#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Testing {

// A transport string ("type=ipv4,address=..,port=..", "127.0.0.1:40303", a
// device path) split into its named values, as the transport manager does.
Utilities::NamedValues TransportComponents(const std::string& transport);

}  // namespace Corvelin::MotionControl::Testing
