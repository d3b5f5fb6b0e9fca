/*
 * Turns the hardware version a controller reported into the one firmware version its device
 * requires. The constructor makes the choice once, and the getter returns the stored result from
 * then on.
 */
#include "devices/products/ambrelrequiredfirmware.h"

#include "devices/products/featurewiring.h"
#include "productidentity/ambrelconstants.h"

namespace Corvelin::MotionControl::Devices::Products {

AmbrelRequiredFirmware::AmbrelRequiredFirmware(const ZORV_HardwareInfo& hardwareInfo)
    : version_(ForHardwareVersion(hardwareInfo.hardwareVersion)) {}

FirmwareVersion AmbrelRequiredFirmware::ForHardwareVersion(std::uint16_t hardwareVersion) {
    switch (hardwareVersion) {
    case AmbrelConstants::HardwareRevision3:
        return MinimumFirmware(3, 0, 11);
    case AmbrelConstants::HardwareRevision4:
        // The newer board restarted its numbering, lower than revision 3's.
        return MinimumFirmware(1, 0, 3);
    // An unlisted hardware version, 5 for example, still yields a version here instead of an
    // error.
    default:
        return MinimumFirmware(255, 255, 255);
    }
}

}  // namespace Corvelin::MotionControl::Devices::Products
