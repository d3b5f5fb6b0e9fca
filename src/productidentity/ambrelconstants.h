#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// The linear stage with its own stepper controller; identified from hardware revision
// HardwareRevision3 on. What discovery and the stage catalogue know of it before any device of it
// exists; read-only.
class AmbrelConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 45;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 13;
    static constexpr std::string_view DeviceTypeDescription = "Linear Translation Stage with Integrated Stepper Controller";
    static constexpr std::uint16_t HardwareRevision3 = 3;
    static constexpr std::uint16_t HardwareRevision4 = 4;
    // Device units per millimetre, per second and per second squared.
    static constexpr double DistanceScaleFactor_From_FromProtocolDocument = 409600.0;
    static constexpr double VelocityScaleFactor_From_FromProtocolDocument = 21987328.0;
    static constexpr double AccelerationScaleFactor_From_FromProtocolDocument = 4506.0;
    // Limits of the stage family, in millimetres per second (squared).
    static constexpr double MaxVelocityMm_FromBrennic = 50.0;
    static constexpr double MaxAccelerationMm_FromBrennic = 50.0;
    static constexpr double MaxAccelerationMm_AmbrelE_FromBrennic = 35.0;
    static constexpr double MaxVelocityMm_AmbrelF_FromBrennic = 35.0;
    static constexpr double MaxAccelerationMm_AmbrelF_FromBrennic = 35.0;
};

}  // namespace Corvelin::MotionControl::Devices::Products
