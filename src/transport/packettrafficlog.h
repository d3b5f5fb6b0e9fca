#pragma once

#include <cstddef>
#include <new>
#include <string>

#include "logging/iaddtexttolog.h"

namespace Corvelin::MotionControl::Transport {

// The traffic lines of a stream: "<prefix>RX (6 bytes) [06 00 00 00 50 01]"
// for each packet received and "TX ..." for each write, at Information in
// the Communication category.
//
// A line per packet is the costliest thing a reader thread could do, so
// nothing at all is made unless some output takes such lines; then only the
// prefix and the bytes are copied on the caller's thread (into the logger's
// reused buffers when it queues), and the hex text is made where the logger
// writes the line (its worker, when it queues). Any thread; never blocks beyond the logger's queue lock. A line
// that cannot be made for want of memory is lost; the caller goes on.
class PacketTrafficLog {
public:
    // makePrefix (returning the "[name, type] " text) is called only when
    // the line is wanted.
    template <typename MakePrefix>
    static void Log(Logging::IAddTextToLog* logger, const char* direction, const std::byte* bytes, std::size_t count,
                    MakePrefix&& makePrefix) {
        if (logger == nullptr || bytes == nullptr || !logger->IsLogged(Level, Category)) {
            return;
        }
        try {
            LogWanted(*logger, makePrefix(), direction, bytes, count);
        } catch (const std::bad_alloc&) {
            // The line is lost; the traffic goes on.
        }
    }

private:
    static constexpr Logging::LogLevel Level = Logging::LogLevel::Information;
    static constexpr Logging::LogCategory Category = Logging::LogCategory::Communication;

    // direction: "RX" or "TX". May throw std::bad_alloc.
    static void LogWanted(Logging::IAddTextToLog& logger, std::string prefix, const char* direction,
                          const std::byte* bytes, std::size_t count);
};

}  // namespace Corvelin::MotionControl::Transport
