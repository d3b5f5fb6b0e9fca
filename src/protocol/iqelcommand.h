#pragma once

#include <cstddef>
#include <vector>

#include "protocol/igetremoteaddress.h"
#include "protocol/igetremotechannel.h"
#include "protocol/iinitializecomms.h"

namespace Corvelin::MotionControl::Protocol::Qel {

// What every command object offers its feature, whatever the message form it
// sends. Owned by its feature. Any thread may call any operation; only the
// sends block (see the derived interfaces).
class IQelCommand : public Devices::IGetRemoteAddress,
                    public Devices::IGetRemoteChannel,
                    public IInitializeComms {
public:
    ~IQelCommand() override = default;

    // True once InitializeComms has bound the command (and, for command
    // objects that need more, once that is done too).
    virtual bool IsInitialized() = 0;

    // True when every bit of the remote channel is set in the packet's
    // channel ident; false when there is no remote channel. Lets a feature
    // ignore replies meant for another channel of the same controller.
    virtual bool CheckChannel(const std::vector<std::byte>& packet) = 0;
};

}  // namespace Corvelin::MotionControl::Protocol::Qel
