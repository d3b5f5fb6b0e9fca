/*
 * Builds the packet filter for a stream, handing each one the same logger and silence window, and
 * answers with an empty pointer when it has none to give.
 */
#include "transport/packetfilters/packetfilterfactory.h"

#include <new>

namespace Corvelin::MotionControl::Transport::PacketFilters {

PacketFilterFactory::PacketFilterFactory(std::shared_ptr<Logging::IAddTextToLog> logger,
                                         std::chrono::milliseconds inactivityWindow)
    : logger_(std::move(logger)), inactivityWindow_(inactivityWindow) {}

std::shared_ptr<IPacketDistributer> PacketFilterFactory::Create(
    PacketFilterType type, DataStreams::IGetDataStreamDisplayName& displayName,
    DataStreams::IGetDataStreamTypeDisplayName& typeDisplayName, Threading::CallbackDelivery* streamCallbacks) {
    if (type != PacketFilterType::HostController) {
        return nullptr;
    }
    try {
        return std::make_shared<CorvelinHostControllerPacketFilter>(logger_, displayName, typeDisplayName,
                                                                    inactivityWindow_, streamCallbacks);
    } catch (const std::bad_alloc&) {
        // Running out of memory thus looks to the caller just like a type without a filter;
        // exceptions of other types pass through.
        return nullptr;
    }
}

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
