#pragma once

#include <cstdint>
#include <memory>

#include "utilities/resultcode.h"
#include "devices/iqelmodule.h"

namespace Corvelin::MotionControl {

// Finds the open device or channel behind a handle; the C interface's export
// frame uses it for every call with a handle.
//
// Any thread; takes the finder's own lock only for the search and does not
// block otherwise.
class IGetCreatedModule {
public:
    virtual ~IGetCreatedModule() = default;

    // 8 (StartRequired) unless the system is started; 11 (InvalidHandle)
    // when no open device or channel has `handle` (module is reset); else 0
    // and `module` shares ownership of it, so it outlives a close on another
    // thread for as long as the caller holds it.
    virtual ResultCode GetCreatedModule(std::uint32_t handle, std::shared_ptr<Devices::IQelModule>& module) = 0;
    // As above, for a callback registration through `handle`: also gives the
    // module's GetCallbackRegistrationEnds, read in the same step as the
    // look-up, so that a close of `handle` ends the registrations after that
    // reading, if at all (see IEndCallbackRegistrations).
    virtual ResultCode GetCreatedModuleForRegistration(std::uint32_t handle,
                                                       std::shared_ptr<Devices::IQelModule>& module,
                                                       std::uint64_t& registrationEnds) = 0;
};

}  // namespace Corvelin::MotionControl
