#include "devices/di/devicerootmodule.h"

#include <utility>

#include "devices/connectedproducts/connectedproductfactory.h"
#include "devices/converters/unitprovider.h"
#include "devices/features/framework/statusitemstore.h"
#include "filesystem/infilestream.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::DI {

DeviceRootModule::DeviceRootModule(DeviceContext context) : context_(std::move(context)) {}

ZORV_HardwareInfo DeviceRootModule::CopyHardwareInfo() const {
    ZORV_HardwareInfo copy{};
    if (context_.hardwareInfo) {
        copy = *context_.hardwareInfo;
    }
    return copy;
}

std::shared_ptr<Devices::Features::IStatusItemStore> DeviceRootModule::CreateStatusItemStore() const {
    return std::make_shared<Devices::Features::StatusItemStore>();
}

std::shared_ptr<File::IInFileStream> DeviceRootModule::CreateInFileStream() const {
    return std::make_shared<File::InFileStream>();
}

std::shared_ptr<Devices::IUnitProvider> DeviceRootModule::GetUnitProvider() {
    return Devices::Converters::UnitProvider::GetSharedInstance();
}

std::shared_ptr<Utilities::IStringUtilities> DeviceRootModule::GetStringUtilities() {
    // Deliberately never destroyed (see the class comment); the first call
    // constructs it once even when several threads arrive together.
    static const auto* const instance =
        new std::shared_ptr<Utilities::IStringUtilities>(std::make_shared<Utilities::StringUtilities>());
    return *instance;
}

Devices::ConnectedProducts::IConnectedProductFactory& DeviceRootModule::GetConnectedProductFactory() {
    // Never destroyed, like the string utilities it borrows, which the leaked
    // pointer above keeps alive.
    static auto* const instance = new Devices::ConnectedProducts::ConnectedProductFactory(*GetStringUtilities());
    return *instance;
}

}  // namespace Corvelin::MotionControl::DI
