#pragma once

#include <cstddef>
#include <vector>

#include "protocol/commandids.h"
#include "simulation/features/piezoinertialmotor/isimulatedinertialstores.h"
#include "simulation/features/simulatedparameterrow.h"
#include "simulation/features/simulatedparameterwire.h"
#include "simulation/features/simulatedstatusupdatesdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {

// Inertial status updates: started by 0x0011, stopped by 0x0012, pushing
// 0x08E1 with one 14-byte block per channel store: the channel word 1 << i,
// then the store's 12-byte status. Contract as the base; the stores are the
// controller's and outlive the feature.
class SimulatedAutomaticPiezoInertialMotorStatusUpdatesDeviceFeature final
    : public SimulatedStatusUpdatesDeviceFeature {
public:
    // The ticker stops before this part of the object goes.
    ~SimulatedAutomaticPiezoInertialMotorStatusUpdatesDeviceFeature() override { StopTicking(); }

    // stores in channel order; empty pushes nothing useful but is allowed.
    SimulatedAutomaticPiezoInertialMotorStatusUpdatesDeviceFeature(
        std::vector<IPiezoInertialMotorStatusReadOnlyStore*> stores, ISimulatedTickSource& ticks)
        : SimulatedStatusUpdatesDeviceFeature(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_HW_START_UPDATEMSGS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZMOT_GET_STATUSUPDATE, false, {}},
              [stores = std::move(stores)] {
                  std::vector<std::byte> blocks;
                  for (std::size_t i = 0; i < stores.size(); ++i) {
                      AppendWord(blocks, static_cast<std::uint16_t>((1U << i) & 0xFFU));
                      const std::vector<std::byte> record = RecordBytes(stores[i]->GetPiezoInertialMotorStatus());
                      blocks.insert(blocks.end(), record.begin(), record.end());
                  }
                  return blocks;
              },
              ticks) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
