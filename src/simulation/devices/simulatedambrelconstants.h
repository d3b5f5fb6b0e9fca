/*
 * Collects the fixed numbers from which the simulated stage starts, along with its bus address and
 * channel. They are inline constexpr, so each file that includes them shares one definition and no
 * source file is needed. Lengths are held in encoder counts and tied together by one
 * counts-per-millimetre factor, which the part number table also uses to turn travel into a
 * largest position.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The named values of the simulated linear stage with its integrated
// stepper controller that are its own: start values of its records and its
// hardware information as its firmware has them. What depends on the part
// number (firmware, hardware version, travel) is SimulatedAmbrelPartNumbers;
// the device type and description are the host's
// (Devices::Products::AmbrelConstants).
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedAmbrelConstants {

// Counts in one millimetre. Products with it are computed in 32 bits: the longest travel, 600 mm,
// gives 245760000, and whole millimetres fit up to 5242.
inline constexpr std::int32_t DeviceUnitToMmConversionFactor = 409600;

inline constexpr std::uint16_t ButtonParams_Mode_FromDeviceEmpirical = 1;
// 30720000 / 409600 = 75 mm, which is half of the shortest travel in the part number table and so
// within reach of every row.
inline constexpr std::int32_t ButtonParams_Position1_FromDeviceEmpirical = 30720000;
inline constexpr std::int32_t ButtonParams_Position2_FromDeviceEmpirical = 0;
inline constexpr std::uint16_t ButtonParams_Timeout1_FromDeviceEmpirical = 2000;
inline constexpr std::uint16_t ButtonParams_Timeout2_FromDeviceEmpirical = 2000;

// 20480 / 409600 = 0.05 mm.
inline constexpr std::int32_t GenMoveParams_Backlash_FromDeviceEmpirical = 20480;

inline constexpr std::uint16_t HardwareInfo_HardwareRevision3 = 3;
inline constexpr std::uint16_t HardwareInfo_HardwareRevision4 = 4;
inline constexpr std::string_view HardwareInfo_NotesFromDeviceEmpirical = "QEL Stepper Motor Controller";
inline constexpr std::uint16_t HardwareType = 0;
inline constexpr std::uint16_t NumberOfChannels = 1;

inline constexpr std::uint16_t HomeParams_Direction_FromDeviceEmpirical = 1;
inline constexpr std::uint16_t HomeParams_LimitSwitch_FromDeviceEmpirical = 1;
inline constexpr std::int32_t HomeParams_Velocity_FromDeviceEmpirical = 43974656;
// 204800 / 409600 = 0.5 mm.
inline constexpr std::int32_t HomeParams_Offset_FromDeviceEmpirical = 204800;

inline constexpr std::uint16_t JogParams_Mode_FromDeviceEmpirical = 2;
// 2048000 / 409600 = 5 mm for each jog.
inline constexpr std::int32_t JogParams_StepSize_FromDeviceEmpirical = 2048000;
inline constexpr std::int32_t JogParams_MinVelocity_FromDeviceEmpirical = 0;
inline constexpr std::int32_t JogParams_Acceleration_FromDeviceEmpirical = 45060;
// Half of the general velocity below, just as the jog acceleration of 45060 is half of 90120.
inline constexpr std::int32_t JogParams_Velocity_FromDeviceEmpirical = 219873280;
inline constexpr std::uint16_t JogParams_StopMode_FromDeviceEmpirical = 2;

inline constexpr std::uint16_t LimitSwitchParams_CWHardLimitEmpirical = 3;
inline constexpr std::uint16_t LimitSwitchParams_CCWHardLimitEmpirical = 3;
inline constexpr std::int32_t LimitSwitchParams_SoftwareForwardSwitchPosition_Empirical = 0;
inline constexpr std::int32_t LimitSwitchParams_SoftwareBackwardSwitchPosition_Empirical = 0;
inline constexpr std::uint16_t LimitSwitchParams_SoftLimitEmpirical = 0;

inline constexpr std::uint16_t PotentiometerParams_Deflection0_FromDeviceEmpirical = 0;
// The one non-zero knob velocity at start, a quarter of the general velocity of 439746560; the
// other three and the deflections begin at 0.
inline constexpr std::int32_t PotentiometerParams_Velocity1_FromDeviceEmpirical = 109936640;
inline constexpr std::uint16_t PotentiometerParams_Deflection1_FromDeviceEmpirical = 0;
inline constexpr std::int32_t PotentiometerParams_Velocity2_FromDeviceEmpirical = 0;
inline constexpr std::uint16_t PotentiometerParams_Deflection2_FromDeviceEmpirical = 0;
inline constexpr std::int32_t PotentiometerParams_Velocity3_FromDeviceEmpirical = 0;
inline constexpr std::uint16_t PotentiometerParams_Deflection3_FromDeviceEmpirical = 0;
inline constexpr std::int32_t PotentiometerParams_Velocity4_FromDeviceEmpirical = 0;

inline constexpr std::int32_t VelParams_Acceleration_FromDeviceEmpirical = 90120;
inline constexpr std::int32_t VelParams_Velocity_FromDeviceEmpirical = 439746560;
inline constexpr std::int32_t VelParams_MinVelocity_FromDeviceEmpirical = 0;

inline constexpr std::int32_t DefaultAbsolutePosition_FromDeviceEmpirical = 0;
inline constexpr std::int32_t DefaultRelativePosition_FromDeviceEmpirical = 0;
inline constexpr std::int32_t InitialPosition_FromDeviceEmpirical = 0;
// Enabled, with digital inputs 1 and 2.
inline constexpr std::uint32_t InitialStatusBits = 0x80300000u;
// Settled: the engine sets it, this controller never reports it.
inline constexpr std::uint32_t NeverReportedBits = 0x2000u;

// The braces are required, since std::byte does not convert implicitly from an integer.
inline constexpr std::byte Address{0x50};
inline constexpr std::byte Channel{0x01};

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedAmbrelConstants
