#pragma once

#include <vector>

#include "devices/connectedproducts/connectedproduct.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

// The stages and actuators each controller family can drive. A product's
// feature group asks for its family's list once, while it is built, and hands
// it to its preset feature, which searches it by exact name in list order and
// lists the names in that order.
//
// One factory serves every device of the process (DI::DeviceRootModule); it
// is never destroyed, so devices only borrow it. Every call builds a new list
// that belongs to the caller; any number of threads may call at once. Nothing
// fails; only allocation failure throws (std::bad_alloc).
class IConnectedProductFactory {
public:
    virtual ~IConnectedProductFactory() = default;

    // Compact DC servo controller: 16 products.
    virtual std::vector<ConnectedProduct> GetDovrickSupportedProducts() const = 0;
    // Compact inertial piezo motor controller: 8 products without unit
    // conversion.
    virtual std::vector<ConnectedProduct> GetOttrelSupportedProducts() const = 0;
    // Compact solenoid controller: 2 products with nothing but a name.
    virtual std::vector<ConnectedProduct> GetMirrelSupportedProducts() const = 0;
    // Compact stepper controllers: 13 products.
    virtual std::vector<ConnectedProduct> GetGantrelSupportedProducts() const = 0;
    // Benchtop stepper channels below hardware version 4: 38 products with
    // default settings and no stage ids.
    virtual std::vector<ConnectedProduct> GetQuorrXSupportedProducts() const = 0;
    // Benchtop stepper channels from hardware version 4: the same 38, 35 of
    // them with the stage id the controller is told.
    virtual std::vector<ConnectedProduct> GetQuorrXv4SupportedProducts() const = 0;
    // Integrated linear stage: 6 products.
    virtual std::vector<ConnectedProduct> GetAmbrelSupportedProducts() const = 0;
};

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
