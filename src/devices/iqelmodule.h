#pragma once

#include "devices/features/stage/iautosetcalibrationdevicefeature.h"
#include "devices/features/stage/iautosetconnectedproductdevicefeature.h"
#include "devices/features/framework/iprocessmessage.h"
#include "devices/idetails.h"
#include "devices/iendcallbackregistrations.h"
#include "devices/igetdatastream.h"
#include "devices/igetidetails.h"
#include "devices/igetipackethandlerregistration.h"
#include "devices/igetipacketstransceivedhandlerregistration.h"
#include "devices/igetiwritepacket.h"
#include "protocol/igetremoteaddress.h"
#include "protocol/igetremotechannel.h"
#include "devices/iidentifiable.h"
#include "devices/ipackethandlerregistration.h"
#include "devices/ipacketstransceivedhandlerregistration.h"
#include "devices/iregisterqelmessageprocessors.h"
#include "devices/iwritepacket.h"
#include "transport/packetfilters/ireceivepacket.h"

namespace Corvelin::MotionControl::Devices {

// What a device and one channel of a device have in common, as the rest of
// the system sees them: identity, stream, raw packets in and out, the
// application's packet callbacks (ended with its last handle), details, and
// the stage-identification and calibration steps of the connect sequence.
class IQelModule : public Features::IAutoSetCalibrationDeviceFeature,
                   public Features::IAutoSetConnectedProductDeviceFeature,
                   public IDetails,
                   public IEndCallbackRegistrations,
                   public IGetDataStream,
                   public IGetIDetails,
                   public IGetIPacketHandlerRegistration,
                   public IGetIPacketsTransceivedHandlerRegistration,
                   public IGetRemoteAddress,
                   public IGetRemoteChannel,
                   public IGetIWritePacket,
                   public IIdentifiable,
                   public Features::IProcessMessage,
                   public IPacketHandlerRegistration,
                   public IPacketsTransceivedHandlerRegistration,
                   public IRegisterQelMessageProcessors,
                   public IWritePacket,
                   public Transport::PacketFilters::IReceivePacket {
public:
    ~IQelModule() override = default;
};

}  // namespace Corvelin::MotionControl::Devices
