#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "simulation/features/piezo/isimulatedpiezostores.h"
#include "simulation/features/piezoinertialmotor/isimulatedinertialstores.h"
#include "simulation/features/simulatedmovedevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {

// The move messages of a compact inertial motor channel, one feature per
// move: a message for this channel (by the channel byte of a header-only
// message or the channel word of a data message; a device without channel
// takes all) becomes a request to the channel's engine, and the engine's end
// of it the 0x08D6 (completed) or 0x08D8 (stopped) message with the 12-byte
// status after the channel word.
//
// Absolute (0x08D4) and relative (0x08D3) take the 32-bit value after the
// channel word, or repeat the last one (0 at first) for a header-only
// message; a data message too short for the value is ignored. The jog
// (0x08D9) steps once by the forward step size, or back by the reverse one
// for direction 2 (header byte 3). Velocity (0x08D5) runs toward the bound
// (reverse for direction 2) and answers a stop of its own move as completed.
// Stop (0x08D7) answers the next stop with 0x08D8.
//
// The stage channels' moves take every packet of their id. The stage jog
// (0x08D9) steps once by the closed-loop step size in closed loop (mode 2 or
// 4), else the open-loop one, back for direction 2. Move start (0x2100)
// goes to the preset closed- or open-loop position, likewise, only for
// header byte 3 = 1. Pulse-parameter acquisition (0x2102) runs to 0 and
// answers with the header-only 0x2103 (the channel byte, 0).
//
// Threads and lifetimes as SimulatedMoveDeviceFeature; the stores are the
// controller's and outlive the feature.
class SimulatedInertialMoveDeviceFeature final : public SimulatedMoveDeviceFeature {
public:
    enum class Move { Absolute, Relative, Jog, Velocity, Stop, StageJog, MoveStart, PulseParaAcquire };

    // The stores a move reads besides the status; each move reads only its
    // own (the others may be null): Jog the compact jog parameters, StageJog
    // the stage jog parameters and the mode, MoveStart both preset positions
    // and the mode. A move missing a store it reads ignores its messages.
    struct Stores {
        ISimulatedTesselJogParamsReadOnlyStore* tesselJog = nullptr;
        IPiezoInertialMotorJogParamsReadOnlyStore* stageJog = nullptr;
        IPiezoInertialMotorClosedLoopMoveParamsReadOnlyStore* closedLoopMove = nullptr;
        IPiezoInertialMotorOpenLoopMoveParamsReadOnlyStore* openLoopMove = nullptr;
        Piezo::ISimulatedPositionControlModeReadOnlyStore* positionControlMode = nullptr;
    };

    SimulatedInertialMoveDeviceFeature(Move move, ISimulatedMovementManager& engine,
                                       IPiezoInertialMotorStatusReadOnlyStore& status, const Stores& stores);
    // jog is read by the jog only (may be null for the others).
    SimulatedInertialMoveDeviceFeature(Move move, ISimulatedMovementManager& engine,
                                       IPiezoInertialMotorStatusReadOnlyStore& status,
                                       ISimulatedTesselJogParamsReadOnlyStore* jog)
        : SimulatedInertialMoveDeviceFeature(move, engine, status, Stores{jog}) {}

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;

private:
    struct Shape {
        std::uint16_t messageId;
        Answer onCompleted;
        Answer onStopped;
    };
    static Shape ShapeOf(Move move);

    bool ForAnotherChannel(const Header& header, const std::byte* payload, std::size_t payloadSize) const;
    bool ClosedLoop() const;
    void RequestStage(const Header& header);

    const Move move_;
    const Stores stores_;
    // The last position or distance, for a header-only repeat.
    std::mutex valueMutex_;
    std::int32_t lastValue_ = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
