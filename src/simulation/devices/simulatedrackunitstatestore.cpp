/*
 * Derives the starting state of a main unit from its product's values and its child channels. The
 * helpers turn each item count into a map with one entry per item, and reduce the children to a
 * channel count and a list of bays. The constructor runs each helper once and hands the results to
 * the store's members.
 */
#include "simulation/devices/simulatedrackunitstatestore.h"

#include "protocol/qelmessageutilities.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

ZORV_HardwareInfo RackUnitHardwareInfo(std::uint32_t serialNumber, SimulatedHardwareInfoConstants constants,
                                       const SimulatedLogicalChildren& children) {
    // Null children count here too, while RackUnitOccupiedBays skips them, so the channel count
    // can exceed the number of bays. The constants are a by-value copy, so the caller's stay
    // unchanged.
    constants.numberOfChannels = static_cast<std::uint16_t>(children.size());
    return constants.ToRecord(serialNumber);
}

std::vector<ZORV_RackBayNumber> RackUnitOccupiedBays(const SimulatedLogicalChildren& children) {
    std::vector<ZORV_RackBayNumber> bays;
    for (const auto& [key, child] : children) {
        std::byte address{0};
        ZORV_RackBayNumber bay = 0;
        // The order matters: the null test guards the call, and the address is converted only
        // after GetAddress succeeds.
        if (child && child->GetAddress(address) &&
            Utilities::QelMessageUtilities::CalculateRackBayNumber(address, bay)) {
            bays.push_back(bay);
        }
    }
    return bays;
}

std::map<ZORV_AnalogMonitorNumber, ZORV_AnalogMonitorConfigurationParams> RackUnitMonitors(
    const SimulatedRackUnitValues& values) {
    std::map<ZORV_AnalogMonitorNumber, ZORV_AnalogMonitorConfigurationParams> monitors;
    for (ZORV_AnalogMonitorNumber monitor = 1; monitor <= values.configuration.analogMonitors; ++monitor) {
        // Each pass copies the shared record afresh; a count of 0 leaves the map empty.
        ZORV_AnalogMonitorConfigurationParams params = values.analogMonitor;
        params.motorChannel = monitor;
        monitors.emplace(monitor, params);
    }
    return monitors;
}

// Port n is the bit 1 << (n - 1).
std::map<ZORV_AuxIoPortNumber, ZORV_AuxIoPortMode> RackUnitAuxModes(const SimulatedRackUnitValues& values) {
    std::map<ZORV_AuxIoPortNumber, ZORV_AuxIoPortMode> modes;
    for (std::int32_t port = 1; port <= values.configuration.auxIoPorts; ++port) {
        // The loop counts ports, not keys: port 3 shifts by 2 and is stored under 4.
        modes.emplace(static_cast<ZORV_AuxIoPortNumber>(1u << (port - 1)), values.auxIoPortMode);
    }
    return modes;
}

std::map<ZORV_IoPortNumber, ZORV_IoConfigurationParams> RackUnitIoPorts(const SimulatedRackUnitValues& values) {
    std::map<ZORV_IoPortNumber, ZORV_IoConfigurationParams> ports;
    for (ZORV_IoPortNumber port = 1; port <= values.configuration.ioPorts; ++port) {
        ports.emplace(port, values.ioPort);
    }
    return ports;
}

}  // namespace

// The mutex belongs to SimulatedStoreLock, the first base, so it exists before the slots and cells
// that take it.
SimulatedRackUnitStateStore::SimulatedRackUnitStateStore(std::uint32_t serialNumber,
                                                         const SimulatedRackUnitValues& values,
                                                         const SimulatedLogicalChildren& children)
    : DigitalOutputsStoreSlot(storeMutex, 0),
      SimulatedLcdDisplayParamsStoreSlot(storeMutex, values.display),
      configuration_(values.configuration),
      hardwareInfo_(RackUnitHardwareInfo(serialNumber, values.hardwareInfo, children)),
      digitalInputs_(values.digitalInputs),
      bays_(RackUnitOccupiedBays(children)),
      monitors_(storeMutex, RackUnitMonitors(values), SimulatedIndexedKeys::AddedOnWrite),
      auxModes_(storeMutex, RackUnitAuxModes(values), SimulatedIndexedKeys::AddedOnWrite),
      auxSoftwareStates_(storeMutex, values.auxIoPortSoftwareStates),
      ioPorts_(storeMutex, RackUnitIoPorts(values), SimulatedIndexedKeys::AddedOnWrite) {}

}  // namespace Corvelin::MotionControl::Simulation::Devices
