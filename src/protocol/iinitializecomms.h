#pragma once

#include <memory>

namespace Corvelin::MotionControl::Devices {
class IGetRemoteAddress;
class IGetRemoteChannel;
}  // namespace Corvelin::MotionControl::Devices

namespace Corvelin::MotionControl::Transport::DataStreams {
class IDataStream;
}  // namespace Corvelin::MotionControl::Transport::DataStreams

namespace Corvelin::MotionControl::Protocol::Qel {

// Binds a command object to its module: who the controller is, which channel
// it speaks for, and the stream to write to. Called by the module (through
// the feature) when it registers the feature, on the opening thread; never
// blocks, and any thread may send meanwhile.
class IInitializeComms {
public:
    virtual ~IInitializeComms() = default;

    // The providers are not owned and must outlive the command object; the
    // stream is shared with the module. May be called again: the last binding
    // wins.
    virtual void InitializeComms(Devices::IGetRemoteAddress* address, Devices::IGetRemoteChannel* channel,
                                 std::shared_ptr<Transport::DataStreams::IDataStream> stream) = 0;
};

}  // namespace Corvelin::MotionControl::Protocol::Qel
