#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/di/deviceproducts.h"
#include "simulation/isimulatedqeldevice.h"
#include "support/scriptedcontroller.h"
#include "support/systembed.h"
#include "support/testdevice.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl::Testing {

// The transports a device is opened on.
enum class Wire { PseudoTerminal, Loopback, Simulated };

std::string WireName(Wire wire);

// A simulated controller played by a script: when the system connects it to
// a simulated stream, it attaches a ScriptedController at its address there
// and lets `script` set it up.
class ScriptedSimulation final : public Simulation::ISimulatedQelDevice {
public:
    ScriptedSimulation(std::uint8_t address, std::function<void(ScriptedController&)> script);
    ~ScriptedSimulation() override;

    void SetDataStream(std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) override;
    // The script answers on the stream itself: what the simulation manager
    // would ask of a controller is never asked here.
    ZORV_HardwareInfo GetHardwareInfo() override { return ZORV_HardwareInfo{}; }
    bool GetAddress(std::byte& address) override {
        address = std::byte{address_};
        return true;
    }
    void ReceivePacket(const std::byte* /*packet*/, unsigned /*length*/) override {}
    Simulation::SimulatedDeviceInfo GetDeviceInfo() override { return {}; }
    Simulation::SimulatedLogicalChildren GetLogicalChildren() override { return {}; }
    std::uint32_t GetSerialNumber() override { return 0; }
    // Null until connected.
    ScriptedController* Controller();

private:
    const std::uint8_t address_;
    const std::function<void(ScriptedController&)> script_;
    std::mutex mutex_;
    std::unique_ptr<ScriptedController> controller_;
};

// Controllers behind one wire, and a system manager with the real discovery
// (short waits), transport and logging, whose factory builds TestDevices for
// the device types the serial numbers below name:
//
//   27xxxxxx  a single controller (device type 8) at 0x50
//   103xxxxxx a rack controller (type 0) at 0x11, its bays 104xxxxxx
//             (type 1) at 0x21, 0x22, ...
//
// and the library's anonymous device. Background discovery is off: a device
// is listed by a foreground pass (an open, a count). The controllers answer
// the discovery probe and every connect and close step of their product
// without checking them, and record what they received; AnswerAsController
// is the one place that knows the product's wire traffic.
class OpenBed {
public:
    explicit OpenBed(Wire wire);
    // With the fake discovery (SystemBed's) in place of the real one: a
    // device is listed only by AddController or the test.
    struct FakeDiscovery {};
    OpenBed(Wire wire, FakeDiscovery /*tag*/);
    ~OpenBed();

    OpenBed(const OpenBed&) = delete;
    OpenBed& operator=(const OpenBed&) = delete;

    // False (skip the test) when the wire cannot be had here.
    bool IsAvailable() const;
    std::string UnavailableReason() const;

    SystemManager& Manager() { return system_->Manager(); }
    CallbackRecorder& Events() { return system_->events; }
    // Every line logged so far (see SystemBed::LoggedEvents).
    std::vector<std::string> LoggedEvents() { return system_->LoggedEvents(); }
    // The transport string the wire's controllers are found on.
    const std::string& Transport() const { return transport_; }
    Wire GetWire() const { return wire_; }
    PseudoTerminalLink* Terminal() { return terminal_.get(); }
    LoopbackLink* Loopback() { return loopback_.get(); }

    // A controller with this serial number at `address`; on the simulated
    // wire it is announced as a simulated device and exists once the system
    // connects it (Controller()).
    void AddController(std::uint32_t serial, std::uint8_t address = 0x50, std::uint16_t channels = 1);
    // On the simulated wire: the same controller, not listed; the listing
    // AddController would make is returned for the test to make.
    std::shared_ptr<Discovery::IDiscoveredDevice> AddUnlistedSimulation(std::uint32_t serial,
                                                                        std::uint8_t address = 0x50);
    // The system's fakes (the discovery is the system's only with
    // FakeDiscovery).
    FakeDeviceDiscovery& Discovery() { return *system_->discovery; }
    FakeSimulationProvider& Simulation() { return *system_->simulation; }
    // The controller of that serial number; null on the simulated wire
    // before the device is connected.
    ScriptedController* Controller(std::uint32_t serial);
    // Every request the controller received, as hex text.
    std::vector<std::string> Requests(std::uint32_t serial);
    // Waits until the controller has received `expected` in this order
    // (other requests may come between): a byte-stream wire delivers what
    // the host wrote a little later.
    bool WaitForRequestsInOrder(std::uint32_t serial, const std::vector<std::string>& expected);

    // Products made from now on refuse the attached stage (23).
    void RefuseTheStage() { refuseStage_ = true; }
    // Single controllers made from now on have this many subchannels
    // (channel idents 0x01, 0x02, ...).
    void SetSubchannels(int count) { subchannels_ = count; }
    // The device type of every product made, in order.
    std::vector<ZORV_DeviceType> MadeTypes() const;
    // The product made last, while it lives (for a device no handle can
    // reach, say during a shutdown); else null.
    std::shared_ptr<Devices::IQelDevice> LastMade() const;

    // What the product sends to `address` when opened with the modes 0x100,
    // and at its final close, as hex text.
    static std::vector<std::string> ConnectRequests(std::uint8_t address);
    static std::vector<std::string> FinalCloseRequests(std::uint8_t address);

    // A request of the product's that its controller leaves unanswered,
    // waited for without limit on the calling thread; its result.
    static ResultCode WaitWithoutLimit(Devices::IQelDevice& device);

    // Scripts `controller` as the product of `serial` answers.
    static void AnswerAsController(ScriptedController& controller, std::uint32_t serial, std::uint16_t channels);

private:
    OpenBed(Wire wire, bool fakeDiscovery);
    // Places a scripted simulation; its listing is the caller's to make.
    std::shared_ptr<Discovery::IDiscoveredDevice> AddSimulation(std::uint32_t serial, std::uint8_t address,
                                                                std::uint16_t channels);
    DI::DeviceProducts Products();
    std::shared_ptr<Devices::IQelDevice> MakeProduct(const DI::DeviceRootModule& module);

    const Wire wire_;
    std::unique_ptr<PseudoTerminalLink> terminal_;
    std::unique_ptr<LoopbackLink> loopback_;
    std::string transport_;
    bool refuseStage_ = false;
    int subchannels_ = 0;
    mutable std::mutex madeMutex_;
    std::vector<ZORV_DeviceType> made_;
    std::weak_ptr<Devices::IQelDevice> lastMade_;
    struct Placed {
        std::uint32_t serial;
        std::unique_ptr<ScriptedController> controller;
        std::shared_ptr<ScriptedSimulation> simulation;
    };
    std::vector<Placed> controllers_;
    // Last: goes first, while the links and controllers still exist.
    std::unique_ptr<SystemBed> system_;
};

}  // namespace Corvelin::MotionControl::Testing
