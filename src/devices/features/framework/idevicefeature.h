#pragma once

#include "protocol/igetlastmessageprocessedat.h"
#include "utilities/inotificationprovider.h"
#include "devices/features/framework/iqelmessageprocessor.h"
#include "protocol/isetcommandkeysforprocessmessage.h"
#include "logging/iaddtexttolog.h"

namespace Corvelin::MotionControl::Devices::Features {

// Everything a device feature is to its module, its command object and its
// notification consumers. Owned by its feature group and alive as long as
// the group; everything it is handed (command object, providers, consumers)
// is described by the base it comes through.
class IDeviceFeature : public IQelMessageProcessor,
                       public Logging::IAddTextToLog,
                       public IGetLastMessageProcessedAt,
                       public INotificationProvider,
                       public ISetCommandKeysForProcessMessage {
public:
    ~IDeviceFeature() override = default;
};

}  // namespace Corvelin::MotionControl::Devices::Features
