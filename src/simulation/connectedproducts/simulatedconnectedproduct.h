#pragma once

#include <string>

#include "simulation/connectedproducts/isimulatedconnectedproduct.h"
#include "simulation/features/simulatedgeneralmoveparams.h"
#include "simulation/features/simulatedhomeparams.h"
#include "simulation/features/simulatedjogparams.h"
#include "simulation/features/simulatedlimitswitchparams.h"
#include "simulation/features/simulatedvelocityparams.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// What every simulated motor stage holds: part number, rotary flag, travel
// and five default parameter records. Each family derives from it (through
// SimulatedConnectedProductOf) and adds its own values.
class SimulatedConnectedProduct : public ISimulatedConnectedProduct {
public:
    // Keeps no reference to the value objects: every record starts zeroed
    // and each value writes its own fields.
    SimulatedConnectedProduct(const std::string& partNumber, bool hasRotaryActuator, double maxPosition,
                              const Features::SimulatedGeneralMoveParams& generalMove,
                              const Features::SimulatedHomeParams& home, const Features::SimulatedJogParams& jog,
                              const Features::SimulatedLimitSwitchParams& limitSwitch,
                              const Features::SimulatedVelocityParams& velocity);

    const ZORV_GeneralMoveParams& GetGeneralMoveParams() const override { return generalMove_; }
    std::string GetPartNumber() const override { return partNumber_; }
    bool GetHasRotaryActuator() const override { return hasRotaryActuator_; }
    const ZORV_HomeParams& GetHomeParams() const override { return home_; }
    const ZORV_JogParams& GetJogParams() const override { return jog_; }
    const ZORV_LimitSwitchParams& GetLimitSwitchParams() const override { return limitSwitch_; }
    double GetMaxPosition() const override { return maxPosition_; }
    const ZORV_VelocityParams& GetVelocityParams() const override { return velocity_; }

private:
    ZORV_GeneralMoveParams generalMove_{};
    bool hasRotaryActuator_;
    ZORV_HomeParams home_{};
    ZORV_JogParams jog_{};
    ZORV_LimitSwitchParams limitSwitch_{};
    double maxPosition_;
    std::string partNumber_;
    ZORV_VelocityParams velocity_{};
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
