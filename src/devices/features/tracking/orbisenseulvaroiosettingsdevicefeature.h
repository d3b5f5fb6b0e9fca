#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "zorv_qv_native_tracking.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/tracking/iorbisenseulvaroiosettingsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace OrbisenseUlvaroIoSettingsSettingsKeys {
inline constexpr std::uint16_t SignalSource = 0;
inline constexpr std::uint16_t SignalSourceBoost = 1;
inline constexpr std::uint16_t OutputSignal = 2;
inline constexpr std::uint16_t Channel1SignalRange = 3;
inline constexpr std::uint16_t Channel2SignalRange = 4;
}  // namespace OrbisenseUlvaroIoSettingsSettingsKeys

// The bit-packed I/O settings (notification OrbisenseUlvaroIoSettingsChanged,
// 106): a 7-byte record of one byte per setting that travels as an 8-byte
// payload of whole selector bytes and single bits. The five one-bit fields
// are published under "io" (signal source, boost, output signal, both
// channels' signal ranges); the selectors have no setting.
//
// A reply is unpacked (a selector byte other than 1 reads 2, a set bit 1);
// a set packs the record (only the value 1 sets a bit, the selectors go as
// they are) and caches the record as given, not as the controller will
// report it. The product's flags say whether the controller takes
// selector1 1 and selector2 2: without them such a record is refused with 3
// and nothing is sent, whether it comes from Set, a setting or a batch.
class OrbisenseUlvaroIoSettingsDeviceFeature
    : public ParameterFeature<ZORV_PZ_OrbisenseUlvaroIoSettings, IOrbisenseUlvaroIoSettingsDeviceFeature> {
public:
    OrbisenseUlvaroIoSettingsDeviceFeature(FirmwareVersion requiredFirmwareVersion, bool selector1ValueOneSupported,
                                           bool selector2ValueTwoSupported,
                                           std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetOrbisenseUlvaroIoSettings(ZORV_PZ_OrbisenseUlvaroIoSettings* settings,
                                            std::chrono::milliseconds wait) override {
        return GetParams(settings, wait);
    }
    ResultCode SetOrbisenseUlvaroIoSettings(const ZORV_PZ_OrbisenseUlvaroIoSettings& settings) override {
        return SetParams(settings);
    }

    static ParameterFeatureDescriptor Descriptor();

    // The wire form of a record, and the record of a payload.
    static void Pack(const ZORV_PZ_OrbisenseUlvaroIoSettings& settings, std::span<std::byte> payload);
    static ZORV_PZ_OrbisenseUlvaroIoSettings Unpack(std::span<const std::byte> payload);

protected:
    ResultCode CheckBeforeSend(ParamsIndex index, std::span<const std::byte> record) override;
    void EncodePayload(ParamsIndex index, std::span<const std::byte> record,
                       std::vector<std::byte>& payload) const override;
    bool DecodeReply(std::uint16_t messageId, std::span<const std::byte> payload, ParamsIndex& index,
                     std::span<std::byte> record) const override;

private:
    const bool selector1ValueOneSupported_;
    const bool selector2ValueTwoSupported_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
