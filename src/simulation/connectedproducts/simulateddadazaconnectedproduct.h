/*
 * Declares the DC servo stage that concrete stages derive from, adding a product id, a PID record
 * and two joystick limits to the common stage data. Derived stages pass constants to the protected
 * constructor, which computes the device values; the public constructor accepts values that are
 * already computed.
 */
#pragma once

#include <cstdint>
#include <string>

#include "simulation/connectedproducts/isimulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulatedconnectedproductof.h"
#include "simulation/connectedproducts/simulateddadazastageconstants.h"
#include "simulation/connectedproducts/simulateddadazastagegroup.h"
#include "simulation/features/simulateddcpidparams.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Base of the stages a simulated compact DC servo controller can carry.
// Immutable after construction; no locks, any thread.
class SimulatedDadazAConnectedProduct : public SimulatedConnectedProductOf<ISimulatedDadazAConnectedProduct> {
public:
    // Expects final device values: nothing is scaled, checked or clamped on the way to the
    // members.
    SimulatedDadazAConnectedProduct(const std::string& partNumber, bool hasRotaryActuator, double maxPosition,
                                    DcConnectedProductId dcConnectedProductId, std::uint32_t joystickAcceleration,
                                    std::uint32_t joystickMaxVelocity, const Features::SimulatedDcPidParams& dcPid,
                                    const Features::SimulatedGeneralMoveParams& generalMove,
                                    const Features::SimulatedHomeParams& home,
                                    const Features::SimulatedJogParams& jog,
                                    const Features::SimulatedLimitSwitchParams& limitSwitch,
                                    const Features::SimulatedVelocityParams& velocity);

    std::uint32_t GetJoystickAcceleration() const override { return joystickAcceleration_; }
    std::uint32_t GetJoystickMaxVelocity() const override { return joystickMaxVelocity_; }
    DcConnectedProductId GetDcConnectedProductId() const override { return dcConnectedProductId_; }
    // Refers to a member, so the reference is good only while the stage lives; a caller must hold
    // the stage's shared_ptr as long as it uses the record.
    const ZORV_DcPidParams& GetDcPidParams() const override { return dcPid_; }

protected:
    // A stage of the family: its group's factors applied to its own numbers.
    SimulatedDadazAConnectedProduct(const SimulatedDadazAStageConstants& stage, const SimulatedDadazAStageGroup& group);

private:
    // Left incomplete here and defined in the source file, which suffices for a reference
    // parameter and a declared return type.
    struct Values;
    SimulatedDadazAConnectedProduct(const SimulatedDadazAStageConstants& stage, const Values& values);
    // Static because it runs before the base and the members exist; it may read only its two
    // arguments.
    static Values Derive(const SimulatedDadazAStageConstants& stage, const SimulatedDadazAStageGroup& group);

    DcConnectedProductId dcConnectedProductId_;
    ZORV_DcPidParams dcPid_{};
    std::uint32_t joystickAcceleration_;
    std::uint32_t joystickMaxVelocity_;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
