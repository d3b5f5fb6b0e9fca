#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "zorv_qv_native_io.h"
#include "simulation/features/isimulateddigitalinputsreadonlystore.h"
#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/isimulatedindexedstores.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/isimulatedqeldevice.h"
#include "simulation/isimulatedrecordstores.h"
#include "simulation/simulatedhardwareinfoconstants.h"
#include "simulation/simulatedindexedstorecell.h"
#include "simulation/simulatedstorecell.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// How many of each counted unit-wide item a rack's or universal
// controller's main unit has: the counted responders check the numbers in
// incoming messages against these.
struct SimulatedRackHardwareConfiguration {
    std::uint16_t analogMonitors = 0;
    std::uint16_t ioPorts = 0;
    std::int32_t auxIoPorts = 0;  // 1 to 3 used; the port keys are the bits 1, 2, 4
};

// The values a main unit starts from, as its product's constants give them.
// Each monitor's record is `analogMonitor` with its own number as channel;
// each auxiliary port's mode is `auxIoPortMode`, each I/O port's record
// `ioPort`. The hardware information's channel count is the number of
// children, whatever `hardwareInfo` says.
struct SimulatedRackUnitValues {
    SimulatedRackHardwareConfiguration configuration;
    ZORV_AnalogMonitorConfigurationParams analogMonitor;
    ZORV_AuxIoPortMode auxIoPortMode = 0;
    std::uint16_t auxIoPortSoftwareStates = 0;
    std::uint32_t digitalInputs = 0;
    ZORV_IoConfigurationParams ioPort;
    ZORV_LcdDisplayParams display;
    SimulatedHardwareInfoConstants hardwareInfo;
};

// The state of a simulated rack's or universal controller's main unit: the
// unit-wide values its responders answer for, on the store's one recursive
// mutex. Keyed values (monitor, auxiliary port, I/O port) read as a zero
// record, inserting nothing, for a key the store does not hold (0 included,
// which the responders let through); a set adds a missing key, as the
// firmware keeps what it is sent. The occupied bays are the children's bay
// numbers (address - 0x21), in key order, read once at construction; a
// child whose address is no bay's adds none. The hardware configuration,
// hardware information and bays never change after construction.
//
// Any thread; each call takes the mutex for its own duration (the fixed
// values take none); nothing fails. Owned by the main unit, which outlives
// every responder holding it.
class SimulatedRackUnitStateStore final : private SimulatedStoreLock,
                                          public Features::ISimulatedAnalogMonitorConfigurationParamsStore,
                                          public Features::ISimulatedAuxIoConfigurationParamsStore,
                                          public Features::ISimulatedDigitalInputsReadOnlyStore,
                                          public DigitalOutputsStoreSlot,
                                          public IHardwareInfoReadOnlyStore,
                                          public Features::ISimulatedIoConfigurationParamsStore,
                                          public Features::SimulatedLcdDisplayParamsStoreSlot,
                                          public Features::ISimulatedRackBayOccupiedReadOnlyStore {
public:
    // Asks each child for its address once; keeps no child.
    SimulatedRackUnitStateStore(std::uint32_t serialNumber, const SimulatedRackUnitValues& values,
                                const SimulatedLogicalChildren& children);

    SimulatedRackHardwareConfiguration GetHardwareConfiguration() const { return configuration_; }

    ZORV_AnalogMonitorConfigurationParams GetAnalogMonitorConfigurationParams(
        ZORV_AnalogMonitorNumber monitor) override {
        return monitors_.Read(monitor);
    }
    void SetAnalogMonitorConfigurationParams(ZORV_AnalogMonitorNumber monitor,
                                             ZORV_AnalogMonitorConfigurationParams params) override {
        monitors_.Write(monitor, params);
    }
    bool HoldsAnalogMonitor(ZORV_AnalogMonitorNumber monitor) const { return monitors_.Holds(monitor); }

    std::uint16_t GetAuxIoConfigurationParamsSoftwareStates() override { return auxSoftwareStates_.Read(); }
    ZORV_AuxIoPortMode GetAuxIoConfigurationParamsPortMode(ZORV_AuxIoPortNumber port) override {
        return auxModes_.Read(port);
    }
    void SetAuxIoConfigurationParamsPortMode(ZORV_AuxIoPortNumber port, ZORV_AuxIoPortMode mode) override {
        auxModes_.Write(port, mode);
    }
    void SetAuxIoConfigurationParamsSoftwareStates(std::uint16_t states) override { auxSoftwareStates_.Write(states); }
    bool HoldsAuxIoPort(ZORV_AuxIoPortNumber port) const { return auxModes_.Holds(port); }

    std::uint32_t GetDigitalInputs() override { return digitalInputs_; }
    ZORV_HardwareInfo GetHardwareInfo() override { return hardwareInfo_; }

    ZORV_IoConfigurationParams GetIoConfigurationParams(ZORV_IoPortNumber port) override { return ioPorts_.Read(port); }
    void SetIoConfigurationParams(ZORV_IoPortNumber port, ZORV_IoConfigurationParams params) override {
        ioPorts_.Write(port, params);
    }
    bool HoldsIoPort(ZORV_IoPortNumber port) const { return ioPorts_.Holds(port); }

    std::vector<ZORV_RackBayNumber> GetRackBaysOccupied() override { return bays_; }

private:
    const SimulatedRackHardwareConfiguration configuration_;
    const ZORV_HardwareInfo hardwareInfo_;
    const std::uint32_t digitalInputs_;
    const std::vector<ZORV_RackBayNumber> bays_;
    SimulatedIndexedStoreCell<ZORV_AnalogMonitorNumber, ZORV_AnalogMonitorConfigurationParams> monitors_;
    SimulatedIndexedStoreCell<ZORV_AuxIoPortNumber, ZORV_AuxIoPortMode> auxModes_;
    SimulatedStoreCell<std::uint16_t> auxSoftwareStates_;
    SimulatedIndexedStoreCell<ZORV_IoPortNumber, ZORV_IoConfigurationParams> ioPorts_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
