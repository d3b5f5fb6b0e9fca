/*
 * Sends the caller's record to the controller as the data part of one message.
 */
#include "devices/features/tracking/orbisenseeepromparamsdevicefeature.h"

#include <cstddef>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

ResultCode OrbisenseEEPROMParamsDeviceFeature::SetOrbisenseEEPROMParams(
    const ZORV_PZ_OrbisenseEEPROMParams& params) {
    // The struct's bytes go out as they lie in memory, so its layout is the message format.
    return SendData(Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_OB_SET_EEPROMPARAMS,
                    reinterpret_cast<const std::byte*>(&params), sizeof(params));
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
