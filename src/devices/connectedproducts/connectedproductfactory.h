#pragma once

#include <vector>

#include "devices/connectedproducts/connectedproduct.h"
#include "devices/connectedproducts/iconnectedproductfactory.h"
#include "devices/connectedproducts/ottreaconnectedproductfactory.h"
#include "devices/connectedproducts/quorrxconnectedproductfactory.h"
#include "devices/connectedproducts/quorrxv4connectedproductfactory.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

// Builds the compact controllers' and the integrated stage's lists from its
// own tables and takes the benchtop stepper and inertial piezo lists from the
// catalogues it holds. It has no state of its own after construction.
class ConnectedProductFactory : public IConnectedProductFactory {
public:
    // Borrows `strings`, which must outlive the factory; the held catalogues
    // use it too.
    explicit ConnectedProductFactory(const Utilities::IStringUtilities& strings);

    std::vector<ConnectedProduct> GetDovrickSupportedProducts() const override;
    std::vector<ConnectedProduct> GetOttrelSupportedProducts() const override;
    std::vector<ConnectedProduct> GetMirrelSupportedProducts() const override;
    std::vector<ConnectedProduct> GetGantrelSupportedProducts() const override;
    std::vector<ConnectedProduct> GetQuorrXSupportedProducts() const override;
    std::vector<ConnectedProduct> GetQuorrXv4SupportedProducts() const override;
    std::vector<ConnectedProduct> GetAmbrelSupportedProducts() const override;

private:
    const Utilities::IStringUtilities& strings_;
    const QuorrXConnectedProductFactory quorrX_;
    const QuorrXv4ConnectedProductFactory quorrXv4_;
    const OttreAConnectedProductFactory ottreA_;
};

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
