#pragma once

#include <vector>

#include "protocol/qelprocessorkey.h"

namespace Corvelin::MotionControl::Devices::Features {

// The keys under which the module files a feature for dispatch. Asked once,
// when the module registers the feature, on the opening thread.
class IGetCommandKeysForProcessMessage {
public:
    virtual ~IGetCommandKeysForProcessMessage() = default;

    virtual std::vector<QelProcessorKey> GetCommandKeysForProcessMessage() const = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
