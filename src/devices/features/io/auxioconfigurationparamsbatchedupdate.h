#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

#include "zorv_qv_native_io.h"

namespace Corvelin::MotionControl::Devices::Features {

// The auxiliary I/O changes one batch has gathered: a mode per port and
// perhaps a software-states word; a new one is empty. Each part has a
// recursive mutex of its own, so any thread may use it.
class AuxIoConfigurationParamsBatchedUpdate {
public:
    virtual ~AuxIoConfigurationParamsBatchedUpdate() = default;

    // True and the mode when the batch holds one for `port`.
    bool GetPortMode(ZORV_AuxIoPortNumber port, ZORV_AuxIoPortMode& mode) const;
    // Inserts or replaces the port's mode.
    void SetPortMode(ZORV_AuxIoPortNumber port, ZORV_AuxIoPortMode mode);
    // True and the word when the batch holds one.
    bool GetSoftwareStates(std::uint16_t& states) const;
    void SetSoftwareStates(std::uint16_t states);

private:
    mutable std::recursive_mutex portModesMutex_;
    std::map<ZORV_AuxIoPortNumber, ZORV_AuxIoPortMode> portModes_;
    mutable std::recursive_mutex softwareStatesMutex_;
    std::optional<std::uint16_t> softwareStates_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
