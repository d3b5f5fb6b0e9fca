#pragma once

#include "devices/features/icreatestatusitem.h"
#include "devices/features/igetstatusitem.h"
#include "devices/features/igetstatusitemcount.h"
#include "devices/features/igetstatusitems.h"
#include "devices/features/inotificationprovider.h"
#include "devices/features/iupdatemultiplestatusitemvalues.h"

namespace Corvelin::MotionControl::Devices::Features {

// The status items of one device (or one axis): status parsers create and
// update them, the application reads them, and changes are announced as
// notification 50.
class IStatusItemStore : public ICreateStatusItem,
                         public IGetStatusItem,
                         public IGetStatusItemCount,
                         public IGetStatusItems,
                         public INotificationProvider,
                         public IUpdateMultipleStatusItemValues {
public:
    ~IStatusItemStore() override = default;
};

}  // namespace Corvelin::MotionControl::Devices::Features
