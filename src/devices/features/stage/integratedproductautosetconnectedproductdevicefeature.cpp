/*
 * Takes the product name straight from the part number, with no table lookup; an empty part number
 * gives an empty name and still Success.
 */
#include "devices/features/stage/integratedproductautosetconnectedproductdevicefeature.h"

#include <cstring>

namespace Corvelin::MotionControl::Devices::Features {

ResultCode IntegratedProductAutoSetConnectedProductDeviceFeature::NameFromHardwareInfo(const ZORV_HardwareInfo& info,
                                                                                        std::string& name) const {
    // strnlen stops at the array's end if no zero byte ends the text.
    name.assign(info.partNumber, strnlen(info.partNumber, sizeof(info.partNumber)));
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features
