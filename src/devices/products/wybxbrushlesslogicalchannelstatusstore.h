#pragma once

#include <memory>
#include <vector>

#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/wybornstatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// The status store of a brushless channel of the universal motor
// controller: the 16-byte channel record's position, encoder count,
// velocity and motor current, then 28 of its status bits, created in that
// order (the order the device lists them in). Written from the stream's
// reader thread and read from application threads; the base serialises
// both.
class WybXBrushlessLogicalChannelStatusStore : public Features::WybornStatusStore {
public:
    // `itemStore` is the device's one status-item store; may be null (then
    // no items).
    explicit WybXBrushlessLogicalChannelStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore);

    static std::vector<ZORV_StatusItemId> StatusItems();
};

}  // namespace Corvelin::MotionControl::Devices::Products
