#pragma once

#include "devices/features/stage/presetautosetconnectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Identification on the compact stepper controllers: the stage id of their
// hardware information names the stage; the table has no "Unknown".
class StepperAutoSetConnectedProductDeviceFeature : public PresetAutoSetConnectedProductDeviceFeature {
protected:
    ResultCode NameFromHardwareInfo(const ZORV_HardwareInfo& info, std::string& name) const override;

private:
    const StageTable table_{{48, "GLIMBD"}, {49, "GLIMBE"}, {50, "GLIMBF"}, {64, "DUNVA"},   {65, "DUNVB"},
                            {66, "DUNVC"},  {67, "KOVRA"},  {68, "DWEA"},   {117, "VYRDC"},  {118, "VYA"},
                            {119, "VYRB"},  {176, "VELMOG"}, {177, "VELMOH"}};
};

}  // namespace Corvelin::MotionControl::Devices::Features
