/*
 * Hands out a unit's packets-transceived callback registration as a raw pointer, which a caller
 * must check for null before using it.
 */
#pragma once

#include "devices/ipacketstransceivedhandlerregistration.h"

namespace Corvelin::MotionControl::Devices {

class IGetIPacketsTransceivedHandlerRegistration {
public:
    virtual ~IGetIPacketsTransceivedHandlerRegistration() = default;

    // The unit's packets-transceived-callback registration, or null.
    virtual IPacketsTransceivedHandlerRegistration* GetIPacketsTransceivedHandlerRegistration() = 0;
};

}  // namespace Corvelin::MotionControl::Devices
