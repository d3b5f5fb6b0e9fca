#pragma once

#include <optional>
#include <vector>

#include "protocol/commandids.h"
#include "simulation/features/piezoinertialmotor/isimulatedinertialstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {

// 0x08E0 is answered with 0x08E1 carrying one status block: the channel word
// and the 12-byte status. The host's acknowledgement (0x08E2) is not taken.
// Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedPiezoInertialMotorStatusDeviceFeature final : public SimulatedParameterDeviceFeature {
public:
    // Which requests are answered: every one that reaches the feature (a
    // controller that hands each channel only the packets naming it), or
    // only those whose first header parameter is the controller's channel
    // (channels that each see every packet of the unit). A controller
    // without a channel answers none of the latter.
    enum class Requests { Any, NamingOwnChannel };

    explicit SimulatedPiezoInertialMotorStatusDeviceFeature(IPiezoInertialMotorStatusReadOnlyStore& store,
                                                            Requests requests = Requests::Any)
        : SimulatedParameterDeviceFeature(
              {{0, Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZMOT_REQ_STATUSUPDATE,
                Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZMOT_GET_STATUSUPDATE},
               sizeof(ZORV_PZIM_Status),
               // Runs only once the feature is built: the channel is read
               // through it.
               [this, &store, requests](const Header& request) -> std::optional<std::vector<std::byte>> {
                   if (requests == Requests::NamingOwnChannel && Channel() != request.GetParam1()) {
                       return std::nullopt;
                   }
                   return RecordBytes(store.GetPiezoInertialMotorStatus());
               },
               {}}) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
