#pragma once

#include "devices/features/stage/presetautosetconnectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Identification on the compact brushed servo controller: the stage id of
// its hardware information names the stage (id 1 is "Unknown").
class DcAutoSetConnectedProductDeviceFeature : public PresetAutoSetConnectedProductDeviceFeature {
protected:
    ResultCode NameFromHardwareInfo(const ZORV_HardwareInfo& info, std::string& name) const override;
};

}  // namespace Corvelin::MotionControl::Devices::Features
