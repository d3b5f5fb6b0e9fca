/*
 * Decides from its components which kind of transport a string names. A string is first parsed
 * into named values and then follows the same path as components given directly, so both overloads
 * agree.
 */
#include "transport/transportutilities.h"

#include <utility>

namespace Corvelin::MotionControl::Transport {

TransportUtilities::TransportUtilities(std::shared_ptr<Utilities::IStringUtilities> stringUtilities)
    : stringUtilities_(std::move(stringUtilities)) {}

TransportType TransportUtilities::GetTransportType(const Utilities::NamedValues& components) const {
    if (const auto type = components.find(ComponentName_Type); type != components.end()) {
        if (type->second == ComponentValue_Type_Ipv4) {
            return TransportType::Ipv4;
        }
        if (type->second == ComponentValue_Type_SerialPort) {
            return TransportType::SerialPort;
        }
        if (type->second == ComponentValue_Type_Simulated) {
            return TransportType::Simulated;
        }
        return TransportType::None;
    }

    if (components.contains(ComponentName_Port)) {
        return components.contains(ComponentName_Address) ? TransportType::Ipv4 : TransportType::SerialPort;
    }
    if (const auto bare = components.find(ComponentName_Unnamed); bare != components.end()) {
        return AutoDetect(bare->second);
    }
    return TransportType::None;
}

TransportType TransportUtilities::GetTransportType(const std::string& transport) const {
    if (!stringUtilities_) {
        return TransportType::None;
    }
    Utilities::NamedValues components;
    stringUtilities_->GetNamedValues(transport, components);
    return GetTransportType(components);
}

TransportType TransportUtilities::AutoDetect(const std::string& bareValue) const {
    // Tested before the slash, so a device path that contains a colon is taken for IPv4.
    if (bareValue.find(':') != std::string::npos) {
        return TransportType::Ipv4;
    }
    // The first slash must be at position 0: "/dev/ttyUSB0" fits, while "dev/ttyUSB0" has it at 3
    // and "COM3" has none.
    if (bareValue.find('/') == serialPortPathSlashPosition_) {
        return TransportType::SerialPort;
    }
    return TransportType::None;
}

}  // namespace Corvelin::MotionControl::Transport
