/*
 * Sends a 16-bit diameter to the controller in the two parameter bytes of one message.
 */
#include "devices/features/tracking/orbisensecirclediameterdevicefeature.h"

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// A diameter of 1000 (0x03E8) goes out as 0xE8, then 0x03.
ResultCode OrbisenseCircleDiameterDeviceFeature::SetOrbisenseCircleDiameter(const std::uint16_t& diameter) {
    return SendHeader(Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_SET_OBCIRCDIA,
                      static_cast<std::byte>(diameter & 0xFFU), static_cast<std::byte>(diameter >> 8U),
                      ResultCode::NotInitialized);
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
