#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices::Features {
class ISetCommandKeysForProcessMessage;
}  // namespace Corvelin::MotionControl::Devices::Features

namespace Corvelin::MotionControl::Protocol::Qel {

// Tells a sub-message command object which parameter block it speaks for.
// Called once by the owning feature while it is built, before the module
// registers it; never blocks.
class IInitializeCommandIds {
public:
    virtual ~IInitializeCommandIds() = default;

    // Stores the block's sub-message id and the message ids that set,
    // request and carry it back, then hands the keys the feature must be
    // dispatched under to `keys` (the feature itself), during the call only.
    virtual void InitializeCommandIds(std::uint16_t subMessageId, std::uint16_t setId, std::uint16_t requestId,
                                      std::uint16_t getId,
                                      Devices::Features::ISetCommandKeysForProcessMessage& keys) = 0;
};

}  // namespace Corvelin::MotionControl::Protocol::Qel
