#include "simulation/features/simulatedhardwareinfodevicefeature.h"

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

SimulatedHardwareInfoDeviceFeature::SimulatedHardwareInfoDeviceFeature(IHardwareInfoReadOnlyStore& store)
    : SimulatedQelDeviceFeature(false, {{Ids::HCMSG_HW_REQ_INFO, 0}}), store_(store) {}

ZORV_HardwareInfo SimulatedHardwareInfoDeviceFeature::GetHardwareInfo() { return store_.GetHardwareInfo(); }

// Parameter bytes and payload of the request do not matter. The reply comes
// from the address written to; a request sent with the data flag must not
// put the flag into the reply's source.
void SimulatedHardwareInfoDeviceFeature::ProcessPayload(const Header& header, const std::byte* /*payload*/,
                                                        std::size_t /*payloadSize*/) {
    const ZORV_HardwareInfo record = GetHardwareInfo();
    SendExtendedResponse(Ids::HCMSG_HW_GET_INFO, reinterpret_cast<const std::byte*>(&record),
                         static_cast<std::uint16_t>(sizeof(record)), header.GetDestinationAddress());
}

}  // namespace Corvelin::MotionControl::Simulation::Features
