/*
 * Gathers the port modes and software states of one batch. The two parts are locked separately, so
 * reading both in turn is not a single snapshot: another thread may change one in between.
 */
#include "devices/features/io/auxioconfigurationparamsbatchedupdate.h"

#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Features {

bool AuxIoConfigurationParamsBatchedUpdate::GetPortMode(ZORV_AuxIoPortNumber port, ZORV_AuxIoPortMode& mode) const {
    Threading::LockGuard lock(portModesMutex_);
    // A lookup with find adds no entry for an absent port, and `mode` keeps its former value when
    // the result is false.
    const auto found = portModes_.find(port);
    if (found == portModes_.end()) {
        return false;
    }
    mode = found->second;
    return true;
}

void AuxIoConfigurationParamsBatchedUpdate::SetPortMode(ZORV_AuxIoPortNumber port, ZORV_AuxIoPortMode mode) {
    Threading::LockGuard lock(portModesMutex_);
    portModes_[port] = mode;
}

bool AuxIoConfigurationParamsBatchedUpdate::GetSoftwareStates(std::uint16_t& states) const {
    Threading::LockGuard lock(softwareStatesMutex_);
    // The optional tells a batch without a word from one whose word is 0.
    if (!softwareStates_) {
        return false;
    }
    states = *softwareStates_;
    return true;
}

void AuxIoConfigurationParamsBatchedUpdate::SetSoftwareStates(std::uint16_t states) {
    Threading::LockGuard lock(softwareStatesMutex_);
    softwareStates_ = states;
}

}  // namespace Corvelin::MotionControl::Devices::Features
