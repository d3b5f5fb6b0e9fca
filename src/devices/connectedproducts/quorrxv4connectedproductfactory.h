#pragma once

#include <vector>

#include "devices/connectedproducts/connectedproduct.h"
#include "devices/connectedproducts/igetquorrxsupportedproducts.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

// The stage catalogue of benchtop stepper channels from hardware version 4,
// which are told the stage id of the chosen stage: 35 of its products carry
// one.
class QuorrXv4ConnectedProductFactory : public IGetQuorrXSupportedProducts {
public:
    // Borrows `strings`, which must outlive the factory.
    explicit QuorrXv4ConnectedProductFactory(const Utilities::IStringUtilities& strings);

    std::vector<ConnectedProduct> GetQuorranSupportedProducts() const override;

private:
    const Utilities::IStringUtilities& strings_;
};

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
