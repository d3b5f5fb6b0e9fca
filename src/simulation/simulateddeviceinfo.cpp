/*
 * Builds the identity record from its parts and reads the model number back out of a fixed-size
 * hardware field.
 */
#include "simulation/simulateddeviceinfo.h"

#include <utility>

#include "transport/transportstring.h"

namespace Corvelin::MotionControl::Simulation {

SimulatedDeviceInfo SimulatedDeviceInfo::Make(ZORV_DeviceType deviceType, std::string partNumber,
                                              std::string description, std::uint32_t serialNumber,
                                              std::optional<std::string> parentDeviceString) {
    SimulatedDeviceInfo info;
    info.deviceType = deviceType;
    info.partNumber = std::move(partNumber);
    info.description = std::move(description);
    info.deviceString = std::to_string(serialNumber);
    info.parentDeviceString = std::move(parentDeviceString);
    // Reuses the device string set above, so that must come first: serial 4711 ends the text with
    // ",4711".
    info.transportString = std::string(Transport::ComponentName_Type) + "=" +
                           Transport::ComponentValue_Type_Simulated + "," + info.deviceString;
    return info;
}

std::string SimulatedDeviceInfo::ModelNumberOf(const ZORV_HardwareInfo& info) {
    // Takes the whole field by size because a full one has no terminator; find then gives npos and
    // substr keeps everything.
    std::string text(info.partNumber, sizeof(info.partNumber));
    return text.substr(0, text.find('\0'));
}

}  // namespace Corvelin::MotionControl::Simulation
