/*
 * Keeps the modes of up to three auxiliary I/O ports and one word of software states, which share
 * a single message. The getters send a request and read the caches that ProcessQelMessage fills
 * from the replies. Sets go through SetAuxIoConfigurationParams, which sends ports, mode and
 * states together and caches them once the send succeeds. Setting changes reach UpdateParams, are
 * gathered in an update object, and SendCommands merges them with the cached values. Since each
 * set carries the states, a mode change that brings none needs them cached first, so a load has to
 * come before it.
 */
#include "devices/features/io/auxioconfigurationparamsdevicefeature.h"

#include <array>
#include <span>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"
#include "utilities/lowaddressblock.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

// The payload's three words therefore lie at bytes 6, 8 and 10 of a reply.
constexpr std::size_t AuxIoHeaderLength = 6;
// Three words in the same order in replies and sets: port, mode, states.
constexpr std::size_t PayloadLength = 6;
// Comes right after the port keys 0 to 2, so UpdateParams can refuse anything above it and use
// anything below it as an index into PortsByKey.
constexpr std::uint16_t SoftwareStatesKey = 3;
// The port each encoder-output setting stands for, by key.
constexpr std::array<ZORV_AuxIoPortNumber, 3> PortsByKey{ZORV_AuxIoPortNumber_Port1, ZORV_AuxIoPortNumber_Port2,
                                                         ZORV_AuxIoPortNumber_Port3};

// Clamps at both ends: a count of 2 gives the first two ports, 5 gives all three, and 0 or a
// negative count gives none.
std::vector<ZORV_AuxIoPortNumber> ListPorts(std::int32_t count) {
    std::vector<ZORV_AuxIoPortNumber> ports;
    // The index is compared as a signed number, so a negative count ends the loop at once instead
    // of turning into a huge unsigned limit.
    for (std::size_t i = 0; i < PortsByKey.size() && static_cast<std::int64_t>(i) < count; ++i) {
        ports.push_back(PortsByKey[i]);
    }
    return ports;
}

// Low byte first whatever the host's byte order: the bytes 0x34, 0x12 give 0x1234. The caller must
// have checked that two bytes are there.
std::uint16_t ReadWord(const std::byte* bytes) {
    return static_cast<std::uint16_t>(static_cast<unsigned>(bytes[0]) | (static_cast<unsigned>(bytes[1]) << 8U));
}

// The inverse of ReadWord: 0x1234 is written as 0x34, 0x12.
void WriteWord(std::byte* bytes, std::uint16_t word) {
    bytes[0] = static_cast<std::byte>(word & 0xFFU);
    bytes[1] = static_cast<std::byte>(word >> 8U);
}

}  // namespace

// The base class is constructed before the members, so it receives `command` before command_ moves
// from it. Each cache is given the size of one record: a mode for portModes_, a word for
// softwareStates_.
AuxIoConfigurationParamsDeviceFeature::AuxIoConfigurationParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::int32_t portCount,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(std::move(requiredFirmwareVersion), {QelProcessorKey(Ids::HCMSG_MOD_GET_AUXIOCONFIG, 0)},
                    command),
      command_(std::move(command)),
      ports_(ListPorts(portCount)),
      portModes_(sizeof(ZORV_AuxIoPortMode)),
      softwareStates_(sizeof(std::uint16_t)) {
    settingsManager_.Initialize(*this, *this, this);
    // Keys 0 to 2 must match the positions in PortsByKey, because UpdateParams and
    // StoreAuxIoPortMode translate between key and port by that index.
    const std::array<SettingDefinition, 4> settings{
        SettingDefinition::Boolean(0, "motor1EncoderOutput", "Motor 1 Encoder Output"),
        SettingDefinition::Boolean(1, "motor2EncoderOutput", "Motor 2 Encoder Output"),
        SettingDefinition::Boolean(2, "motor3EncoderOutput", "Motor 3 Encoder Output"),
        SettingDefinition::Integer(SoftwareStatesKey, "softwareStates", "Software States")};
    settingsManager_.CreateSettings(Settings::CommonNames::SubGroup_AuxIo,
                                    Settings::CommonDisplayNames::SubGroup_AuxIo, settings);
}

AuxIoConfigurationParamsDeviceFeature::~AuxIoConfigurationParamsDeviceFeature() = default;

// ---- Requests and replies ----

ResultCode AuxIoConfigurationParamsDeviceFeature::Request(ZORV_AuxIoPortNumber port, bool hasDestination,
                                                          std::chrono::milliseconds wait) {
    // Checked before the cache shortcut, so even a read of cached values fails while the command
    // is not initialized.
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // A zero wait with a destination means "read the cache only" and sends nothing. Without a
    // destination the request is sent even for a zero wait, since asking for a reply is then the
    // whole purpose of the call.
    if (hasDestination && wait == std::chrono::milliseconds{0}) {
        return ResultCode::Success;
    }
    return command_->SendHeaderMessageAndWaitForResponse(Ids::HCMSG_MOD_REQ_AUXIOCONFIG,
                                                         static_cast<std::byte>(port & 0xFFU), wait, *this);
}

// The port is used as the cache key as it stands and is not split into flags as a set splits them:
// ports 1 and 2 combined (3) do not find the entries stored for 1 and 2. A null `mode` only
// requests.
ResultCode AuxIoConfigurationParamsDeviceFeature::GetAuxIoPortMode(ZORV_AuxIoPortNumber port, ZORV_AuxIoPortMode* mode,
                                                                   std::chrono::milliseconds wait) {
    const ResultCode requested = Request(port, mode != nullptr, wait);
    if (requested != ResultCode::Success || mode == nullptr) {
        return requested;
    }
    // A port never reported is an argument the device cannot answer.
    const ResultCode copied = portModes_.CopyTo(port, reinterpret_cast<std::byte*>(mode));
    return copied == ResultCode::DataNotLoaded ? ResultCode::InvalidArgument : copied;
}

// The states belong to no port, so the request names none and the cache has the single key 0.
// DataNotLoaded is passed on here, where the mode getter turns it into InvalidArgument.
ResultCode AuxIoConfigurationParamsDeviceFeature::GetAuxIoSoftwareStates(std::uint16_t* states,
                                                                         std::chrono::milliseconds wait) {
    const ResultCode requested = Request(ZORV_AuxIoPortNumber_None, states != nullptr, wait);
    if (requested != ResultCode::Success || states == nullptr) {
        return requested;
    }
    return softwareStates_.CopyTo(0, reinterpret_cast<std::byte*>(states));
}

// The null destination makes Request send for each port even with a zero wait. With no listed
// ports nothing is requested and the result is Success, so the states are not loaded either.
ResultCode AuxIoConfigurationParamsDeviceFeature::LoadParams(std::chrono::milliseconds wait) {
    // The states come with every reply.
    for (const ZORV_AuxIoPortNumber port : ports_) {
        if (const ResultCode loaded = GetAuxIoPortMode(port, nullptr, wait); loaded != ResultCode::Success) {
            return loaded;
        }
    }
    return ResultCode::Success;
}

bool AuxIoConfigurationParamsDeviceFeature::ProcessQelMessage(std::uint16_t, const std::vector<std::byte>& packet) {
    // The exact size is what allows the three words to be read below without further checks.
    if (packet.size() != AuxIoHeaderLength + PayloadLength) {
        LogUnexpectedSize(Ids::HCMSG_MOD_GET_AUXIOCONFIG, packet.size(), AuxIoHeaderLength + PayloadLength);
        return false;
    }
    const std::byte* payload = packet.data() + AuxIoHeaderLength;
    // One reply, one step for a settings export (ReadSettingStoresWhole).
    return portModes_.Locked([this, payload] {
        // Both stores run before either result is looked at, so a mode that could not be kept does
        // not cost the states. A payload of 02 00 01 00 05 00 stores mode 1 for port 2 and states
        // 5.
        const ResultCode mode = StoreAuxIoPortMode(ReadWord(payload), ReadWord(payload + 2));
        const ResultCode states = StoreAuxIoSoftwareStates(ReadWord(payload + 4));
        // A reply the caches could not keep ends no wait.
        return mode == ResultCode::Success && states == ResultCode::Success;
    });
}

// ---- Sets and stores ----

ResultCode AuxIoConfigurationParamsDeviceFeature::SetAuxIoPortMode(ZORV_AuxIoPortNumber ports,
                                                                   const ZORV_AuxIoPortMode& mode) {
    // An empty port set is refused because such a message changes only the states, which is the
    // job of SetAuxIoSoftwareStates.
    if (ports == ZORV_AuxIoPortNumber_None || mode == 0) {
        return ResultCode::InvalidArgument;
    }
    // The states sent again are the ones cached when the set is sent.
    const SendLock::Held held(sendLock_);
    std::uint16_t states = 0;
    // The zero wait keeps this to the cache, so no reply is awaited while the send lock is held.
    // If no states were ever stored, the set ends here rather than sending a 0 that would
    // overwrite the unit's states.
    if (const ResultCode cached = GetAuxIoSoftwareStates(&states, std::chrono::milliseconds{0});
        cached != ResultCode::Success) {
        return cached;
    }
    // Takes sendLock_ a second time on this thread, so the lock has to stay re-entrant.
    return SetAuxIoConfigurationParams(ports, mode, states);
}

// With no port flag set, the mode is cached for no port. Nothing is read from the caches first, so
// the lock taken inside the call is enough.
ResultCode AuxIoConfigurationParamsDeviceFeature::SetAuxIoSoftwareStates(const std::uint16_t& states) {
    return SetAuxIoConfigurationParams(ZORV_AuxIoPortNumber_None, ZORV_AuxIoPortMode_SoftwareControlled, states);
}

// Sends one set message and then caches what was sent, without waiting for a reply. Ports 5 (1 and
// 4) with states 3 go out as 05 00, the mode, 03 00, and the entries of ports 1 and 4 take the
// mode.
ResultCode AuxIoConfigurationParamsDeviceFeature::SetAuxIoConfigurationParams(ZORV_AuxIoPortNumber ports,
                                                                              ZORV_AuxIoPortMode mode,
                                                                              std::uint16_t states) {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    std::array<std::byte, PayloadLength> payload{};
    WriteWord(payload.data(), ports);
    WriteWord(payload.data() + 2, mode);
    WriteWord(payload.data() + 4, states);
    // Held over the send and the stores, so that two concurrent sets are cached in the order they
    // were sent. Otherwise the caches could end with the values of the earlier one.
    const SendLock::Held held(sendLock_);
    const ResultCode sent = command_->SendExtendedMessage(Ids::HCMSG_MOD_SET_AUXIOCONFIG, payload.data(),
                                                          static_cast<std::uint16_t>(payload.size()), false);
    // A failed send leaves the caches as they were.
    if (sent != ResultCode::Success) {
        return sent;
    }
    return portModes_.Locked([this, ports, mode, states] {
        // Other flags travel to the controller but have no cache entry.
        for (const ZORV_AuxIoPortNumber port : PortsByKey) {
            if ((ports & port) != 0) {
                if (const ResultCode stored = StoreAuxIoPortMode(port, mode); stored != ResultCode::Success) {
                    return stored;
                }
            }
        }
        return StoreAuxIoSoftwareStates(states);
    });
}

// The callback handed to Store announces the mode and then updates the Boolean setting that
// belongs to the port.
ResultCode AuxIoConfigurationParamsDeviceFeature::StoreAuxIoPortMode(ZORV_AuxIoPortNumber port,
                                                                     ZORV_AuxIoPortMode mode) {
    return portModes_.Store(port, reinterpret_cast<const std::byte*>(&mode),
                            [this, port, mode](std::span<const std::byte>, std::span<const std::byte>, bool) {
                                // The notification hands over an address and a size. The block is
                                // local to this callback, so the address must not be kept beyond
                                // it.
                                const Utilities::LowAddressBlock block(&port, sizeof(port));
                                Notify(ZORV_NotificationId_AuxIoPortModeChanged, block.GetAddress32(), sizeof(port));
                                // Finds the setting key from the port. A reply may name a port
                                // outside PortsByKey; it is cached and announced but updates no
                                // setting.
                                for (std::uint16_t key = 0; key < PortsByKey.size(); ++key) {
                                    if (PortsByKey[key] == port) {
                                        // Any mode other than encoder output shows as false, so
                                        // false alone does not prove software control.
                                        settingsManager_.UpdateBooleanSetting(
                                            key, mode == ZORV_AuxIoPortMode_EncoderOutput);
                                    }
                                }
                            });
}

// Uses the same key 0 as the getter. The notification carries no data, so a receiver has to fetch
// the states itself.
ResultCode AuxIoConfigurationParamsDeviceFeature::StoreAuxIoSoftwareStates(std::uint16_t states) {
    return softwareStates_.Store(0, reinterpret_cast<const std::byte*>(&states),
                                 [this, states](std::span<const std::byte>, std::span<const std::byte>, bool) {
                                     Notify(ZORV_NotificationId_AuxIoSoftwareStatesChanged, 0, 0);
                                     settingsManager_.UpdateIntegerSetting(SoftwareStatesKey, states);
                                 });
}

// ---- Settings and batches ----

ResultCode AuxIoConfigurationParamsDeviceFeature::UpdateParams(std::uint16_t key, const ZORV_Value& value,
                                                               std::optional<std::int32_t> batch) {
    // Refused before a batch gathers an empty update it would then send.
    if (key > SoftwareStatesKey) {
        return ResultCode::InvalidArgument;
    }
    bool created = false;
    const std::shared_ptr<AuxIoConfigurationParamsBatchedUpdate> update =
        paramsManager_.GetOrCreateParams(batch, created);
    if (!update) {
        return ResultCode::Fail;
    }
    if (key == SoftwareStatesKey) {
        // Keeps the low 16 bits of the value: 65535 stays as it is, 65536 becomes 0 and -1 becomes
        // 65535.
        update->SetSoftwareStates(static_cast<std::uint16_t>(static_cast<std::uint64_t>(value.integerValue)));
    } else {
        // The key is 0 to 2 here, given the check at the top, and so a valid index.
        update->SetPortMode(PortsByKey[key], value.booleanValue != 0 ? ZORV_AuxIoPortMode_EncoderOutput
                                                                     : ZORV_AuxIoPortMode_SoftwareControlled);
    }
    // With a batch the change stays in the update until CompleteBatchUpdate sends it.
    return batch ? ResultCode::Success : SendCommands(*update);
}

// Each message names all ports that are to be in its mode, not just the changed ones. Say port 1
// is on encoder output, ports 2 and 4 on software control, and the update moves port 2 to encoder
// output: `encoder` becomes 3, `software` becomes 4, and one message goes out for ports 3 with
// encoder output.
ResultCode AuxIoConfigurationParamsDeviceFeature::SendCommands(const AuxIoConfigurationParamsBatchedUpdate& update) {
    // From the cached modes and states read here to the ones stored.
    const SendLock::Held held(sendLock_);
    std::uint16_t states = 0;
    const bool hasStates = update.GetSoftwareStates(states);
    // Every message carries the states, so an update without them repeats the cached ones. If
    // there are none, nothing is sent.
    if (!hasStates) {
        if (const ResultCode cached = GetAuxIoSoftwareStates(&states, std::chrono::milliseconds{0});
            cached != ResultCode::Success) {
            return cached;
        }
    }
    // The ports in each mode now, then as the update wants them.
    ZORV_AuxIoPortNumber encoder = ZORV_AuxIoPortNumber_None;
    ZORV_AuxIoPortNumber software = ZORV_AuxIoPortNumber_None;
    for (const ZORV_AuxIoPortNumber port : ports_) {
        ZORV_AuxIoPortMode mode = 0;
        // Each listed port needs a cached mode, even one the update leaves alone. A port never
        // reported ends the call before anything is sent.
        if (const ResultCode cached = GetAuxIoPortMode(port, &mode, std::chrono::milliseconds{0});
            cached != ResultCode::Success) {
            return cached;
        }
        // A port in some other mode joins neither set, so no message names it unless the update
        // moves it.
        if (mode == ZORV_AuxIoPortMode_EncoderOutput) {
            encoder = static_cast<ZORV_AuxIoPortNumber>(encoder | port);
        } else if (mode == ZORV_AuxIoPortMode_SoftwareControlled) {
            software = static_cast<ZORV_AuxIoPortNumber>(software | port);
        }
    }
    bool encoderChanged = false;
    bool softwareChanged = false;
    // Walks the listed ports only, so a change to a port beyond the port count takes no part in
    // the messages.
    for (const ZORV_AuxIoPortNumber port : ports_) {
        ZORV_AuxIoPortMode mode = 0;
        if (!update.GetPortMode(port, mode)) {
            continue;
        }
        if (mode == ZORV_AuxIoPortMode_EncoderOutput) {
            // Has to look at the flag before the next line sets it, or no change would ever be
            // seen.
            encoderChanged = encoderChanged || (encoder & port) == 0;
            encoder = static_cast<ZORV_AuxIoPortNumber>(encoder | port);
            // Leaving the other set keeps a port from being named in both messages.
            software = static_cast<ZORV_AuxIoPortNumber>(software & ~port);
        } else if (mode == ZORV_AuxIoPortMode_SoftwareControlled) {
            // Only the mode a port enters is marked as changed, because the ports left behind keep
            // theirs. When ports 1 and 2 swap modes, both flags are set and two messages go out.
            softwareChanged = softwareChanged || (software & port) == 0;
            software = static_cast<ZORV_AuxIoPortNumber>(software | port);
            encoder = static_cast<ZORV_AuxIoPortNumber>(encoder & ~port);
        }
    }
    // The ports are already as wanted. New states still need a message, and one without ports
    // leaves every cached mode alone.
    if (!encoderChanged && !softwareChanged) {
        return hasStates ? SetAuxIoConfigurationParams(ZORV_AuxIoPortNumber_None, ZORV_AuxIoPortMode_EncoderOutput,
                                                       states)
                         : ResultCode::Success;
    }
    // If this message fails, the software one is not sent. If only the second fails, the encoder
    // modes are already cached, so a repeated call finds them unchanged and sends just the
    // software message.
    if (encoderChanged) {
        if (const ResultCode sent = SetAuxIoConfigurationParams(encoder, ZORV_AuxIoPortMode_EncoderOutput, states);
            sent != ResultCode::Success) {
            return sent;
        }
    }
    return softwareChanged ? SetAuxIoConfigurationParams(software, ZORV_AuxIoPortMode_SoftwareControlled, states)
                           : ResultCode::Success;
}

// A batch that holds no change for this feature counts as completed.
ResultCode AuxIoConfigurationParamsDeviceFeature::CompleteBatchUpdate(std::int32_t batch) {
    const std::shared_ptr<AuxIoConfigurationParamsBatchedUpdate> update = paramsManager_.GetExistingParams(batch);
    if (!update) {
        return ResultCode::Success;
    }
    const ResultCode sent = SendCommands(*update);
    // The update is dropped only after it was sent, so a failed batch can be completed again or
    // abandoned.
    if (sent == ResultCode::Success) {
        paramsManager_.Abandon(batch);
    }
    return sent;
}

void AuxIoConfigurationParamsDeviceFeature::AbandonBatchUpdate(std::int32_t batch) { paramsManager_.Abandon(batch); }

ResultCode AuxIoConfigurationParamsDeviceFeature::GetSetting(const std::string& name, ZORV_Setting& setting,
                                                             std::chrono::milliseconds wait) {
    return settingsManager_.GetSetting(name, setting, wait);
}

void AuxIoConfigurationParamsDeviceFeature::GetSettingStores(std::vector<std::shared_ptr<ISettingStore>>& stores) const {
    settingsManager_.GetSettingStores(stores);
}

// `read` must not wait for a reply: ProcessQelMessage needs the same lock to store one.
void AuxIoConfigurationParamsDeviceFeature::ReadSettingStoresWhole(const std::function<void()>& read) const {
    // Every reply and every set stores its modes and states under this lock.
    portModes_.Locked(read);
}

ResultCode AuxIoConfigurationParamsDeviceFeature::SetSetting(const std::string& name, const ZORV_Value& value,
                                                             std::optional<std::int32_t> batch) {
    return settingsManager_.SetSetting(name, value, batch);
}

}  // namespace Corvelin::MotionControl::Devices::Features
