#pragma once

#include <chrono>
#include <cstdint>

#include "zorv_qv_native_piezo.h"
#include "zorv_qv_native_tracking.h"
#include "productidentity/nesbiaconstants.h"
#include "simulation/simulatedhardwareinfoconstants.h"

// The starting values and signal settings of the simulated compact optical
// tracking controller, as the real one reports them after power-up.
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedNesbiAConstants {

using Identity = MotionControl::Devices::Products::NesbiAConstants;

inline constexpr std::byte Address{0x50};
inline constexpr std::byte Channel{0};
inline constexpr std::byte Axis1Channel{1};
inline constexpr std::byte Axis2Channel{2};

inline constexpr SimulatedHardwareInfoConstants HardwareInfo{
    Identity::PartNumber, 21, 2, 0, 0, Identity::DeviceTypeDescription, Identity::HardwareVersion, 0, 2};

// Tracking mode 4/1 until the host sets one; the signal threads act as in
// track mode (3) meanwhile.
inline constexpr ZORV_PZ_OrbisenseMode DefaultOrbisenseMode{4, 1};
inline constexpr ZORV_PZ_SetOrbisenseModeType DefaultRequestedMode = 3;

inline constexpr std::uint32_t DefaultStatusBits = 0x35;
inline constexpr ZORV_PZ_OrbisenseStatus DefaultOrbisenseStatus{0x8000, 0x8000, 8364, 2.7e-11F, 500, 3, 1,
                                                               DefaultStatusBits, 513, 67, 67};
inline constexpr ZORV_PZ_OrbisenseFeedbackSource DefaultFeedbackSource = 3;
inline constexpr ZORV_PZ_OrbisenseCircleParams DefaultCircleParams{1, 8364, 80, 0, 0, 1};
inline constexpr ZORV_PZ_OrbisenseTiaRangeParams DefaultRangeParams{1, 850, 150, 4, 1, 3};
inline constexpr ZORV_PZ_OrbisensePhaseCompensationParams DefaultPhaseCompensationParams{2, 67, 67};
inline constexpr ZORV_PZ_NesbinIoTriggerParams DefaultIoTriggerParams{0, 1, {}, 1, 1, {}};
inline constexpr ZORV_PZ_OrbisenseCircleHomePositionParams DefaultCircleHomePositionParams{37138, 33668};
inline constexpr ZORV_PZ_OrbisenseGainParams DefaultGainParams{2, 513};
inline constexpr ZORV_PZ_OrbisenseTrackThresholdParams DefaultTrackThreshold{0.000974F};
inline constexpr ZORV_PZ_NesbinMmiParams DefaultMmiParams{1, 60, {}};
inline constexpr ZORV_PZ_OrbisenseUlvaroIoSettings DefaultUlvaroIoSettings{2, 1, 0, 0, 0, 0, 0};
inline constexpr ZORV_TesselMmiLockState DefaultMmiLockState = 2;

// The axes: open loop, loop terms 100/100, enabled and active.
inline constexpr ZORV_PZ_PositionLoopParams DefaultPositionLoopParams{100, 100};
inline constexpr ZORV_PZ_PositionControlMode DefaultPositionControlMode = 1;
inline constexpr ZORV_PZ_Status DefaultAxisStatus{0, 0, 0xA0000000U};

// The detector and circle signals: updated every period, advancing by whole
// seconds of simulated time.
inline constexpr std::chrono::milliseconds SignalPeriod{150};
inline constexpr float ReadingScale = 0.00001F;
inline constexpr std::int32_t RangeStep = 24576;
inline constexpr std::int32_t RelativeReadingOffset = 8192;
inline constexpr std::int32_t NumberOfRanges = 16;
inline constexpr std::uint16_t OverReadRelativeReading = 32767;
inline constexpr std::uint16_t UnderReadRelativeReading = 0;

// One signal generator's settings (output type flags, seconds per cycle,
// bounds, constant part, wave and noise amplitudes; always a sine).
struct SignalSettings {
    std::uint8_t outputType;
    double cycleSeconds;
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t constant;
    std::int32_t amplitude;
    std::int32_t noise;
};
inline constexpr SignalSettings ReadingSignal{7, 30.0, 0x20000, 0x40000, 0x30000, 0xF000, 0};
inline constexpr SignalSettings CircleSignal{7, 10.0, 0, 0xFFFF, 0x8000, 0x1000, 32};

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedNesbiAConstants
