#pragma once

#include <memory>
#include <vector>

#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/tracking/orbisensestatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// The tracking status store of the compact tracking controller: the ten
// value items (71 to 80), then Tracking (55) and the bit items 81 to 92,
// created in that order.
class NesbiAOrbisenseStatusStore : public Features::Piezo::OrbisenseStatusStore {
public:
    // `itemStore` may be null (then no items).
    explicit NesbiAOrbisenseStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore);

    static std::vector<ZORV_StatusItemId> StatusItems();
};

}  // namespace Corvelin::MotionControl::Devices::Products
