#pragma once

#include <cstdint>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A stage's default ButtonParams as a simulated stage states it;
// CopyToStruct writes exactly the fields given here and leaves every other
// byte of the record as the caller set it. Any thread; cannot fail.
class SimulatedButtonParams {
public:
    SimulatedButtonParams(
        ZORV_ButtonMode mode,
        std::uint32_t button1PresetPosition,
        std::uint32_t button2PresetPosition,
        std::uint16_t button1TimeOut,
        std::uint16_t button2TimeOut)
        : mode_(mode),
          button1PresetPosition_(button1PresetPosition),
          button2PresetPosition_(button2PresetPosition),
          button1TimeOut_(button1TimeOut),
          button2TimeOut_(button2TimeOut) {}
    virtual ~SimulatedButtonParams() = default;

    void CopyToStruct(ZORV_ButtonParams& record) const {
        record.mode = static_cast<decltype(record.mode)>(mode_);
        record.button1PresetPosition = static_cast<decltype(record.button1PresetPosition)>(button1PresetPosition_);
        record.button2PresetPosition = static_cast<decltype(record.button2PresetPosition)>(button2PresetPosition_);
        record.button1PresetPositionProgramTime = static_cast<decltype(record.button1PresetPositionProgramTime)>(button1TimeOut_);
        record.button2PresetPositionProgramTime = static_cast<decltype(record.button2PresetPositionProgramTime)>(button2TimeOut_);
    }

private:
    ZORV_ButtonMode mode_;
    std::uint32_t button1PresetPosition_;
    std::uint32_t button2PresetPosition_;
    std::uint16_t button1TimeOut_;
    std::uint16_t button2TimeOut_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
