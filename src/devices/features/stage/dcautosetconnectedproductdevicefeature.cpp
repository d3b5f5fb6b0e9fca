#include "devices/features/stage/dcautosetconnectedproductdevicefeature.h"

#include "productidentity/dadazaconstants.h"

namespace Corvelin::MotionControl::Devices::Features {

ResultCode DcAutoSetConnectedProductDeviceFeature::NameFromHardwareInfo(const ZORV_HardwareInfo& info,
                                                                         std::string& name) const {
    const StageTable table{{1, "Unknown"},  {2, "Q3KA"},    {3, "Q3KB"},    {4, "Q3KC"},    {5, "GWAQ3"},
                           {6, "HYNAQ5"},   {7, "BRESAQ5"}, {8, "BRESBQ5"}, {9, "Q5KC"},    {10, "Q5KB"},
                           {11, "Q5KA"},    {12, "GWAQ4"},  {13, "HYNBQ5"}, {21, "Q7KA"},   {22, "Q7KB"},
                           {23, "Q7KC"},    {24, "BRESSCQ5"}};
    return LookUpStageId(info, Products::DadazAConstants::HardwareInfoDeviceDependentDataStageIdentLSBIndex,
                         Products::DadazAConstants::HardwareInfoDeviceDependentDataStageIdentMSBIndex, table, name);
}

}  // namespace Corvelin::MotionControl::Devices::Features
