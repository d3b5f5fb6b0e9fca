/*
 * Resolves the stage id carried in a controller's hardware information to a stage name: the list
 * of known stage identities is copied into an id-keyed table, which the inherited LookUpStageId
 * searches with the positions of the two id bytes.
 */
#include "devices/features/stage/stepperautosetconnectedproductdevicefeature.h"

#include "productidentity/gantrbconstants.h"
#include "productidentity/stepperstageidentity.h"

namespace Corvelin::MotionControl::Devices::Features {

ResultCode StepperAutoSetConnectedProductDeviceFeature::NameFromHardwareInfo(const ZORV_HardwareInfo& info,
                                                                              std::string& name) const {
    // The table lives only for this call and owns copies of the names.
    StageTable table;
    for (const ConnectedProducts::StepperStageIdentity& stage : ConnectedProducts::StepperStages::All) {
        table.emplace(stage.id, std::string(stage.name));
    }
    return LookUpStageId(info, Products::GantrBConstants::HardwareInfoDeviceDependentDataStageIdentLSBIndex,
                         Products::GantrBConstants::HardwareInfoDeviceDependentDataStageIdentMSBIndex, table, name);
}

}  // namespace Corvelin::MotionControl::Devices::Features
