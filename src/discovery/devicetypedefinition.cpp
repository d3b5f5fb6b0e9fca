/*
 * Stores a device type with its description, whose text is moved in.
 */
#include "discovery/devicetypedefinition.h"

#include <utility>

namespace Corvelin::MotionControl::Discovery {

DeviceTypeDefinition::DeviceTypeDefinition(ZORV_DeviceType type, std::string description)
    : type_(type), description_(std::move(description)) {}

}  // namespace Corvelin::MotionControl::Discovery
