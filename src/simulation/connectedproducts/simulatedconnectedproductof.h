#pragma once

#include <string>

#include "simulation/connectedproducts/simulatedconnectedproduct.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Joins the common stage to a family interface that itself derives from
// ISimulatedConnectedProduct. The common view then occurs twice in the
// object; the eight common getters are answered here, once for every family,
// so both occurrences give the same answers.
template <typename FamilyInterface>
class SimulatedConnectedProductOf : public SimulatedConnectedProduct, public FamilyInterface {
public:
    using SimulatedConnectedProduct::SimulatedConnectedProduct;

    const ZORV_GeneralMoveParams& GetGeneralMoveParams() const override {
        return SimulatedConnectedProduct::GetGeneralMoveParams();
    }
    std::string GetPartNumber() const override { return SimulatedConnectedProduct::GetPartNumber(); }
    bool GetHasRotaryActuator() const override { return SimulatedConnectedProduct::GetHasRotaryActuator(); }
    const ZORV_HomeParams& GetHomeParams() const override { return SimulatedConnectedProduct::GetHomeParams(); }
    const ZORV_JogParams& GetJogParams() const override { return SimulatedConnectedProduct::GetJogParams(); }
    const ZORV_LimitSwitchParams& GetLimitSwitchParams() const override {
        return SimulatedConnectedProduct::GetLimitSwitchParams();
    }
    double GetMaxPosition() const override { return SimulatedConnectedProduct::GetMaxPosition(); }
    const ZORV_VelocityParams& GetVelocityParams() const override {
        return SimulatedConnectedProduct::GetVelocityParams();
    }
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
