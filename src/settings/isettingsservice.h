#pragma once

#include <string>
#include <vector>

#include "utilities/istoppableservice.h"
#include "settings/iinitialize.h"
#include "settings/iupdatesystemsettings.h"

namespace Corvelin::MotionControl::Settings {

// The settings service as the system manager drives it: Initialize with the
// start-up text, Start to apply it, later updates, Stop.
class ISettingsService : public IInitialize, public IStoppableService, public IUpdateSystemSettings {
public:
    // The Warning sentences of the last Start, one per value it passed over
    // because its setting does not take it (the setting keeps its value),
    // in the order of the text; the service forgets them. The settings
    // service cannot log (logging reads the settings and starts after it),
    // so the system manager logs them once logging runs. Called on the
    // start-up thread after Start; never blocks; throws only std::bad_alloc.
    virtual std::vector<std::string> TakeStartWarnings() = 0;
};

}  // namespace Corvelin::MotionControl::Settings
