#pragma once

#include "devices/iregisterpacketstransceivedhandler.h"
#include "devices/iunregisterpacketstransceivedhandler.h"

namespace Corvelin::MotionControl::Devices {

// The application's packets-transceived callbacks of one device or channel.
class IPacketsTransceivedHandlerRegistration : public IRegisterPacketsTransceivedHandler,
                                               public IUnregisterPacketsTransceivedHandler {
public:
    ~IPacketsTransceivedHandlerRegistration() override = default;
};

}  // namespace Corvelin::MotionControl::Devices
