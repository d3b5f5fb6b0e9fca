/*
 * Supplies the compact channel's rules to the shared inertial engine: which requests are taken,
 * where they end and at what rates. The constructor at the end wraps the stores in a TesselMotion
 * and hands it to the base engine, which does the queuing and ticking. TesselMotion holds only
 * references to the stores, so each answer reflects what they contain at the time of the call.
 */
#include "simulation/features/piezoinertialmotor/simulatedtesselstatusmanager.h"

#include <algorithm>
#include <memory>

#include "utilities/saturatingcast.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {

namespace {

using TesselKind = SimulatedMovementType;

// The compact channel's rules for the shared inertial engine.
class TesselMotion final : public ISimulatedInertialMotion {
public:
    TesselMotion(ISimulatedTesselJogParamsReadOnlyStore& jog, ISimulatedDriveOperationsParamsReadOnlyStore& drive,
                 ISimulatedTesselChannelEnableReadOnlyStore* channelEnable)
        : jog_(jog), drive_(drive), channelEnable_(channelEnable) {}

    // A synchronised request is refused whatever the enable mode; for the other kinds a null store
    // counts as enabled.
    bool Accepts(SimulatedMovementType kind) override {
        if (kind == TesselKind::Synchronised) {
            return false;
        }
        return channelEnable_ == nullptr || channelEnable_->GetTesselChannelEnable() != 0;
    }

    // The margin is 1,000,000,000 * 0.5 / 100 + 1 = 5,000,001, so the bounds are +/-1,005,000,001,
    // which still fit in 32 bits.
    Bounds EvaluateBounds() override {
        const std::int32_t margin = Utilities::SaturatingRound<std::int32_t>(
            SimulatedTesselStatusManager::UpperLimit * SimulatedTesselStatusManager::LimitMarginPercentage / 100.0 +
            1.0);
        return {SimulatedTesselStatusManager::UpperLimit + margin, SimulatedTesselStatusManager::LowerLimit - margin,
                SimulatedTesselStatusManager::UpperLimit};
    }

    std::int32_t EvaluateTarget(const SimulatedMovementRequest& request, std::int32_t position,
                                const Bounds& bounds) override {
        std::int64_t target = 0;
        switch (request.kind) {
        case TesselKind::Absolute:
        case TesselKind::PulseParaAcquire:
            target = request.value;
            break;
        case TesselKind::Relative:
        case TesselKind::Jog:
            // Summed in 64 bits so that a large step cannot overflow before the clamp:
            // 1,000,000,000 + 2,000,000,000 gives 3,000,000,000, held to 1,005,000,001.
            target = std::int64_t{position} + request.value;
            break;
        case TesselKind::VelocityForward:
            // A velocity move has no target of its own: it heads for the widened bound, and the
            // request's value is ignored.
            target = bounds.upper;
            break;
        case TesselKind::VelocityReverse:
            target = bounds.lower;
            break;
        // Kinds not listed, such as a home, keep target 0.
        default:
            break;
        }
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(target, bounds.lower, bounds.upper));
    }

    Rates RatesFor(SimulatedMovementType kind) override {
        if (kind == TesselKind::Jog) {
            const ZORV_PZIM_TesselJogParams jog = jog_.GetTesselJogParams();
            return {static_cast<double>(jog.stepRate), static_cast<double>(jog.stepAcceleration)};
        }
        const ZORV_PZIM_DriveOperationsParams drive = drive_.GetDriveOperationsParams();
        return {static_cast<double>(drive.stepRate), static_cast<double>(drive.stepAcceleration)};
    }

private:
    ISimulatedTesselJogParamsReadOnlyStore& jog_;
    ISimulatedDriveOperationsParamsReadOnlyStore& drive_;
    ISimulatedTesselChannelEnableReadOnlyStore* channelEnable_;
};

}  // namespace

// The engine owns the motion object, but the stores stay the caller's and must outlive it.
SimulatedTesselStatusManager::SimulatedTesselStatusManager(IPiezoInertialMotorStatusStore& status,
                                                           ISimulatedTesselJogParamsReadOnlyStore& jog,
                                                           ISimulatedDriveOperationsParamsReadOnlyStore& drive,
                                                           ISimulatedTesselChannelEnableReadOnlyStore* channelEnable,
                                                           ISimulatedTickSource& ticks)
    : SimulatedInertialStatusManager(status, std::make_unique<TesselMotion>(jog, drive, channelEnable), ticks) {}

}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
