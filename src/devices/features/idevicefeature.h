#pragma once

#include "devices/features/igetlastmessageprocessedat.h"
#include "devices/features/inotificationprovider.h"
#include "devices/features/iqelmessageprocessor.h"
#include "devices/features/isetcommandkeysforprocessmessage.h"
#include "logging/iaddtexttolog.h"

namespace Corvelin::MotionControl::Devices::Features {

// Everything a device feature is to its module, its command object and its
// notification consumers.
class IDeviceFeature : public IQelMessageProcessor,
                       public Logging::IAddTextToLog,
                       public IGetLastMessageProcessedAt,
                       public INotificationProvider,
                       public ISetCommandKeysForProcessMessage {
public:
    ~IDeviceFeature() override = default;
};

}  // namespace Corvelin::MotionControl::Devices::Features
