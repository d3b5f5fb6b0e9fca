#pragma once

#include <chrono>
#include <memory>

#include "logging/iaddtexttolog.h"
#include "transport/packetfilters/corvelinhostcontrollerpacketfilter.h"
#include "transport/packetfilters/ipacketfilterfactory.h"

namespace Corvelin::MotionControl::Transport::PacketFilters {

// Makes the packet filter of a new data stream.
class PacketFilterFactory : public IPacketFilterFactory {
public:
    // Every filter made logs through logger and watches for silences of
    // inactivityWindow.
    explicit PacketFilterFactory(
        std::shared_ptr<Logging::IAddTextToLog> logger,
        std::chrono::milliseconds inactivityWindow = CorvelinHostControllerPacketFilter::DefaultInactivityWindow);

    // Type 0: a new host-controller filter. Any other type: an empty pointer.
    std::shared_ptr<IPacketDistributer> Create(PacketFilterType type,
                                               DataStreams::IGetDataStreamDisplayName& displayName,
                                               DataStreams::IGetDataStreamTypeDisplayName& typeDisplayName,
                                               Threading::CallbackDelivery* streamCallbacks) override;

private:
    std::shared_ptr<Logging::IAddTextToLog> logger_;
    std::chrono::milliseconds inactivityWindow_;
};

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
