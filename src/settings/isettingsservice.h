#pragma once

#include "utilities/istoppableservice.h"
#include "settings/iinitialize.h"
#include "settings/iupdatesystemsettings.h"

namespace Corvelin::MotionControl::Settings {

// The settings service as the system manager drives it: Initialize with the
// start-up text, Start to apply it, later updates, Stop.
class ISettingsService : public IInitialize, public IStoppableService, public IUpdateSystemSettings {};

}  // namespace Corvelin::MotionControl::Settings
