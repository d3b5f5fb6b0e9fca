#pragma once

#include "utilities/resultcode.h"
#include "devices/features/drive/iinitializeorbisenseunitconverterdevicefeature.h"
#include "devices/features/piezo/iorbisensecircleparamsdevicefeature.h"
#include "devices/features/stage/iautosetconnectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// The connect step of the beam-tracking controller: reads the circle
// frequency and sets up the tracking unit converter from it. No stage is
// identified.
//
// Runs on the thread that opens the device; the read blocks up to
// PiezoAutoSetConnectedProductDeviceFeature::ReadWait. The two features given
// to Initialize are not owned; they belong to the same product feature group
// and outlive this object.
class OrbisenseAutoSetConnectedProductDeviceFeature : public IAutoSetConnectedProductDeviceFeature {
public:
    OrbisenseAutoSetConnectedProductDeviceFeature& Initialize(
        Piezo::IOrbisenseCircleParamsDeviceFeature* circle,
        IInitializeOrbisenseUnitConverterDeviceFeature* converter);

    // 19 before Initialize; otherwise the read's failure or the converter's
    // answer.
    ResultCode AutoSetConnectedProduct() override;

private:
    Piezo::IOrbisenseCircleParamsDeviceFeature* circle_ = nullptr;
    IInitializeOrbisenseUnitConverterDeviceFeature* converter_ = nullptr;
    bool initialized_ = false;
};

}  // namespace Corvelin::MotionControl::Devices::Features
