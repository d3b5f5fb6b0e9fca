#pragma once

#include <chrono>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "devices/features/framework/parameterfeaturecore.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// A parameter feature over the record T: the typed face of
// ParameterFeatureCore, which does all the work over bytes (see there for
// the behaviour, the forms and the hooks).
//
// A feature is a thin class over this template: it passes its descriptor
// and forwards its published Get and Set (Interface, e.g.
// IHomeParamsDeviceFeature) to GetParams and SetParams, with an index where
// the descriptor is indexed. Command is the command interface the record
// travels with (IStandardQelCommand or ISubmessageQelCommand).
template <typename T, typename Interface, typename Command = Protocol::Qel::IStandardQelCommand>
class ParameterFeature : public ParameterFeatureCore, public Interface {
    static_assert(std::is_trivially_copyable_v<T>, "records are copied byte for byte");

public:
    using Record = T;
    static constexpr std::uint16_t RecordLength = sizeof(T);

    ~ParameterFeature() override = default;

    ResultCode GetParams(T* out, std::chrono::milliseconds wait) { return GetParams(0, out, wait); }
    ResultCode GetParams(ParamsIndex index, T* out, std::chrono::milliseconds wait) {
        return GetRecord(index, reinterpret_cast<std::byte*>(out), wait);
    }
    ResultCode SetParams(const T& record) { return SetParams(0, record); }
    ResultCode SetParams(ParamsIndex index, const T& record) {
        return SetRecord(index, reinterpret_cast<const std::byte*>(&record));
    }
    // See SetRecordVerified.
    ResultCode SetParamsVerified(const T& record, std::chrono::milliseconds settle, std::chrono::milliseconds wait) {
        return SetRecordVerified(0, reinterpret_cast<const std::byte*>(&record), settle, wait);
    }
    ResultCode StoreParams(const T& record) { return StoreParams(0, record); }
    ResultCode StoreParams(ParamsIndex index, const T& record) {
        return StoreRecord(index, reinterpret_cast<const std::byte*>(&record));
    }

protected:
    ParameterFeature(FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Command> command,
                     ParameterFeatureDescriptor descriptor)
        : ParameterFeatureCore(std::move(requiredFirmwareVersion), MakeParameterWire(command), command, RecordLength,
                               std::move(descriptor)),
          command_(std::move(command)) {}

    // The record in a hook's bytes, and back.
    static T FromBytes(std::span<const std::byte> bytes) {
        T record;
        std::memcpy(&record, bytes.data(), sizeof(T));
        return record;
    }
    static void ToBytes(const T& record, std::span<std::byte> bytes) { std::memcpy(bytes.data(), &record, sizeof(T)); }

    Command& GetCommand() const { return *command_; }

private:
    const std::shared_ptr<Command> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
