/*
 * Builds a running system manager over one of three wires and plays the controllers at its far
 * end. The constructor makes the link, then the system, and starts it with the link's transport
 * string. Tests add controllers, open devices through the manager, and compare the requests each
 * controller recorded with the expected hex text. Products come from MakeProduct, which the
 * manager reaches through the product table made by Products; it runs against this bed's state, so
 * the system must be destroyed before the rest of the bed.
 */
#include "support/openbed.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "discovery/deviceinfo.h"
#include "discovery/discovereddevice.h"
#include "support/discoverybed.h"
#include "support/hardwareinforeply.h"

namespace Corvelin::MotionControl::Testing {

namespace {

constexpr ZORV_DeviceType SingleControllerType = 8;
constexpr ZORV_DeviceType RackType = 0;
constexpr ZORV_DeviceType BayType = 1;

// The connections text is pasted into the JSON without escaping, so it must contain no quotes or
// backslashes.
std::string SettingsFor(const std::string& connections) {
    return R"({"logging.interval": 0, "logging.consoleOutput.level": "None", "deviceDiscovery.interval": 0,
               "deviceDiscovery.connections": ")" +
           connections + "\"}";
}

}  // namespace

std::string WireName(Wire wire) {
    switch (wire) {
        case Wire::PseudoTerminal:
            return "PseudoTerminal";
        case Wire::Loopback:
            return "Loopback";
        case Wire::Simulated:
            return "Simulated";
    }
    return "?";
}

ScriptedSimulation::ScriptedSimulation(std::uint8_t address, std::function<void(ScriptedController&)> script)
    : address_(address), script_(std::move(script)) {}

ScriptedSimulation::~ScriptedSimulation() = default;

void ScriptedSimulation::SetDataStream(std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    auto controller = std::make_unique<ScriptedController>(std::move(stream), address_);
    // The script runs before the controller is published under the lock, so Controller() returns
    // either null or a fully scripted controller. A later stream replaces the controller, and
    // pointers to the earlier one then dangle.
    script_(*controller);
    std::lock_guard lock(mutex_);
    controller_ = std::move(controller);
}

ScriptedController* ScriptedSimulation::Controller() {
    std::lock_guard lock(mutex_);
    return controller_.get();
}

OpenBed::OpenBed(Wire wire) : OpenBed(wire, false) {}

OpenBed::OpenBed(Wire wire, FakeDiscovery /*tag*/) : OpenBed(wire, true) {}

OpenBed::OpenBed(Wire wire, bool fakeDiscovery) : wire_(wire) {
    switch (wire) {
        case Wire::PseudoTerminal:
            terminal_ = std::make_unique<PseudoTerminalLink>();
            transport_ = terminal_->GetPortPath();
            break;
        case Wire::Loopback:
            loopback_ = std::make_unique<LoopbackLink>();
            transport_ = loopback_->Endpoint();
            break;
        case Wire::Simulated:
            // A simulated wire has no link object and leaves transport_ empty; its controllers are
            // created when the system hands a stream to their simulation.
            break;
    }
    // Products() captures this, which works during construction because system_ is the last
    // member: the mutex and lists MakeProduct uses already exist.
    system_ = fakeDiscovery
                  ? std::make_unique<SystemBed>(SystemBed::Services{}, Products())
                  : std::make_unique<SystemBed>(SystemBed::Services{}, DiscoveryBed::ShortTimings(), Products());
    // Without a terminal the manager is built but never started, so a test must check IsAvailable
    // before using it.
    if (IsAvailable()) {
        EXPECT_EQ(Manager().Startup(SettingsFor(transport_)), ResultCode::Success);
    }
}

OpenBed::~OpenBed() { system_.reset(); }

bool OpenBed::IsAvailable() const { return !terminal_ || terminal_->IsAvailable(); }

std::string OpenBed::UnavailableReason() const { return terminal_ ? terminal_->GetErrorText() : std::string(); }

void OpenBed::AnswerAsController(ScriptedController& controller, std::uint32_t serial, std::uint16_t channels) {
    HardwareInfoFields fields;
    fields.serialNumber = serial;
    fields.channels = channels;
    const std::string address = ToHex(Bytes{std::byte{controller.GetAddress()}});
    // The probe's and the product's hardware-information requests.
    controller.Allow("05 00 ?? 00 " + address + " 01").Reply(HardwareInfoReply(controller.GetAddress(), fields));
    // Every other header-only message to this address: the disconnect, and
    // the connect, close and status steps of the product.
    controller.Allow("?? ?? ?? ?? " + address + " 01");
}

std::shared_ptr<Discovery::IDiscoveredDevice> OpenBed::AddUnlistedSimulation(std::uint32_t serial,
                                                                               std::uint8_t address) {
    return AddSimulation(serial, address, 1);
}

std::shared_ptr<Discovery::IDiscoveredDevice> OpenBed::AddSimulation(std::uint32_t serial, std::uint8_t address,
                                                                     std::uint16_t channels) {
    Placed placed{serial, nullptr, nullptr};
    placed.simulation =
        std::make_shared<ScriptedSimulation>(address, [serial, channels](ScriptedController& controller) {
            AnswerAsController(controller, serial, channels);
        });
    const std::string deviceString = std::to_string(serial);
    system_->simulation->Add(deviceString, placed.simulation);
    // The bed keeps its own share of the simulation, so Controller() can still look it up by
    // serial number.
    controllers_.push_back(std::move(placed));
    ZORV_HardwareInfo hardware;
    // Clears the whole structure, so every field but the serial number reads as zero; the channel
    // count reaches the host only through the scripted hardware reply.
    std::memset(&hardware, 0, sizeof(hardware));
    hardware.serialNumber = serial;
    auto info = std::make_shared<Discovery::DeviceInfo>(ZORV_DeviceFamily{0}, SingleControllerType,
                                                        "Simulated Controller", "SIM001", deviceString, std::nullopt,
                                                        "type=simulated," + deviceString);
    return std::make_shared<Discovery::DiscoveredDevice>(nullptr, std::byte{address}, info, true, hardware, 0);
}

void OpenBed::AddController(std::uint32_t serial, std::uint8_t address, std::uint16_t channels) {
    if (wire_ == Wire::Simulated) {
        // Only the simulated wire lists the device here. On the other wires the controller is just
        // placed on the link, and listing it is left to discovery or the test.
        Manager().AddDiscoveredDevice(AddSimulation(serial, address, channels));
        return;
    }
    Placed placed{serial, nullptr, nullptr};
    {
        // Exactly one of the two links exists at this point, since the simulated wire has returned
        // above. The cast gives both branches the common base type.
        ScriptedLink& link = terminal_ ? static_cast<ScriptedLink&>(*terminal_) : *loopback_;
        placed.controller = std::make_unique<ScriptedController>(link, address);
        AnswerAsController(*placed.controller, serial, channels);
    }
    controllers_.push_back(std::move(placed));
}

std::vector<std::string> OpenBed::ConnectRequests(std::uint8_t address) {
    // For address 0x50 this is "50 01", the tail shared by all four requests. The second request
    // also carries the address as its third byte: "18 00 50 00 50 01".
    const std::string to = ToHex(Bytes{std::byte{address}}) + " 01";
    // Hardware information, no flash programming, end-of-move messages on,
    // status updates on.
    return {"05 00 01 00 " + to, "18 00 " + ToHex(Bytes{std::byte{address}}) + " 00 " + to, "6C 04 01 00 " + to,
            "11 00 01 00 " + to};
}

ResultCode OpenBed::WaitWithoutLimit(Devices::IQelDevice& device) {
    // Only products built by MakeProduct have the probe used below, so another device fails the
    // test and returns InternalError instead of blocking.
    auto* product = dynamic_cast<TestDevice*>(&device);
    if (product == nullptr) {
        ADD_FAILURE() << "not a test product";
        return ResultCode::InternalError;
    }
    return product->Probe().RequestStatus(std::chrono::milliseconds(-1));
}

std::vector<std::string> OpenBed::FinalCloseRequests(std::uint8_t address) {
    const std::string to = ToHex(Bytes{std::byte{address}}) + " 01";
    return {"12 00 01 00 " + to, "02 00 00 00 " + to};
}

ScriptedController* OpenBed::Controller(std::uint32_t serial) {
    for (auto& placed : controllers_) {
        if (placed.serial == serial) {
            // An entry holds either a controller, on a link, or a simulation, never both. A
            // simulation that is not connected yet gives null.
            return placed.controller ? placed.controller.get() : placed.simulation->Controller();
        }
    }
    return nullptr;
}

std::vector<std::string> OpenBed::Requests(std::uint32_t serial) {
    std::vector<std::string> requests;
    if (auto* controller = Controller(serial)) {
        for (const auto& request : controller->Requests()) {
            requests.push_back(ToHex(request));
        }
    }
    return requests;
}

bool OpenBed::WaitForRequestsInOrder(std::uint32_t serial, const std::vector<std::string>& expected) {
    // Looks for each expected request after the position of the previous match. Expected A, B is
    // found in A, X, B but not in B, A.
    const auto inOrder = [&](const std::vector<std::string>& requests) {
        auto at = requests.begin();
        for (const auto& request : expected) {
            at = std::find(at, requests.end(), request);
            if (at == requests.end()) {
                return false;
            }
            // Steps past the match so one received request cannot satisfy two expected ones;
            // expecting A twice needs two A's.
            ++at;
        }
        return true;
    };
    // One deadline covers the whole sequence, however many requests arrive in between.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (true) {
        auto* controller = Controller(serial);
        // An unknown serial, or a simulation not connected yet, fails at once instead of using up
        // the deadline.
        if (controller == nullptr) {
            return false;
        }
        const auto requests = Requests(serial);
        if (inOrder(requests)) {
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Waits for one request more than the snapshot held, so 4 seen means waiting for a fifth,
        // and for no longer than the time left.
        if (left <= std::chrono::milliseconds::zero() || !controller->WaitForRequests(requests.size() + 1, left)) {
            // Looks once more, because the last expected request may have arrived after the
            // snapshot was taken.
            return inOrder(Requests(serial));
        }
    }
}

std::vector<ZORV_DeviceType> OpenBed::MadeTypes() const {
    std::lock_guard lock(madeMutex_);
    return made_;
}

std::shared_ptr<Devices::IQelDevice> OpenBed::LastMade() const {
    std::lock_guard lock(madeMutex_);
    // The bed holds the product weakly so that it does not prolong its life; the caller shares
    // ownership for as long as it keeps the result.
    return lastMade_.lock();
}

DI::DeviceProducts OpenBed::Products() {
    // Starts from the library's own table and replaces three entries, so the other device types
    // keep their usual products.
    DI::DeviceProducts products = DI::GetDeviceProducts();
    const auto make = [this](const DI::DeviceRootModule& module) { return MakeProduct(module); };
    for (const ZORV_DeviceType type : {SingleControllerType, RackType, BayType}) {
        products.byDeviceType[type] = make;
    }
    return products;
}

std::shared_ptr<Devices::IQelDevice> OpenBed::MakeProduct(const DI::DeviceRootModule& module) {
    const ZORV_DeviceType type = module.GetDeviceInfo()->deviceType;
    TestDeviceOptions options;
    options.deviceInfo = module.GetDeviceInfo();
    options.unitProvider = DI::DeviceRootModule::GetUnitProvider();
    options.modes = module.GetOperatingModes();
    options.hardwareInfo = module.GetHardwareInfo();
    options.logger = module.GetLogger();
    // Each product gets a fresh journal, shared with its subchannels, so their activity lands in
    // one record.
    options.journal = std::make_shared<ActivityJournal>();
    if (type == SingleControllerType) {
        for (int index = 0; index < subchannels_; ++index) {
            auto subchannel = std::make_shared<TestSubchannel>(options.journal, "axis" + std::to_string(index + 1),
                                                               options.unitProvider);
            // The ident is a single bit: index 0 gives 0x01, index 1 gives 0x02 and index 3 gives
            // 0x08. One byte has room for eight subchannels.
            subchannel->SetRemoteChannel(std::byte{static_cast<unsigned char>(1u << index)});
            options.subchannels.push_back(std::move(subchannel));
        }
    }
    auto device = std::make_shared<TestDevice>(options);
    if (refuseStage_) {
        device->Identification().ForceResult(ResultCode::ConnectedProductNotSupported);
    }
    // Locked only for the bookkeeping, which MadeTypes and LastMade may read from another thread
    // while a product is being made.
    std::lock_guard lock(madeMutex_);
    made_.push_back(type);
    lastMade_ = device;
    return device;
}

}  // namespace Corvelin::MotionControl::Testing
