#include "transport/packettrafficlog.h"

#include <utility>
#include <vector>

#include "utilities/resultcode.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Transport {

void PacketTrafficLog::LogWanted(Logging::IAddTextToLog& logger, std::string prefix, const char* direction,
                                 const std::byte* bytes, std::size_t count) {
    std::vector<std::byte> copy(bytes, bytes + count);
    IgnoreResult(logger.AddDeferredTextToLog(
                     Level, Category,
                     [prefix = std::move(prefix), direction, copy = std::move(copy)]() {
                         return prefix + direction + " (" + std::to_string(copy.size()) + " bytes) [" +
                                Utilities::ByteUtilities::ToHexText(copy.data(), copy.size()) + "]";
                     }),
                 "a packet line that cannot be queued is lost; the packet goes on");
}

}  // namespace Corvelin::MotionControl::Transport
