/*
 * Turns a JSON description into a simulated controller, or into a null pointer with a refusal
 * text. The description is parsed, its part number picks a row of the table, and that row's
 * reading rule decides what else must be present: a stage name, an array of channels, or neither.
 * The values read gather in one DescribedSimulation, which the row's creator receives together
 * with the factory's context. The checks here run before the creator is called, so a description
 * they refuse builds nothing, and the first failed check supplies the text.
 */
#include "simulation/devices/simulationfactory.h"

#include <utility>

#include "productidentity/dadazaconstants.h"
#include "productidentity/mirreaconstants.h"
#include "productidentity/nesbiaconstants.h"
#include "protocol/qelmessageutilities.h"
#include "productidentity/feltraconstants.h"
#include "productidentity/gantrbconstants.h"
#include "simulation/devices/simulatedambrel.h"
#include "simulation/devices/simulateddadaza.h"
#include "simulation/devices/simulatedfeltra.h"
#include "simulation/devices/simulatedgantrb.h"
#include "simulation/devices/simulatedmirrea.h"
// Compact inertial motor controllers.
#include "simulation/devices/simulatedottrea.h"
#include "simulation/devices/simulatedottreb.h"
// Compact piezo controller with strain-gauge reader.
#include "simulation/devices/simulatedprewea.h"
// Compact optical tracking controller.
#include "simulation/devices/simulatednesbia.h"
#include "simulation/devices/simulatedwybx.h"
#include "simulation/devices/simulatedwybxconstants.h"
// Benchtop brushless rack.
#include "simulation/devices/simulatedwendrx.h"
// Benchtop piezo controllers.
#include "simulation/devices/simulatedyarria.h"
#include "simulation/devices/simulatedyarrix.h"
// Compact inertial stage controller.
#include "simulation/devices/simulatedzubra.h"
#include "simulation/devices/simulatedzubrb.h"
#include "simulation/jsontags.h"
#include "simulation/simulationdescription.h"
#include "utilities/escapedandquoted.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

using Rule = SimulationReadingRule;
namespace Product = MotionControl::Devices::Products;

using Utilities::EscapedAndQuoted;

std::string Missing(std::string_view key) { return "missing " + EscapedAndQuoted(key); }

// The key counts from 1, so "entry 2" in a refusal is the second element of the array.
std::string InEntry(std::uint16_t key) {
    return " in " + EscapedAndQuoted(JsonTags::ChannelsTag) + " entry " + std::to_string(key);
}

}  // namespace

// Row order has no effect, because the constructor files the rows by part number. Several part
// numbers may share a creator, which still receives the part number in its DescribedSimulation.
std::vector<SimulationFactoryRow> SimulationFactory::ProductRows() {
    return {
        {"WENDRA", Rule::LogicalChannels(1, true), &SimulatedWendrX::Create},
        {"WENDRB", Rule::LogicalChannels(2, true), &SimulatedWendrX::Create},
        {"WENDRC", Rule::LogicalChannels(3, true), &SimulatedWendrX::Create},
        {"YARRIA", Rule::SerialNumberOnly(), &SimulatedYarriA::Create},
        {"YARRIB", Rule::LogicalChannels(2, false), &SimulatedYarriX::CreateYarriB},
        {"YARRIC", Rule::LogicalChannels(3, false), &SimulatedYarriX::CreateYarriC},
        {std::string(Product::FeltrAConstants::PartNumber), Rule::Stage(), &SimulatedFeltrA::Create},
        {std::string(Product::DadazAConstants::PartNumber), Rule::Stage(), &SimulatedDadazA::Create},
        {std::string(Product::NesbiAConstants::PartNumber), Rule::SerialNumberOnly(), &SimulatedNesbiA::Create},
        {"OTTREA", Rule::SerialNumberOnly(), &SimulatedOttreA::Create},
        {"OTTREB", Rule::SerialNumberOnly(), &SimulatedOttreB::Create},
        {"PREWEA", Rule::SerialNumberOnly(), &SimulatedPreweA::Create},
        {std::string(Product::MirreAConstants::PartNumber), Rule::SerialNumberOnly(), &SimulatedMirreA::Create},
        {std::string(Product::GantrBConstants::PartNumber), Rule::Stage(), &SimulatedGantrB::Create},
        {"AMBREA", Rule::SerialNumberOnly(), &SimulatedAmbrel::Create},
        {"AMBREC", Rule::SerialNumberOnly(), &SimulatedAmbrel::Create},
        {"AMBRELB", Rule::SerialNumberOnly(), &SimulatedAmbrel::Create},
        {"AMBRELD", Rule::SerialNumberOnly(), &SimulatedAmbrel::Create},
        {"AMBRELE", Rule::SerialNumberOnly(), &SimulatedAmbrel::Create},
        {"AMBRELF", Rule::SerialNumberOnly(), &SimulatedAmbrel::Create},
        {"ZUBRA", Rule::Stage(), &SimulatedZubrA::Create},
        {"ZUBRB", Rule::ChannelStages(3), &SimulatedZubrB::Create},
        {"WYBX", Rule::UniversalChannels(SimulatedWybXConstants::WybXVariants), &SimulatedWybX::Create},
    };
}

SimulationFactory::SimulationFactory(SimulatedControllerContext context, std::vector<SimulationFactoryRow> rows)
    : context_(std::move(context)) {
    for (auto& row : rows) {
        // The name is copied, not moved out of the row, because it is needed twice: as the map key
        // and as the partNumber the stored row keeps.
        std::string partNumber = row.partNumber;
        rows_.insert_or_assign(std::move(partNumber), std::move(row));
    }
}

// A null result means refused, with the reason in refusal. Parsing comes before the family check,
// so a malformed description given with a wrong family reports the parse failure.
std::shared_ptr<ISimulatedQelDevice> SimulationFactory::CreateSimulation(ZORV_DeviceFamily family,
                                                                         const std::string& description,
                                                                         std::string& refusal) {
    Utilities::JsonValue root;
    if (!SimulationDescription::Parse(description, root, refusal)) {
        return nullptr;
    }
    if (family != 0) {
        refusal = "device family " + std::to_string(family) + " cannot be simulated";
        return nullptr;
    }
    return CreateQelDeviceSimulation(root, refusal);
}

// The part number and serial number are required of every product, whatever its rule. When both
// are missing, the part number is the one reported.
std::shared_ptr<ISimulatedQelDevice> SimulationFactory::CreateQelDeviceSimulation(const Utilities::JsonValue& root,
                                                                                  std::string& refusal) {
    const auto* partNumber = SimulationDescription::Find(root, JsonTags::PartNumberTag);
    const auto* serialNumber = SimulationDescription::Find(root, JsonTags::SerialNumberTag);
    if (partNumber == nullptr || serialNumber == nullptr) {
        refusal = Missing(partNumber == nullptr ? JsonTags::PartNumberTag : JsonTags::SerialNumberTag);
        return nullptr;
    }
    DescribedSimulation described;
    described.partNumber = SimulationDescription::ReadText(*partNumber);
    described.serialNumber = SimulationDescription::ReadUnsigned(*serialNumber);
    // The lookup is an exact, case-sensitive match on the text. It comes before the stage and
    // channels are read, because the row says which of them to expect.
    const auto row = rows_.find(described.partNumber);
    if (row == rows_.end()) {
        refusal = "unknown " + EscapedAndQuoted(JsonTags::PartNumberTag) + " " + EscapedAndQuoted(described.partNumber);
        return nullptr;
    }
    const SimulationReadingRule& rule = row->second.rule;
    // Only the presence of the stage name is checked here. A name the creator does not know comes
    // back later as the creation's refusal.
    if (rule.stage) {
        const auto* stage = SimulationDescription::Find(root, JsonTags::ActuatorTypeTag);
        if (stage == nullptr) {
            refusal = Missing(JsonTags::ActuatorTypeTag);
            return nullptr;
        }
        described.actuatorType = SimulationDescription::ReadText(*stage);
    }
    // A channelCount of 0 means the product has no channel array to read; one present in the
    // description is ignored.
    if (rule.channelCount != 0 && !ReadChannels(root, rule, described, refusal)) {
        return nullptr;
    }
    // An empty std::function throws when called, so a row without a creator must be turned away
    // here. Its description has by then passed the same checks as any other.
    if (!row->second.creator) {
        refusal = EscapedAndQuoted(JsonTags::PartNumberTag) + " " + EscapedAndQuoted(described.partNumber) +
                  " cannot be simulated yet";
        return nullptr;
    }
    // The creator may still refuse by returning no device. Its text replaces refusal only in that
    // case, and the null device is then returned as it is.
    SimulationCreation creation = row->second.creator(described, context_);
    if (!creation.device) {
        refusal = std::move(creation.refusal);
    }
    // The explicit move is needed because a member of a local object is not moved automatically on
    // return; without it the shared pointer would be copied.
    return std::move(creation.device);
}

// Appends one channel per array entry, in array order, and stops at the first bad entry. Channels
// already appended then stay in described, which the caller discards.
bool SimulationFactory::ReadChannels(const Utilities::JsonValue& root, const SimulationReadingRule& rule,
                                     DescribedSimulation& described, std::string& refusal) {
    const auto* channels = SimulationDescription::Find(root, JsonTags::ChannelsTag);
    // The entry count is taken as 16-bit, as the product's variant counts.
    if (channels == nullptr || !channels->IsArray() ||
        static_cast<std::uint16_t>(channels->Elements().size()) != rule.channelCount) {
        refusal = EscapedAndQuoted(JsonTags::ChannelsTag) + " must be an array of " +
                  std::to_string(rule.channelCount) + " entries";
        return false;
    }
    std::uint16_t key = 0;
    for (const auto& entry : channels->Elements()) {
        DescribedSimulation::Channel channel;
        // Incremented before use, so three entries get the keys 1, 2 and 3.
        channel.key = ++key;
        if (!ReadChannel(entry, rule, channel, refusal)) {
            return false;
        }
        described.channels.push_back(std::move(channel));
    }
    return true;
}

// The keys the rule requires are checked before any pointer is dereferenced. With several missing,
// the refusal names the first in this order: stage, bay number, serial number.
bool SimulationFactory::ReadChannel(const Utilities::JsonValue& entry, const SimulationReadingRule& rule,
                                    DescribedSimulation::Channel& channel, std::string& refusal) {
    const auto* stage = SimulationDescription::Find(entry, JsonTags::ActuatorTypeTag);
    const auto* bay = SimulationDescription::Find(entry, JsonTags::BayNumberTag);
    const auto* serial = SimulationDescription::Find(entry, JsonTags::SerialNumberTag);
    if (rule.channelStage && stage == nullptr) {
        refusal = Missing(JsonTags::ActuatorTypeTag) + InEntry(channel.key);
        return false;
    }
    if (rule.channelAddress && (bay == nullptr || serial == nullptr)) {
        refusal = Missing(bay == nullptr ? JsonTags::BayNumberTag : JsonTags::SerialNumberTag) + InEntry(channel.key);
        return false;
    }
    if (rule.channelStage) {
        channel.actuatorType = SimulationDescription::ReadText(*stage);
    }
    // Without a channel address in the rule, the entry's bay and serial number are ignored even
    // when present, and the channel's kind is left as constructed.
    if (!rule.channelAddress) {
        return true;
    }
    channel.serialNumber = SimulationDescription::ReadUnsigned(*serial);
    // bayNumber keeps the whole value read while the address uses part of it: bay 258 (0x102) is
    // stored as 258 but gets the address of bay 2.
    channel.bayNumber = SimulationDescription::ReadUnsigned(*bay);
    // Only the low 8 bits of the bay number reach the address.
    channel.bayAddress =
        Utilities::QelMessageUtilities::CalculateBayAddress(static_cast<int>(channel.bayNumber & 0xFFu));
    // The kind comes from the serial number alone: 12600001 gives Brushless, 12700001 gives
    // Stepper, and 12800001 is refused. Both prefixes have three digits, so no serial number can
    // match both and the order of the tests does not matter.
    if (rule.channelKindByPrefix) {
        if (IsSerialNumberPrefixMatched(channel.serialNumber, WybXBrushlessPrefix)) {
            channel.kind = DescribedSimulation::ChannelKind::Brushless;
        } else if (IsSerialNumberPrefixMatched(channel.serialNumber, WybXStepperPrefix)) {
            channel.kind = DescribedSimulation::ChannelKind::Stepper;
        } else {
            refusal = EscapedAndQuoted(JsonTags::SerialNumberTag) + " " + std::to_string(channel.serialNumber) +
                      InEntry(channel.key) + " begins with neither " + std::to_string(WybXBrushlessPrefix) + " nor " +
                      std::to_string(WybXStepperPrefix);
            return false;
        }
    }
    return true;
}

bool SimulationFactory::IsSerialNumberPrefixMatched(std::uint32_t serialNumber, std::uint16_t prefix) {
    const std::string serial = std::to_string(serialNumber);
    const std::string start = std::to_string(prefix);
    // The strict size test rejects a serial number equal to the prefix and also keeps compare
    // within the text. For 12745 and 127, 3 < 5 holds and the first three characters agree, so it
    // matches; 12 fails on size.
    return start.size() < serial.size() && serial.compare(0, start.size(), start) == 0;
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
