#pragma once

#include <memory>
#include <string>

#include "transport/iinfo.h"

namespace Corvelin::MotionControl::Transport {

// Makes the per-type information objects behind IGetInfo. Any thread;
// never blocks.
class ITransportInfoFactory {
public:
    virtual ~ITransportInfoFactory() = default;

    // A new information object for the transport type of `transport`, or an
    // empty pointer when that type has none. The caller owns it.
    virtual std::shared_ptr<IInfo> Create(const std::string& transport) const = 0;
};

}  // namespace Corvelin::MotionControl::Transport
