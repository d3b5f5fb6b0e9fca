#pragma once

#include <cstdint>

#include "zorv_qv_native_tracking.h"
#include "simulation/simulatedrecordstore.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// The values of a simulated tracking controller's head, one store each. The
// plain records follow the contract of simulatedrecordstore.h; the tracking
// controller's state store implements them all, some setters with effects on
// the status (see SimulatedNesbiAStateStore).
ZORV_SIMULATED_RECORD_STORE(OrbisenseCircleParams, OrbisenseCircleParams, ZORV_PZ_OrbisenseCircleParams);
ZORV_SIMULATED_RECORD_STORE(OrbisenseCircleHomePositionParams, OrbisenseCircleHomePositionParams,
                            ZORV_PZ_OrbisenseCircleHomePositionParams);
ZORV_SIMULATED_RECORD_STORE(OrbisenseCircleDiameterLookupTable, OrbisenseCircleLookupTableData,
                            ZORV_PZ_OrbisenseCircleDiameterLookupTable);
ZORV_SIMULATED_RECORD_STORE(OrbisenseGainParams, OrbisenseGainParams, ZORV_PZ_OrbisenseGainParams);
ZORV_SIMULATED_RECORD_STORE(OrbisensePhaseCompensationParams, OrbisensePhaseCompensationParams,
                            ZORV_PZ_OrbisensePhaseCompensationParams);
ZORV_SIMULATED_RECORD_STORE(OrbisenseRangeParams, OrbisenseRangeParams, ZORV_PZ_OrbisenseTiaRangeParams);
ZORV_SIMULATED_RECORD_STORE(OrbisenseTrackThreshold, OrbisenseTrackThresholdParams,
                            ZORV_PZ_OrbisenseTrackThresholdParams);
ZORV_SIMULATED_RECORD_STORE(OrbisenseFeedbackSource, OrbisenseFeedbackSource, ZORV_PZ_OrbisenseFeedbackSource);
ZORV_SIMULATED_RECORD_STORE(OrbisenseUlvaroIoSettings, OrbisenseUlvaroIoSettings, ZORV_PZ_OrbisenseUlvaroIoSettings);
ZORV_SIMULATED_RECORD_STORE(NesbinIoTriggerParams, NesbinIoTriggerParams, ZORV_PZ_NesbinIoTriggerParams);
ZORV_SIMULATED_RECORD_STORE(NesbinMmiParams, NesbinMmiParams, ZORV_PZ_NesbinMmiParams);

// The tracking mode: read as the (mode, sub-mode) record, set by the host's
// mode request (1 piezo, 2 latch, 3 track, 4 horizontal, 5 vertical track).
// Same thread and lifetime contract as the record stores; cannot fail.
class IOrbisenseModeReadOnlyStore {
public:
    virtual ~IOrbisenseModeReadOnlyStore() = default;
    virtual ZORV_PZ_OrbisenseMode GetOrbisenseMode() = 0;
};

class IOrbisenseModeStore : public IOrbisenseModeReadOnlyStore {
public:
    virtual void SetOrbisenseMode(ZORV_PZ_SetOrbisenseModeType mode) = 0;
};

// The 26-byte tracking status, which only the store itself changes. Same
// thread and lifetime contract as the record stores; cannot fail.
class IOrbisenseStatusReadOnlyStore {
public:
    virtual ~IOrbisenseStatusReadOnlyStore() = default;
    virtual ZORV_PZ_OrbisenseStatus GetOrbisenseStatus() = 0;
};

// The circle diameter on its own (the circle parameters' user diameter).
// Same thread and lifetime contract as the record stores; cannot fail.
class IOrbisenseCircleDiameterStore {
public:
    virtual ~IOrbisenseCircleDiameterStore() = default;
    virtual void SetOrbisenseCircleDiameter(std::uint16_t diameter) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
