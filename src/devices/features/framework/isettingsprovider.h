#pragma once

#include "devices/features/framework/iabandonbatchupdate.h"
#include "devices/features/framework/icompletebatchupdate.h"
#include "devices/features/framework/igetsetting.h"
#include "devices/features/framework/igetsettingstores.h"
#include "devices/features/framework/isetsetting.h"

namespace Corvelin::MotionControl::Devices::Features {

// What the settings feature needs of each parameter feature: its settings,
// reads and writes by name, and the two ends of a batch. Parameter features
// forward the setting operations to their settings manager and the batch
// operations to their parameter batches. Called on application threads; a
// read with a wait and every write may block on the controller.
class ISettingsProvider : public IAbandonBatchUpdate,
                          public ICompleteBatchUpdate,
                          public IGetSetting,
                          public IGetSettingStores,
                          public ISetSetting {
public:
    ~ISettingsProvider() override = default;
};

}  // namespace Corvelin::MotionControl::Devices::Features
