#pragma once

#include "devices/features/framework/igetcommandkeysforprocessmessage.h"
#include "devices/features/framework/igetrequiredfirmwareversion.h"
#include "devices/features/framework/iinitializeqelmessageprocessor.h"
#include "devices/features/framework/iprocessqelmessage.h"
#include "devices/features/framework/isetlastmessageprocessedat.h"

namespace Corvelin::MotionControl::Devices::Features {

// A feature as the module sees it: registered under its keys, bound at
// registration, handed its packets and stamped when it accepts one. The
// module keeps it by plain pointer from registration to its own end; it is
// never unregistered (it belongs to the module's feature group).
class IQelMessageProcessor : public IGetCommandKeysForProcessMessage,
                             public IGetRequiredFirmwareVersion,
                             public IInitializeQelMessageProcessor,
                             public IProcessQelMessage,
                             public ISetLastMessageProcessedAt {
public:
    ~IQelMessageProcessor() override = default;
};

}  // namespace Corvelin::MotionControl::Devices::Features
