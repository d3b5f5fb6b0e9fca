#pragma once

#include <memory>
#include <string>

#include "logging/iaddtexttolog.h"
#include "transport/itransportinfofactory.h"
#include "transport/itransportutilities.h"

namespace Corvelin::MotionControl::Transport {

// Makes the information object of a transport string's type: an Ipv4Info for
// IPv4, a SerialPortInfo for serial ports. Every other type, the simulated
// one included, has none; that is logged as an error.
class TransportInfoFactory : public ITransportInfoFactory {
public:
    // `logger` may be empty. A null `transportUtilities` classifies every
    // string as no transport.
    TransportInfoFactory(std::shared_ptr<Logging::IAddTextToLog> logger,
                         std::shared_ptr<ITransportUtilities> transportUtilities);

    std::shared_ptr<IInfo> Create(const std::string& transport) const override;

private:
    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    const std::shared_ptr<ITransportUtilities> transportUtilities_;
};

}  // namespace Corvelin::MotionControl::Transport
