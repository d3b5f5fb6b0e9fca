#include "devices/features/stage/stepperautosetconnectedproductdevicefeature.h"

#include "productidentity/gantrbconstants.h"

namespace Corvelin::MotionControl::Devices::Features {

ResultCode StepperAutoSetConnectedProductDeviceFeature::NameFromHardwareInfo(const ZORV_HardwareInfo& info,
                                                                              std::string& name) const {
    return LookUpStageId(info, Products::GantrBConstants::HardwareInfoDeviceDependentDataStageIdentLSBIndex,
                         Products::GantrBConstants::HardwareInfoDeviceDependentDataStageIdentMSBIndex, table_, name);
}

}  // namespace Corvelin::MotionControl::Devices::Features
