#pragma once

#include "devices/features/stage/presetautosetconnectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Identification on the compact stepper controllers: the stage id of their
// hardware information (record bytes 80 and 81) names the stage; the table
// (StepperStages) has no "Unknown".
class StepperAutoSetConnectedProductDeviceFeature : public PresetAutoSetConnectedProductDeviceFeature {
protected:
    ResultCode NameFromHardwareInfo(const ZORV_HardwareInfo& info, std::string& name) const override;
};

}  // namespace Corvelin::MotionControl::Devices::Features
