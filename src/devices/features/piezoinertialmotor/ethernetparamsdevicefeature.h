#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "devices/features/piezoinertialmotor/iethernetparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The controller's IPv4 set-up (sub-message 0x3F), with four read-only
// settings: network.ipv4AddressAssignmentMode (0 From DHCP, 1 From
// Parameters) and the texts network.ipv4Address, .ipv4SubnetMask and
// .ipv4GatewayAddress in dotted form ("192.168.1.10" for C0 A8 01 0A). The
// settings refuse writes (13); UpdateParams, which nothing but the feature's
// own callers reach, parses a dotted text into the address it names.
class EthernetParamsDeviceFeature
    : public SubmessageParameterFeature<ZORV_PZIM_EthernetParams, IEthernetParamsDeviceFeature> {
public:
    EthernetParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~EthernetParamsDeviceFeature() override = default;

    ResultCode GetEthernetParams(ZORV_PZIM_EthernetParams* params,
                                 std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetEthernetParams(const ZORV_PZIM_EthernetParams& params) override {
        return SetParams(params);
    }

    // A dotted text of four numbers 0 to 255, each of at most three digits
    // (a leading 0 reads octal: "010" is 8), into a number whose least
    // significant byte is the first number. Pieces are trimmed and empty ones
    // dropped, so "1.2.3.4." parses. 12, with `address` untouched, for any
    // other text. Any thread.
    static ResultCode ParseIpv4Address(const std::string& text, std::uint32_t* address);
    // True when `text` is not empty and holds only "0" to "9".
    static bool IsDigitsOnly(const std::string& text);

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
