#pragma once

#include <string>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Writes many settings of a device in one go. Any application thread;
// blocks while the batch is sent.
class ISetSettings {
public:
    virtual ~ISetSettings() = default;

    // Applies a settings text (a JSON object, or name=value lines) as one
    // batch: either every setting in it is accepted and sent, or nothing is.
    virtual ResultCode SetSettings(const std::string& text) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
