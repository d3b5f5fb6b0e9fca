/*
 * Splits a transport string by giving it to StringUtilities, which fills the initially empty
 * collection handed back to the caller.
 */
#include "support/transportcomponents.h"

#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Testing {

Utilities::NamedValues TransportComponents(const std::string& transport) {
    Utilities::NamedValues components;
    Utilities::StringUtilities().GetNamedValues(transport, components);
    return components;
}

}  // namespace Corvelin::MotionControl::Testing
