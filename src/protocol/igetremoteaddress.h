#pragma once

#include <cstddef>

namespace Corvelin::MotionControl::Protocol::Qel {
class ISendGateSlot;
}  // namespace Corvelin::MotionControl::Protocol::Qel

namespace Corvelin::MotionControl::Devices {

// Supplies the bus address of the unit that packets are sent to (the module;
// command objects forward to it). Any thread, including the reader; never
// blocks.
class IGetRemoteAddress {
public:
    virtual ~IGetRemoteAddress() = default;

    // False when there is no address (yet); address is then unchanged.
    virtual bool GetRemoteAddress(std::byte& address) = 0;

    // The unit's own send gate, which every request written for it passes
    // first; null (the default) for a unit without one. Asked on every send,
    // so it is a plain answer (not owned; lives as long as the provider).
    virtual Protocol::Qel::ISendGateSlot* GetSendGateSlot() { return nullptr; }
};

}  // namespace Corvelin::MotionControl::Devices
