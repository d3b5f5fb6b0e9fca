#pragma once

#include <chrono>

#include "utilities/resultcode.h"
#include "devices/features/drive/iinitializepiezounitconverterdevicefeature.h"
#include "devices/features/piezo/imaxoutputvoltageparamsdevicefeature.h"
#include "devices/features/piezo/imaxtraveldevicefeature.h"
#include "devices/features/stage/iautosetconnectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// The connect step of the piezo amplifier channels: reads the output voltage
// and travel ranges the controller reports and sets up the channel's piezo
// unit converter from them. No stage is identified.
//
// Runs on the thread that opens the device; each read blocks up to
// ReadWait. The three features given to Initialize are not owned; they
// belong to the same product feature group and outlive this object.
class PiezoAutoSetConnectedProductDeviceFeature : public IAutoSetConnectedProductDeviceFeature {
public:
    // How long each read of the connect step waits for the controller.
    static constexpr std::chrono::milliseconds ReadWait{2500};

    PiezoAutoSetConnectedProductDeviceFeature& Initialize(Piezo::IMaxTravelDeviceFeature* maxTravel,
                                                          Piezo::IMaxOutputVoltageParamsDeviceFeature* maxVoltage,
                                                          IInitializePiezoUnitConverterDeviceFeature* converter);

    // 19 before Initialize; otherwise the first failure of the voltage read,
    // the travel read and the converter's set-up, in that order.
    ResultCode AutoSetConnectedProduct() override;

private:
    Piezo::IMaxTravelDeviceFeature* maxTravel_ = nullptr;
    Piezo::IMaxOutputVoltageParamsDeviceFeature* maxVoltage_ = nullptr;
    IInitializePiezoUnitConverterDeviceFeature* converter_ = nullptr;
    bool initialized_ = false;
};

}  // namespace Corvelin::MotionControl::Devices::Features
