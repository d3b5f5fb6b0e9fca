/*
 * Turns a packet into a log line in two steps: the caller's thread passes on head and raw bytes,
 * and the formatter given along with them builds the text later.
 */
#include "transport/packettrafficlog.h"

#include <string>
#include <string_view>

#include "utilities/resultcode.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Transport {

namespace {

// Runs where the line is written: the logger's worker while it queues.
std::string MakeTrafficLine(std::string_view head, std::string_view data) {
    const auto* bytes = reinterpret_cast<const std::byte*>(data.data());
    std::string line;
    // Three characters per byte cover two hex digits and a space; the fixed text takes 12 of the
    // 24, leaving 12 for the count's digits.
    line.reserve(head.size() + 24 + 3 * data.size());
    line += head;
    line += " (";
    line += std::to_string(data.size());
    line += " bytes) [";
    Utilities::ByteUtilities::AppendHexText(line, bytes, data.size());
    line += ']';
    return line;
}

}  // namespace

void PacketTrafficLog::LogWanted(Logging::IAddTextToLog& logger, std::string prefix, const char* direction,
                                 const std::byte* bytes, std::size_t count) {
    prefix += direction;
    // The view carries its length, so zero bytes inside the packet do not cut it short.
    IgnoreResult(logger.AddDeferredPartsToLog(Level, Category, &MakeTrafficLine, prefix,
                                              std::string_view(reinterpret_cast<const char*>(bytes), count)),
                 "a packet line that cannot be queued is lost; the packet goes on");
}

}  // namespace Corvelin::MotionControl::Transport
