#pragma once

#include "devices/features/framework/icreatestatusitem.h"
#include "devices/features/framework/igetstatusitem.h"
#include "devices/features/framework/igetstatusitemcount.h"
#include "devices/features/framework/igetstatusitems.h"
#include "utilities/inotificationprovider.h"
#include "devices/features/framework/iupdatemultiplestatusitemvalues.h"

namespace Corvelin::MotionControl::Devices::Features {

// The status items of one device (or one axis): status parsers create and
// update them, the application reads them, and changes are announced as
// notification 50 (on the updating thread, after the store's lock is let
// go). Any thread may call any operation. Shared (std::shared_ptr) by the
// features that write into it.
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
