/*
 * Turns inertial move messages into requests to the channel's engine and fixes how the end of each
 * move is answered. ShapeOf gives the base class the message id and both answers at construction;
 * after that ProcessPayload handles a packet by the kind held in move_. Stage moves go to
 * RequestStage without a channel check, the others first pass ForAnotherChannel. Jog sizes and
 * presets are read from the stores for each request, so a changed parameter counts from the next
 * message on. The only state kept between packets is the last position or distance, under
 * valueMutex_.
 */
#include "simulation/features/piezoinertialmotor/simulatedinertialmovedevicefeature.h"

#include "protocol/commandids.h"
#include "simulation/features/piezoinertialmotor/simulatedpiezoinertialstatusmanager.h"
#include "simulation/features/simulatedmovepayload.h"
#include "simulation/features/simulatedparameterrow.h"
#include "utilities/saturatingcast.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {

namespace {

namespace InertialMoveIds = Protocol::Qel::HostControllerProtocol::CommandIds;
using InertialMove = SimulatedInertialMoveDeviceFeature::Move;

constexpr std::byte InertialReverse{2};
// Header byte 3 of a move start that starts the move.
constexpr std::byte InertialMoveStartGo{1};

}  // namespace

// Static, because the constructor needs the result for the base class's arguments, before move_ is
// set. The first answer belongs to a completed move, the second to a stopped one.
SimulatedInertialMoveDeviceFeature::Shape SimulatedInertialMoveDeviceFeature::ShapeOf(Move move) {
    using InertialAnswer = Answer;
    switch (move) {
    case InertialMove::Absolute:
        return {InertialMoveIds::HCMSG_PZMOT_MOVE_ABSOLUTE, InertialAnswer::Completed, InertialAnswer::Nothing};
    case InertialMove::Relative:
        return {InertialMoveIds::HCMSG_PZMOT_MOVE_RELATIVE, InertialAnswer::Completed, InertialAnswer::Unsubscribe};
    case InertialMove::Jog:
        return {InertialMoveIds::HCMSG_PZMOT_MOVE_JOG, InertialAnswer::Completed, InertialAnswer::Nothing};
    // The reverse of the absolute move: a run that reaches its end by itself gets no answer from
    // this feature, only a stopped one does.
    case InertialMove::Velocity:
        return {InertialMoveIds::HCMSG_PZMOT_MOVE_VELOCITY, InertialAnswer::Nothing, InertialAnswer::Completed};
    case InertialMove::StageJog:
        return {InertialMoveIds::HCMSG_PZMOT_MOVE_JOG, InertialAnswer::Completed, InertialAnswer::Nothing};
    case InertialMove::MoveStart:
        return {InertialMoveIds::HCMSG_PZMOT_MOVE_START, InertialAnswer::Completed, InertialAnswer::Nothing};
    case InertialMove::PulseParaAcquire:
        return {InertialMoveIds::HCMSG_PZMOT_PULSE_PARA_ACQUIRE, InertialAnswer::Homed, InertialAnswer::Nothing};
    // Shares the default, so that a value outside the enum still returns a shape.
    case InertialMove::Stop:
    default:
        return {InertialMoveIds::HCMSG_PZMOT_MOVE_STOP, InertialAnswer::Nothing, InertialAnswer::StoppedAnyId};
    }
}

// The callback holds a reference and reads the store each time it runs, so a reply carries the
// status of that moment, not the one at construction.
SimulatedInertialMoveDeviceFeature::SimulatedInertialMoveDeviceFeature(Move move, ISimulatedMovementManager& engine,
                                                                       IPiezoInertialMotorStatusReadOnlyStore& status,
                                                                       const Stores& stores)
    : SimulatedMoveDeviceFeature(ShapeOf(move).messageId, engine,
                                 Replies{InertialMoveIds::HCMSG_PZMOT_MOVE_COMPLETED,
                                         InertialMoveIds::HCMSG_PZMOT_MOVE_STOPPED,
                                         InertialMoveIds::HCMSG_PZMOT_PULSE_PARA_ACQUIRED,
                                         [&status] { return RecordBytes(status.GetPiezoInertialMotorStatus()); }},
                                 ShapeOf(move).onCompleted, ShapeOf(move).onStopped),
      move_(move),
      stores_(stores) {}

// Reads the mode store without a null check, so callers must test positionControlMode first, as
// both cases in RequestStage do.
bool SimulatedInertialMoveDeviceFeature::ClosedLoop() const {
    return SimulatedPiezoInertialStatusManager::IsClosedLoop(stores_.positionControlMode->GetPositionControlMode());
}

void SimulatedInertialMoveDeviceFeature::RequestStage(const Header& header) {
    switch (move_) {
    case Move::StageJog: {
        if (stores_.stageJog == nullptr || stores_.positionControlMode == nullptr) {
            return;
        }
        const ZORV_PZIM_JogParams params = stores_.stageJog->GetJogParams();
        // Widened to 64 bits so that the negation below cannot overflow; the result is narrowed
        // only when it is requested. A size of 500 gives 500, or -500 for direction 2.
        const std::int64_t size = ClosedLoop() ? std::int64_t{params.closedLoopStepSize}
                                               : std::int64_t{params.openLoopStepSize};
        const std::int64_t step = header.GetParam2() == InertialReverse ? -size : size;
        Request(SimulatedMovementType::Jog, Utilities::SaturatingNarrow<std::int32_t>(step), header.GetDestination());
        break;
    }
    case Move::MoveStart: {
        // Both preset stores must be present although the mode picks just one of them, since the
        // mode is read only after this check.
        if (header.GetParam2() != InertialMoveStartGo || stores_.closedLoopMove == nullptr ||
            stores_.openLoopMove == nullptr || stores_.positionControlMode == nullptr) {
            return;
        }
        const std::int32_t preset = ClosedLoop() ? stores_.closedLoopMove->GetClosedLoopMoveParams().presetClosedLoopPosition
                                                 : stores_.openLoopMove->GetOpenLoopMoveParams().presetOpenLoopPosition;
        Request(SimulatedMovementType::Absolute, preset, header.GetDestination());
        break;
    }
    // Only PulseParaAcquire gets here, as ProcessPayload passes on just the three stage kinds.
    default:
        Request(SimulatedMovementType::PulseParaAcquire, 0, header.GetDestination());
        break;
    }
}

bool SimulatedInertialMoveDeviceFeature::ForAnotherChannel(const Header& header, const std::byte* payload,
                                                           std::size_t payloadSize) const {
    std::byte own{};
    if (!GetChannel(own)) {
        return false;
    }
    // A header-only message carries its channel in header byte 2, a data message in its first
    // payload byte. With own channel byte 1, a payload starting with 2 is for another channel.
    if (payloadSize == 0) {
        return header.GetParam1() != own;
    }
    // A data message shorter than its channel word names no channel.
    return payloadSize >= 2 && payload[0] != own;
}

void SimulatedInertialMoveDeviceFeature::ProcessPayload(const Header& header, const std::byte* payload,
                                                        std::size_t payloadSize) {
    // Must come before the channel check: the stage moves take each packet of their id, whatever
    // channel it names.
    if (move_ == Move::StageJog || move_ == Move::MoveStart || move_ == Move::PulseParaAcquire) {
        RequestStage(header);
        return;
    }
    if (ForAnotherChannel(header, payload, payloadSize)) {
        return;
    }
    switch (move_) {
    case Move::Absolute:
    case Move::Relative: {
        std::int32_t value = 0;
        {
            // Held only while the value is read or replaced, and released before the engine is
            // called below.
            std::lock_guard lock(valueMutex_);
            if (payloadSize == 0) {
                // A repeat uses the value of this feature's own kind, as absolute and relative
                // moves are separate objects. After a relative 200, a header-only message requests
                // another 200.
                value = lastValue_;
            } else if (!ReadMoveValue(GetPayloadPointer(payload), GetRecordSize(payloadSize), value)) {
                return;
            } else {
                // Stored only after a successful read, so a message that is too short leaves the
                // value for the next repeat unchanged.
                lastValue_ = value;
            }
        }
        Request(move_ == Move::Absolute ? SimulatedMovementType::Absolute : SimulatedMovementType::Relative, value,
                header.GetDestinationAddress());
        break;
    }
    case Move::Jog: {
        if (stores_.tesselJog == nullptr) {
            return;
        }
        const ZORV_PZIM_TesselJogParams params = stores_.tesselJog->GetTesselJogParams();
        // The direction picks both the size and the sign: with forward 100 and reverse 40,
        // direction 2 requests -40 and any other value 100.
        const bool reverse = header.GetParam2() == InertialReverse;
        const auto size = static_cast<std::int64_t>(reverse ? params.reverseStepSize : params.forwardStepSize);
        Request(SimulatedMovementType::Jog, static_cast<std::int32_t>(reverse ? -size : size),
                header.GetDestination());
        break;
    }
    // The direction is carried by the movement type, so the value is 0. Any direction other than 2
    // runs forward.
    case Move::Velocity:
        Request(header.GetParam2() == InertialReverse ? SimulatedMovementType::VelocityReverse
                                                      : SimulatedMovementType::VelocityForward,
                0, header.GetDestinationAddress());
        break;
    case Move::Stop:
        Request(SimulatedMovementType::Stop, 0, header.GetDestination());
        break;
    default:
        break;
    }
}

}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
