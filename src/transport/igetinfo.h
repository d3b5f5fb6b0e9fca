#pragma once

#include <memory>
#include <string>

#include "transport/iinfo.h"

namespace Corvelin::MotionControl::Transport {

// Any thread; never blocks.
class IGetInfo {
public:
    virtual ~IGetInfo() = default;

    // The information object of the transport string's transport type, or an
    // empty pointer when that type has none or it cannot be made. The caller
    // holds the only reference.
    virtual std::shared_ptr<IInfo> GetInfo(const std::string& transport) = 0;
};

}  // namespace Corvelin::MotionControl::Transport
