/*
 * Names the stage by turning the catalogue of DC stages into an id-to-name table and passing it to
 * LookUpStageId, with the positions of the two id bytes in the hardware information. The lookup's
 * result code is returned unchanged.
 */
#include "devices/features/stage/dcautosetconnectedproductdevicefeature.h"

#include "productidentity/dadazaconstants.h"
#include "productidentity/dcstageidentity.h"

namespace Corvelin::MotionControl::Devices::Features {

ResultCode DcAutoSetConnectedProductDeviceFeature::NameFromHardwareInfo(const ZORV_HardwareInfo& info,
                                                                         std::string& name) const {
    // Built afresh on each call, so this const method keeps no state.
    StageTable table;
    for (const ConnectedProducts::DcStageIdentity& stage : ConnectedProducts::DcStages::All) {
        table.emplace(stage.id, std::string(stage.name));
    }
    return LookUpStageId(info, Products::DadazAConstants::HardwareInfoDeviceDependentDataStageIdentLSBIndex,
                         Products::DadazAConstants::HardwareInfoDeviceDependentDataStageIdentMSBIndex, table, name);
}

}  // namespace Corvelin::MotionControl::Devices::Features
