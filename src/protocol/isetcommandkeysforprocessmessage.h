#pragma once

#include <vector>

#include "protocol/qelprocessorkey.h"

namespace Corvelin::MotionControl::Devices::Features {

// Lets a command object that knows its block's ids (a sub-message command)
// tell its feature which keys to register. Only matters before the module
// registers the feature. Called while the feature is built, one thread.
class ISetCommandKeysForProcessMessage {
public:
    virtual ~ISetCommandKeysForProcessMessage() = default;

    virtual void SetCommandKeysForProcessMessage(std::vector<QelProcessorKey> keys) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
