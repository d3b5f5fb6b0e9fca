#pragma once

#include "zorv_qv_native_base.h"
#include "devices/features/framework/istatusitemstore.h"

namespace Corvelin::MotionControl::Devices::Features {

// Creates the item unless the store holds one with that id already, so that
// sources of one device that drive the same item (both response features,
// say) share a single item instead of listing it twice. Returns true when
// the item was created.
inline bool CreateStatusItemOnce(IStatusItemStore& store, ZORV_StatusItemId id, ZORV_ValueType type,
                                 ZORV_Value initial) {
    ZORV_StatusItem existing{};
    if (store.GetStatusItem(id, existing) == ResultCode::Success) {
        return false;
    }
    store.CreateStatusItem(id, type, initial);
    return true;
}

}  // namespace Corvelin::MotionControl::Devices::Features
