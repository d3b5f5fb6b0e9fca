/*
 * Joins the shared module implementation to a device or axis interface, so that one object answers
 * through both. A call through the interface lands on an override here, which passes it with its
 * arguments and result unchanged to the QelModule base. The overrides are needed because a
 * function inherited from one base does not implement a virtual function of the same name in an
 * unrelated base. No state is added: locks, callbacks and the binding stay in QelModule.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"
#include "devices/qelmodule.h"

namespace Corvelin::MotionControl::Devices {

// QelModule seen through the interface `Interface` (IQelDevice or
// IQelSubchannel, both IQelModule): answers every IQelModule operation
// with the module's own, so the device and axis bases need not repeat them.
// Threads, blocking and failure codes are those of QelModule.
// GetRemoteChannel stays with the class that knows the channel.
template <typename Interface>
class QelModuleOf : public QelModule, public Interface {
public:
    using QelModule::QelModule;
    // The Interface base is destroyed before QelModule, the first base, so QelModule's destructor
    // runs with the interface part already gone.
    ~QelModuleOf() override = default;

    // Naming QelModule in the call turns off virtual dispatch; an unqualified call would come back
    // to this override and recurse without end. The same holds for the forwarders below.
    ResultCode AutoSetCalibration() override { return QelModule::AutoSetCalibration(); }
    ResultCode AutoSetConnectedProduct() override { return QelModule::AutoSetConnectedProduct(); }
    void RegisterQelMessageProcessors() override { QelModule::RegisterQelMessageProcessors(); }
    // Not virtual in QelModule, so a call made on a QelModule pointer goes straight there and
    // misses overrides made from here down.
    ResultCode GetDeviceDetail(const std::string& name, ZORV_DeviceDetail& detail) override {
        return QelModule::GetDeviceDetail(name, detail);
    }
    std::shared_ptr<Transport::DataStreams::IDataStream> GetDataStream() override {
        return QelModule::GetDataStream();
    }
    IDetails* GetIDetails() override { return QelModule::GetIDetails(); }
    IPacketHandlerRegistration* GetIPacketHandlerRegistration() override {
        return QelModule::GetIPacketHandlerRegistration();
    }
    IPacketsTransceivedHandlerRegistration* GetIPacketsTransceivedHandlerRegistration() override {
        return QelModule::GetIPacketsTransceivedHandlerRegistration();
    }
    IWritePacket* GetIWritePacket() override { return QelModule::GetIWritePacket(); }
    bool GetRemoteAddress(std::byte& address) override { return QelModule::GetRemoteAddress(address); }
    // Hands out the module's own ISendGateSlot base, not a copy: the pointer is not owned by the
    // caller and ends with this object.
    Protocol::Qel::ISendGateSlot* GetSendGateSlot() override { return this; }
    std::optional<std::string> GetUniqueId() override { return QelModule::GetUniqueId(); }
    void SetUniqueId(std::string uniqueId) override { QelModule::SetUniqueId(std::move(uniqueId)); }
    bool ProcessMessage(const std::vector<std::byte>& packet) override { return QelModule::ProcessMessage(packet); }
    ResultCode RegisterPacketHandler(ZORV_PacketCallback callback, std::uint32_t userData) override {
        return QelModule::RegisterPacketHandler(callback, userData);
    }
    ResultCode UnregisterPacketHandler(ZORV_PacketCallback callback) override {
        return QelModule::UnregisterPacketHandler(callback);
    }
    ResultCode RegisterPacketsTransceivedHandler(ZORV_PacketsTransceivedCallback callback,
                                                 std::uint32_t userData) override {
        return QelModule::RegisterPacketsTransceivedHandler(callback, userData);
    }
    ResultCode UnregisterPacketsTransceivedHandler(ZORV_PacketsTransceivedCallback callback) override {
        return QelModule::UnregisterPacketsTransceivedHandler(callback);
    }
    void EndCallbackRegistrations() override { QelModule::EndCallbackRegistrations(); }
    void AcceptCallbackRegistrations() override { QelModule::AcceptCallbackRegistrations(); }
    std::uint64_t GetCallbackRegistrationEnds() override { return QelModule::GetCallbackRegistrationEnds(); }
    // `ends` is a count read earlier with GetCallbackRegistrationEnds: if 2 was read and the
    // registrations were ended once since, the count is now 3.
    ResultCode RegisterUnlessEndedSince(std::uint64_t ends, const std::function<ResultCode()>& registration) override {
        return QelModule::RegisterUnlessEndedSince(ends, registration);
    }
    void EndWaits() override { QelModule::EndWaits(); }
    void ResumeWaits() override { QelModule::ResumeWaits(); }
    void SyncBytesWrittenAndWaitForCallbacksUnderWay() override {
        QelModule::SyncBytesWrittenAndWaitForCallbacksUnderWay();
    }
    ResultCode WritePacket(const std::byte* packet, unsigned length) override {
        return QelModule::WritePacket(packet, length);
    }
    void ReceivePacket(const std::byte* packet, unsigned length) override { QelModule::ReceivePacket(packet, length); }
};

}  // namespace Corvelin::MotionControl::Devices
