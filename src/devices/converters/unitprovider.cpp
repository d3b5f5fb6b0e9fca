#include "devices/converters/unitprovider.h"

#include <new>

#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Converters {

UnitProvider::UnitProvider() {
    // Spelled as UTF-8 bytes so the names do not depend on the source or
    // execution character set: μ is U+03BC, ° is U+00B0, ² is U+00B2.
    struct BuiltIn {
        const char* name;
        ConversionMeasure measure;
        ConverterUnit unit;
    };
    static constexpr BuiltIn BuiltIns[] = {
        {"mm", ConversionMeasure::Distance, ConverterUnit::Millimetres},
        {"mm/s", ConversionMeasure::Velocity, ConverterUnit::Millimetres},
        {"mm/s\xC2\xB2", ConversionMeasure::Acceleration, ConverterUnit::Millimetres},
        {"degrees", ConversionMeasure::Distance, ConverterUnit::Degrees},
        {"degrees/s", ConversionMeasure::Velocity, ConverterUnit::Degrees},
        {"degrees/s\xC2\xB2", ConversionMeasure::Acceleration, ConverterUnit::Degrees},
        {"\xCE\xBCm", ConversionMeasure::Distance, ConverterUnit::Micrometres},
        {"V", ConversionMeasure::Voltage, ConverterUnit::Volts},
        {"N", ConversionMeasure::Force, ConverterUnit::Newtons},
        {"%", ConversionMeasure::NormalizedStrainGauge, ConverterUnit::Percentage},
        {"V", ConversionMeasure::RescaledVoltage, ConverterUnit::Volts},
        {"\xCE\xBCm", ConversionMeasure::RescaledDistance, ConverterUnit::Micrometres},
        {"\xC2\xB0", ConversionMeasure::Phase, ConverterUnit::Degrees},
        {"Hz", ConversionMeasure::Frequency, ConverterUnit::Hertz},
        {"mA", ConversionMeasure::Current, ConverterUnit::Milliamps},
        {"OB Unit", ConversionMeasure::TrackingSignal, ConverterUnit::Orbisense},
    };
    // The built-in names are distinct, so only allocation can fail, and a
    // provider short of a unit must not be made.
    for (const BuiltIn& builtIn : BuiltIns) {
        if (RegisterUnit(builtIn.name, builtIn.measure, builtIn.unit) != ResultCode::Success) {
            throw std::bad_alloc();
        }
    }
}

std::shared_ptr<UnitProvider> UnitProvider::GetSharedInstance() {
    // Deliberately leaked: a static object would be destroyed at unload while
    // a device being torn down might still hold or use it.
    static auto* const instance = new std::shared_ptr<UnitProvider>(std::make_shared<UnitProvider>());
    return *instance;
}

ResultCode UnitProvider::RegisterUnit(const std::string& name, ConversionMeasure measure, ConverterUnit unit) {
    Threading::LockGuard lock(mutex_);
    if (IsUnitRegistered(name, measure)) {
        return ResultCode::Fail;
    }
    try {
        units_.push_back(std::make_shared<Unit>(name, measure, unit));
    } catch (const std::bad_alloc&) {
        return ResultCode::AllocationError;
    }
    return ResultCode::Success;
}

ResultCode UnitProvider::GetUnit(ConverterUnit unit, ConversionMeasure measure, std::shared_ptr<Unit>& out) {
    Threading::LockGuard lock(mutex_);
    for (const auto& candidate : units_) {
        if (candidate->GetConversionMeasure() == measure && candidate->GetConverterUnit() == unit) {
            out = candidate;
            return ResultCode::Success;
        }
    }
    return ResultCode::Fail;
}

bool UnitProvider::IsUnitRegistered(const std::string& name, ConversionMeasure measure) {
    Threading::LockGuard lock(mutex_);
    for (const auto& candidate : units_) {
        if (candidate->GetConversionMeasure() == measure && candidate->GetName() == name) {
            return true;
        }
    }
    return false;
}

}  // namespace Corvelin::MotionControl::Devices::Converters
