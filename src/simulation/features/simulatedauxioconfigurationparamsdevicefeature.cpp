/*
 * Supplies the base parameter feature with a reader and a writer for the auxiliary I/O record,
 * three words in the order port, mode, software states. Both test the port with the same check
 * before touching a port's mode, while the software states belong to no port and pass through
 * regardless.
 */
#include "simulation/features/simulatedauxioconfigurationparamsdevicefeature.h"

#include <algorithm>
#include <array>

namespace Corvelin::MotionControl::Simulation::Features {

namespace {

// Ports in the bit form of ZORV_AuxIoPortNumber: 1, 2, 4.
bool IsValidPort(int portCount, std::uint16_t port) {
    constexpr std::array<std::uint16_t, 3> ports{1, 2, 4};
    // Count 2 leaves {1, 2}, so port 4 fails; a negative count leaves no valid port and 7 acts as
    // 3.
    const auto valid = static_cast<std::size_t>(std::clamp(portCount, 0, 3));
    return std::find(ports.begin(), ports.begin() + static_cast<std::ptrdiff_t>(valid), port) !=
           ports.begin() + static_cast<std::ptrdiff_t>(valid);
}

}  // namespace

SimulatedAuxIoConfigurationParamsDeviceFeature::SimulatedAuxIoConfigurationParamsDeviceFeature(
    ISimulatedAuxIoConfigurationParamsStore& store, int portCount)
    : SimulatedParameterDeviceFeature(
          {Protocol::Qel::HostControllerProtocol::ParameterMessageSets::AuxIoConfigurationParams, 6,
           [&store, portCount](const Header& request) {
               const auto port = std::to_integer<std::uint16_t>(request.GetParam2());
               const std::uint16_t states = store.GetAuxIoConfigurationParamsSoftwareStates();
               // The store is asked for a mode only with a valid port; an invalid one is echoed
               // with mode 0.
               const std::uint16_t mode =
                   IsValidPort(portCount, port) ? store.GetAuxIoConfigurationParamsPortMode(port) : 0;
               std::vector<std::byte> data;
               AppendWord(data, port);
               AppendWord(data, mode);
               AppendWord(data, states);
               return std::optional<std::vector<std::byte>>(std::move(data));
           },
           [&store, portCount](const Header&, const std::byte* data) {
               const std::uint16_t port = ReadWord(data, 0);
               // Stored before the port check, so a set naming an invalid port still changes the
               // states.
               store.SetAuxIoConfigurationParamsSoftwareStates(ReadWord(data, 4));
               if (IsValidPort(portCount, port)) {
                   store.SetAuxIoConfigurationParamsPortMode(port, ReadWord(data, 2));
               }
           },
           false, false}) {}

}  // namespace Corvelin::MotionControl::Simulation::Features
