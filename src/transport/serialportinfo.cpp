#include "transport/serialportinfo.h"

#include <utility>

#include "transport/transportstring.h"

namespace Corvelin::MotionControl::Transport {

SerialPortInfo::SerialPortInfo(std::shared_ptr<Logging::IAddTextToLog> logger) : logger_(std::move(logger)) {}

bool SerialPortInfo::DetectDataStreamStrings(const std::string& transport, std::vector<std::string>& dataStreams) {
    dataStreams.clear();

    // The path is taken out of the components rather than the whole transport
    // string being appended, so that "port=/dev/ttyUSB1" names the port
    // "/dev/ttyUSB1" and not "port=/dev/ttyUSB1".
    const Utilities::IStringUtilities& strings = stringUtilities_;
    Utilities::NamedValues components;
    strings.GetNamedValues(transport, components);

    std::string path;
    if (!strings.GetNamedValue(ComponentName_Port, components, path)) {
        strings.GetNamedValue(ComponentName_Unnamed, components, path);
    }
    if (!path.empty()) {
        dataStreams.push_back(std::string(ComponentName_Type) + "=" + ComponentValue_Type_SerialPort + "," +
                              ComponentName_Port + "=" + path);
    }
    return true;
}

bool SerialPortInfo::GetCommunicationDelayInfoProvider(ICommunicationDelayInfo** /*provider*/) { return false; }

}  // namespace Corvelin::MotionControl::Transport
