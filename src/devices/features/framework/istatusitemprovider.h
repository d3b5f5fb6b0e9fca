#pragma once

#include "devices/features/framework/igetstatusitemcount.h"
#include "devices/features/framework/igetstatusitems.h"

namespace Corvelin::MotionControl::Devices::Features {

// A status source that also answers for the status items of its device: it
// forwards to the device's status item store and covers every item there,
// not only its own. Any thread; never blocks beyond the store's lock.
class IStatusItemProvider : public IGetStatusItemCount, public IGetStatusItems {
public:
    ~IStatusItemProvider() override = default;
};

}  // namespace Corvelin::MotionControl::Devices::Features
