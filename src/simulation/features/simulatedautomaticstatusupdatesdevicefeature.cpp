/*
 * Maps the numeric kind to a start id and a push id and passes both to the base feature, together
 * with a reader that fetches the store's status packet.
 */
#include "simulation/features/simulatedautomaticstatusupdatesdevicefeature.h"

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

namespace {
constexpr std::uint16_t WybornKind = 1;

std::uint16_t PushId(std::uint16_t kind) {
    return kind == WybornKind ? Ids::HCMSG_MOT_GET_WYBORNSTATUSUPDATE : Ids::HCMSG_MOT_GET_USTATUSUPDATE;
}
}  // namespace

// Static, so the constructor can call it while the base is still being built.
std::uint16_t SimulatedAutomaticStatusUpdatesDeviceFeature::GetStartUpdateMessagesCommandId(std::uint16_t kind) {
    return kind == WybornKind ? Ids::HCMSG_HW_START_WYBORN_UPDATEMSGS : Ids::HCMSG_HW_START_UPDATEMSGS;
}

// The push id is worked out twice, for the base and for pushId_, from the same function, so the
// getter agrees with what the base was given.
SimulatedAutomaticStatusUpdatesDeviceFeature::SimulatedAutomaticStatusUpdatesDeviceFeature(
    IMovementStatusStore& store, std::uint16_t kind, ISimulatedTickSource& ticks)
    : SimulatedStatusUpdatesDeviceFeature(
          {GetStartUpdateMessagesCommandId(kind),
           PushId(kind),
           true,
           {{Ids::HCMSG_MOT_REQ_USTATUSUPDATE, Ids::HCMSG_MOT_GET_USTATUSUPDATE},
            {Ids::HCMSG_MOT_REQ_WYBORNSTATUSUPDATE, Ids::HCMSG_MOT_GET_WYBORNSTATUSUPDATE}}},
          [&store] { return store.GetStatusPacket(); }, ticks),
      pushId_(PushId(kind)) {}

}  // namespace Corvelin::MotionControl::Simulation::Features
