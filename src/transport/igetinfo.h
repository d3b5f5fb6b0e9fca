#pragma once

#include <memory>
#include <string>

#include "transport/iinfo.h"

namespace Corvelin::MotionControl::Transport {

class IGetInfo {
public:
    virtual ~IGetInfo() = default;

    // The information object of the transport string's transport type, or an
    // empty pointer when that type has none.
    virtual std::shared_ptr<IInfo> GetInfo(const std::string& transport) = 0;
};

}  // namespace Corvelin::MotionControl::Transport
