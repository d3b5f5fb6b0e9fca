#pragma once

#include <memory>

namespace Corvelin::MotionControl::Logging {
class IAddTextToLog;
}  // namespace Corvelin::MotionControl::Logging

namespace Corvelin::MotionControl::Devices {
class IGetRemoteAddress;
class IGetRemoteChannel;
}  // namespace Corvelin::MotionControl::Devices

namespace Corvelin::MotionControl::Transport::DataStreams {
class IDataStream;
}  // namespace Corvelin::MotionControl::Transport::DataStreams

namespace Corvelin::MotionControl::Devices::Features {

// Called by the module when it registers a feature: hands over the logger and
// binds the feature's command object to the module's address, channel and
// stream. Called on the opening thread; never blocks. The providers are the
// module itself, not owned, and outlive the feature (the module owns the
// feature group); the logger and stream are shared.
class IInitializeQelMessageProcessor {
public:
    virtual ~IInitializeQelMessageProcessor() = default;

    virtual void InitializeQelMessageProcessor(std::shared_ptr<Logging::IAddTextToLog> logger,
                                               IGetRemoteAddress* address, IGetRemoteChannel* channel,
                                               std::shared_ptr<Transport::DataStreams::IDataStream> stream) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
