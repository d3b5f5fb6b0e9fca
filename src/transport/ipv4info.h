#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logging/iaddtexttolog.h"
#include "transport/iinfo.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Transport {

// Transport information for IPv4 transports, and the one place where the
// address and port of IPv4 components are read (the IPv4 data streams use it
// too).
// Keeps no changing state; safe to share between threads.
class Ipv4Info : public IInfo {
public:
    // `logger` may be empty; then nothing is logged.
    explicit Ipv4Info(std::shared_ptr<Logging::IAddTextToLog> logger);

    // At most one string, "type=ipv4,address=<address>,port=<port>", when
    // the transport names both an address and a usable port. Always true.
    bool DetectDataStreamStrings(const std::string& transport, std::vector<std::string>& dataStreams) override;

    // No delays: false, `provider` untouched.
    bool GetCommunicationDelayInfoProvider(ICommunicationDelayInfo** provider) override;

    // Reads "address" and "port"; when neither is present, a bare
    // "<address>:<port>" value instead. Without a port text the port is
    // 40303. A port text that is not all digits (a leading "0" reads as
    // octal, the empty text as 0) or whose value lies outside 1..65535 is
    // logged and leaves `port` unset. Sets whichever of the two it found and
    // returns true when both are set.
    bool GetAddressAndPort(const Utilities::NamedValues& components, std::optional<std::string>& address,
                           std::optional<std::int32_t>& port) const;

private:
    void LogError(const std::string& text) const;

    const Utilities::StringUtilities stringUtilities_;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;
};

}  // namespace Corvelin::MotionControl::Transport
