#pragma once

#include "utilities/inotificationprovider.h"
#include "transport/datastreams/igetdatastreamdisplayname.h"
#include "transport/datastreams/igetdatastreamtypedisplayname.h"
#include "transport/datastreams/igetminimaltransportstring.h"
#include "transport/datastreams/iisopen.h"
#include "transport/datastreams/iisproviderof.h"
#include "transport/datastreams/ilogbyteswritten.h"
#include "transport/datastreams/inotifybyteswritten.h"
#include "transport/datastreams/iopen.h"
#include "transport/datastreams/iruncallercallbacks.h"
#include "transport/datastreams/iregisterbyteswrittenhandler.h"
#include "transport/datastreams/isupportsdiscoverywithfiltertype.h"
#include "transport/datastreams/iunregisterbyteswrittenhandler.h"
#include "transport/datastreams/iwritebytes.h"
#include "transport/packetfilters/ipacketdistributer.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// The byte pipe to one connection (serial port, TCP, simulation) as the rest
// of the system sees it. Parts that need one capability are handed the
// matching base alone.
//
// Shared by the transport manager and the modules that requested it
// (std::shared_ptr); it closes when the last holder lets it go. Every
// registered receiver, handler and consumer is held by plain pointer, not
// owned: its owner unregisters it before it dies. Packets, notifications 77
// to 80 and the error path come on the stream's own threads (reader,
// watchdog, reconnection) or on the thread that opens or writes (a failed
// write; a simulated reply).
class IDataStream : public IGetDataStreamDisplayName,
                    public IGetDataStreamTypeDisplayName,
                    public IGetMinimalTransportString,
                    public ILogBytesWritten,
                    public INotifyBytesWritten,
                    public IOpen,
                    public IIsOpen,
                    public IIsProviderOf,
                    public Devices::Features::INotificationProvider,
                    public PacketFilters::IPacketDistributer,
                    public IRegisterBytesWrittenHandler,
                    public IRunCallerCallbacks,
                    public ISupportsDiscoveryWithFilterType,
                    public IUnregisterBytesWrittenHandler,
                    public IWriteBytes {
public:
    ~IDataStream() override = default;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
