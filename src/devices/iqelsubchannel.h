#pragma once

#include "devices/iinitializechannel.h"
#include "devices/iqelmodule.h"
#include "devices/isetoperatingmodes.h"
#include "devices/isetremotechannel.h"
#include "devices/ishutdownchannel.h"

namespace Corvelin::MotionControl::Devices {

// One axis of a controller that answers at a single bus address and tells
// its axes apart by a channel ident inside the messages.
class IQelSubchannel : public IQelModule,
                       public IInitializeChannel,
                       public ISetOperatingModes,
                       public ISetRemoteChannel,
                       public IShutdownChannel {
public:
    ~IQelSubchannel() override = default;
};

}  // namespace Corvelin::MotionControl::Devices
