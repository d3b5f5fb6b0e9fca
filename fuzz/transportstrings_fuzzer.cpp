// Parses arbitrary transport strings the ways the library does (named values,
// classification, detection of data streams, address and port, serial port)
// and checks that every data-stream string detected from a transport
// classifies as that transport again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "transport/datastreams/serialportdatastream.h"
#include "transport/ipv4info.h"
#include "transport/transportinfofactory.h"
#include "transport/transportutilities.h"
#include "utilities/stringutilities.h"

using namespace Corvelin::MotionControl;

// Builds its objects afresh for each input, unlike a fuzz target with a static bed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Passing the size keeps zero bytes inside the text instead of ending it at the first one.
    const std::string transport(reinterpret_cast<const char*>(data), size);
    const auto strings = std::make_shared<Utilities::StringUtilities>();
    const auto utilities = std::make_shared<Transport::TransportUtilities>(strings);
    Transport::TransportInfoFactory factory(nullptr, utilities);

    // Reference value for both classification checks below.
    const Transport::TransportType type = utilities->GetTransportType(transport);
    Utilities::NamedValues components;
    strings->GetNamedValues(transport, components);
    // The overload for raw text and the one for parsed components must agree, or the answer would
    // depend on which route a caller took.
    if (utilities->GetTransportType(components) != type) {
        std::abort();
    }

    std::string port;
    // The port is not examined; the call is made only to see that it survives any components.
    Transport::DataStreams::SerialPortDataStream::GetPortString(components, port);
    std::optional<std::string> address;
    std::optional<std::int32_t> portNumber;
    // The && keeps portNumber from being read after a failed parse. Ports 1 and 65535 pass; 0 and
    // 65536 abort.
    if (Transport::Ipv4Info(nullptr).GetAddressAndPort(components, address, portNumber) &&
        (*portNumber < 1 || *portNumber > 65535)) {
        std::abort();
    }

    // An empty pointer is an accepted outcome and skips the detection check.
    if (const std::shared_ptr<Transport::IInfo> info = factory.Create(transport)) {
        std::vector<std::string> dataStreams;
        info->DetectDataStreamStrings(transport, dataStreams);
        for (const std::string& dataStream : dataStreams) {
            if (utilities->GetTransportType(dataStream) != type) {
                std::abort();
            }
        }
    }
    return 0;
}
