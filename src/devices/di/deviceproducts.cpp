#include "devices/di/deviceproducts.h"

namespace Corvelin::MotionControl::DI {

DeviceProducts GetDeviceProducts() {
    DeviceProducts products;
    // Each product adds its creation function here under its device type
    // (23: the anonymous device), and the discovery probe as
    // products.discoveryDevice.
    return products;
}

}  // namespace Corvelin::MotionControl::DI
