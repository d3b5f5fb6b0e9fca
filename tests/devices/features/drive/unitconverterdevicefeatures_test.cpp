/*
 * Checks the three unit converter features, which turn device counts into physical values and back
 * through one converter per measure. Converters are installed by the Initialize and Update calls
 * from scale factors or full-scale ranges, with units fetched from a UnitProvider; until then a
 * conversion fails. The tests cover rounding, refused input that must leave the installed
 * converters in force, notification of consumers, and replacement while another thread converts.
 * ToPhysical and ToDevice wrap the two directions and preset their outputs, so that an untouched
 * output can be recognised.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devices/connectedproducts/connectedproduct.h"
#include "devices/converters/unitprovider.h"
#include "devices/di/devicerootmodule.h"
#include "devices/features/drive/motorunitconverterdevicefeature.h"
#include "devices/features/drive/orbisenseunitconverterdevicefeature.h"
#include "devices/features/drive/piezounitconverterdevicefeature.h"
#include "devices/features/stage/connectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using Converters::ConversionMeasure;
using Converters::ConverterUnit;
using Converters::UnitProvider;

constexpr auto Distance = ConversionMeasure::Distance;
constexpr auto Velocity = ConversionMeasure::Velocity;
constexpr auto Acceleration = ConversionMeasure::Acceleration;
constexpr auto Deceleration = ConversionMeasure::Deceleration;
constexpr auto Voltage = ConversionMeasure::Voltage;
constexpr auto Mm = ConverterUnit::Millimetres;

// Records the order in which consumers are told, and converts through the
// feature while it is told (which must not deadlock).
class OrderConsumer : public Converters::IUnitConverterConsumer {
public:
    // The vector and the feature are not owned, so both must outlive the last UpdateUnitConversion
    // call. Without a feature the consumer only records its id.
    OrderConsumer(std::vector<int>& order, int id, IUnitConverterDeviceFeature* feature = nullptr)
        : order_(order), id_(id), feature_(feature) {}
    void UpdateUnitConversion() override {
        order_.push_back(id_);
        if (feature_ != nullptr) {
            double physical = 0;
            ConverterUnit unit{};
            converted = feature_->ConvertToPhysicalUnits(Distance, 4, physical, unit);
        }
    }
    // Starts as Fail, so a later Success shows that the conversion really ran inside the callback.
    ResultCode converted = ResultCode::Fail;

private:
    std::vector<int>& order_;
    const int id_;
    IUnitConverterDeviceFeature* const feature_;
};

struct Physical {
    ResultCode result;
    double value;
    ConverterUnit unit;
};

// The presets -1 and Unspecified are not results the tests expect from a successful conversion, so
// a feature that reports Success without filling its outputs shows up.
Physical ToPhysical(IUnitConverterDeviceFeature& feature, ConversionMeasure measure, std::int64_t device) {
    Physical out{ResultCode::Fail, -1, ConverterUnit::Unspecified};
    out.result = feature.ConvertToPhysicalUnits(measure, device, out.value, out.unit);
    return out;
}

// Checks the result code itself and returns the count. When a failure is expected, callers compare
// with -999 to show that the output was not written.
std::int64_t ToDevice(IUnitConverterDeviceFeature& feature, ConversionMeasure measure, ConverterUnit unit,
                      double physical, ResultCode expected = ResultCode::Success) {
    std::int64_t device = -999;
    EXPECT_EQ(feature.ConvertToDeviceUnits(measure, unit, physical, device), expected);
    return device;
}

class MotorUnitConverterTest : public testing::Test {
protected:
    // units_ must be declared before feature_, which is constructed from it.
    std::shared_ptr<UnitProvider> units_ = std::make_shared<UnitProvider>();
    MotorUnitConverterDeviceFeature feature_{units_};
};

TEST_F(MotorUnitConverterTest, EveryConversionFailsUntilInitialised) {
    for (const ConversionMeasure measure : {Distance, Velocity, Acceleration, Deceleration, Voltage}) {
        // Volts is a marker: it has to be still there after the failed call for a preferred unit.
        ConverterUnit unit = ConverterUnit::Volts;
        EXPECT_EQ(ToPhysical(feature_, measure, 1).result, ResultCode::Fail);
        EXPECT_EQ(ToDevice(feature_, measure, Mm, 1.0, ResultCode::Fail), -999);
        EXPECT_EQ(feature_.GetPreferredPhysicalUnit(measure, unit), ResultCode::Fail);
        EXPECT_EQ(unit, ConverterUnit::Volts);
        std::shared_ptr<Converters::IUnitConverter> converter;
        EXPECT_EQ(feature_.GetUnitConverter(measure, converter), ResultCode::Fail);
        EXPECT_EQ(converter, nullptr);
    }
}

TEST_F(MotorUnitConverterTest, ConvertsEachMeasureByItsFactorRoundingHalvesAwayFromZero) {
    // The factors are counts per unit for distance, velocity and acceleration, so 5 counts are 5 /
    // 2 = 2.5 as a distance and 5 / 4 = 1.25 as a velocity. Deceleration has no factor of its own
    // and uses the 8 given for acceleration.
    ASSERT_EQ(feature_.Initialize(Mm, 2, 4, 8), ResultCode::Success);

    const Physical distance = ToPhysical(feature_, Distance, 5);
    EXPECT_EQ(distance.result, ResultCode::Success);
    EXPECT_DOUBLE_EQ(distance.value, 2.5);
    EXPECT_EQ(distance.unit, Mm);
    EXPECT_DOUBLE_EQ(ToPhysical(feature_, Velocity, 5).value, 1.25);
    EXPECT_DOUBLE_EQ(ToPhysical(feature_, Acceleration, 16).value, 2);
    const Physical deceleration = ToPhysical(feature_, Deceleration, 16);
    EXPECT_DOUBLE_EQ(deceleration.value, 2);
    EXPECT_EQ(deceleration.unit, Mm);

    EXPECT_EQ(ToDevice(feature_, Distance, Mm, 1.25), 3);    // 2.5
    EXPECT_EQ(ToDevice(feature_, Distance, Mm, -1.25), -3);  // -2.5
    EXPECT_EQ(ToDevice(feature_, Distance, Mm, -1.2), -2);   // -2.4
    EXPECT_EQ(ToDevice(feature_, Deceleration, Mm, 0.5), 4);
    // The wrong unit is refused and the output left alone.
    EXPECT_EQ(ToDevice(feature_, Distance, ConverterUnit::Degrees, 1, ResultCode::InvalidArgument), -999);

    ConverterUnit unit{};
    EXPECT_EQ(feature_.GetPreferredPhysicalUnit(Velocity, unit), ResultCode::Success);
    EXPECT_EQ(unit, Mm);
    // Voltage still fails after a successful Initialize, as the motor converter covers motion
    // measures only.
    EXPECT_EQ(ToPhysical(feature_, Voltage, 1).result, ResultCode::Fail);

    std::shared_ptr<Converters::IUnitConverter> acceleration;
    std::shared_ptr<Converters::IUnitConverter> deceleration2;
    ASSERT_EQ(feature_.GetUnitConverter(Acceleration, acceleration), ResultCode::Success);
    ASSERT_EQ(feature_.GetUnitConverter(Deceleration, deceleration2), ResultCode::Success);
    // Pointer equality: both measures are served by one converter object, not by two with equal
    // factors.
    EXPECT_EQ(acceleration, deceleration2);
}

TEST_F(MotorUnitConverterTest, ARefusedInitialisationKeepsTheConvertersInForce) {
    // Degrees and unequal factors make the set in force easy to tell from the cases below, which
    // use other units and mostly factors of 1.
    ASSERT_EQ(feature_.Initialize(ConverterUnit::Degrees, 10, 20, 30), ResultCode::Success);
    struct Case {
        ConverterUnit unit;
        double d, v, a;
        ResultCode expected;
    };
    const Case cases[] = {
        {ConverterUnit::Micrometres, 1, 1, 1, ResultCode::Fail},  // no velocity unit in micrometres
        {ConverterUnit::Unspecified, 1, 1, 1, ResultCode::Fail},
        {Mm, 1, 0, 1, ResultCode::InvalidArgument},
        {Mm, 1, 1, -0.0, ResultCode::InvalidArgument},
        {Mm, 0, 1, 1, ResultCode::InvalidArgument},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(feature_.Initialize(c.unit, c.d, c.v, c.a), c.expected) << static_cast<int>(c.unit);
        // 50 / 10 = 5 degrees and, further down, 60 / 30 = 2. These are repeated after each
        // refusal, so a call that replaced only some converters before failing would be caught.
        // The -0.0 case matters because it compares equal to zero despite its sign bit.
        const Physical distance = ToPhysical(feature_, Distance, 50);
        EXPECT_DOUBLE_EQ(distance.value, 5);
        EXPECT_EQ(distance.unit, ConverterUnit::Degrees);
        EXPECT_DOUBLE_EQ(ToPhysical(feature_, Deceleration, 60).value, 2);
    }
    // NaN passes (the conversions then saturate to 0 counts).
    EXPECT_EQ(feature_.Initialize(Mm, std::nan(""), 1, 1), ResultCode::Success);
    EXPECT_EQ(ToDevice(feature_, Distance, Mm, 3), 0);
}

TEST_F(MotorUnitConverterTest, ConsumersAreToldInRegistrationOrderAndMayConvertMeanwhile) {
    std::vector<int> order;
    // This consumer is given the feature, so it calls back into it while Initialize is still
    // running. If Initialize held a non-recursive lock that conversions need, the test would hang.
    auto first = std::make_shared<OrderConsumer>(order, 1, &feature_);
    feature_.RegisterUpdateUnitConversion(first);
    // A null consumer is accepted and skipped: the order checked later holds 1 and 2 alone.
    feature_.RegisterUpdateUnitConversion(nullptr);
    // The test keeps no pointer to this consumer, so its being told shows that the feature holds a
    // share in it.
    feature_.RegisterUpdateUnitConversion(std::make_shared<OrderConsumer>(order, 2));

    EXPECT_EQ(feature_.Initialize(Mm, 0, 1, 1), ResultCode::InvalidArgument);
    // A refused Initialize tells nobody, since no conversion has changed.
    EXPECT_TRUE(order.empty());
    ASSERT_EQ(feature_.Initialize(Mm, 2, 1, 1), ResultCode::Success);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(first->converted, ResultCode::Success);
}

// A connected product's factors reach the converter through the
// connected-product feature.
TEST_F(MotorUnitConverterTest, ACatalogueProductInstallsItsFactors) {
    ConnectedProductDeviceFeature connected;
    // Ties the two features together: setting a product on connected then initialises feature_,
    // which the test never does directly.
    connected.Initialize(&feature_);
    const auto products = DI::DeviceRootModule::GetConnectedProductFactory().GetDovrickSupportedProducts();
    const ConnectedProducts::ConnectedProduct* q3ka = nullptr;
    for (const auto& product : products) {
        if (product.GetName() == "Q3KA") {
            // Points into products, so that container must stay alive for as long as the pointer
            // is used.
            q3ka = &product;
        }
    }
    ASSERT_NE(q3ka, nullptr);
    ASSERT_EQ(connected.SetConnectedProduct(*q3ka), ResultCode::Success);
    // One millimetre gives the distance factor itself, in counts per millimetre.
    EXPECT_EQ(ToDevice(feature_, Distance, Mm, 1.0), 24600);
}

// Conversions on one thread while another replaces the converters: each
// conversion sees one whole set, never a torn or freed one.
TEST_F(MotorUnitConverterTest, ConversionsDuringReplacementsSeeOneWholeSet) {
    // Installs a first set before the thread starts, since a conversion without converters would
    // fail the check in ToDevice.
    ASSERT_EQ(feature_.Initialize(Mm, 1, 1, 1), ResultCode::Success);
    std::atomic<bool> stop{false};
    std::thread replacer([&] {
        for (int i = 0; i < 2000; ++i) {
            // The same factor goes to all three measures and alternates between 2 and 1, so 3 mm
            // can only become 6 or 3 counts.
            const double factor = (i % 2 == 0) ? 2.0 : 1.0;
            EXPECT_EQ(feature_.Initialize(Mm, factor, factor, factor), ResultCode::Success);
        }
        stop = true;
    });
    int conversions = 0;
    // The second condition guarantees at least one conversion even if the replacer finishes before
    // this loop begins.
    while (!stop || conversions == 0) {
        const std::int64_t device = ToDevice(feature_, Deceleration, Mm, 3);
        if (device != 3 && device != 6) {
            ADD_FAILURE() << device;
            // Leaves the loop instead of the test, because join must still run: destroying a
            // joinable std::thread terminates the program.
            break;
        }
        ++conversions;
    }
    replacer.join();
}

class PiezoUnitConverterTest : public testing::Test {
protected:
    std::shared_ptr<UnitProvider> units_ = std::make_shared<UnitProvider>();
    PiezoUnitConverterDeviceFeature feature_{units_};
};

TEST_F(PiezoUnitConverterTest, PreferredUnitsNeedNoConverter) {
    struct Case {
        ConversionMeasure measure;
        ResultCode result;
        ConverterUnit unit;
    };
    const Case cases[] = {
        {Distance, ResultCode::Success, ConverterUnit::Micrometres},
        {Voltage, ResultCode::Success, ConverterUnit::Volts},
        {ConversionMeasure::Force, ResultCode::Success, ConverterUnit::Newtons},
        {ConversionMeasure::NormalizedStrainGauge, ResultCode::Success, ConverterUnit::Percentage},
        {ConversionMeasure::RescaledVoltage, ResultCode::Success, ConverterUnit::Volts},
        {ConversionMeasure::RescaledDistance, ResultCode::Success, ConverterUnit::Micrometres},
        {Velocity, ResultCode::Fail, ConverterUnit::Radians},
    };
    for (const Case& c : cases) {
        // Radians is a marker that no supported measure reports; the Velocity case expects it back
        // because a failed call leaves the unit alone.
        ConverterUnit unit = ConverterUnit::Radians;
        EXPECT_EQ(feature_.GetPreferredPhysicalUnit(c.measure, unit), c.result);
        EXPECT_EQ(unit, c.unit);
    }
    // Knowing the preferred unit does not mean a conversion is possible: both measures still lack
    // a range.
    EXPECT_EQ(ToPhysical(feature_, Distance, 1).result, ResultCode::Fail);
    EXPECT_EQ(ToPhysical(feature_, Voltage, 1).result, ResultCode::Fail);
}

TEST_F(PiezoUnitConverterTest, RangesScaleFullScaleCounts) {
    ASSERT_EQ(feature_.UpdateMaxTravel(200), ResultCode::Success);  // 20 µm
    // The travel is given in tenths of a micrometre, and 32767 counts stand for the full range.
    // The scale is 32767 / 20 = 1638.35 counts per micrometre, which rounds down to 1638 for 1 µm.
    EXPECT_DOUBLE_EQ(ToPhysical(feature_, Distance, 32767).value, 20.0);
    EXPECT_EQ(ToDevice(feature_, Distance, ConverterUnit::Micrometres, 1), 1638);  // 1638.35
    ASSERT_EQ(feature_.UpdateMaxVoltage(1500), ResultCode::Success);               // 150 V
    EXPECT_DOUBLE_EQ(ToPhysical(feature_, Voltage, 32767).value, 150.0);
    // Half of 150 V is half of 32767, or 16383.5, and the half is rounded away from zero.
    EXPECT_EQ(ToDevice(feature_, Voltage, ConverterUnit::Volts, 75), 16384);  // 16383.5
    EXPECT_EQ(ToDevice(feature_, Voltage, ConverterUnit::Micrometres, 75, ResultCode::InvalidArgument), -999);

    // A travel of 0 removes the distance converter only.
    ASSERT_EQ(feature_.UpdateMaxTravel(0), ResultCode::Success);
    EXPECT_EQ(ToPhysical(feature_, Distance, 1).result, ResultCode::Fail);
    EXPECT_EQ(ToPhysical(feature_, Voltage, 32767).result, ResultCode::Success);

    // Unlike a travel of 0, which succeeds and removes its converter, a voltage of 0 is refused
    // and the 150 V scale stays.
    EXPECT_EQ(feature_.UpdateMaxVoltage(0), ResultCode::InvalidArgument);
    EXPECT_DOUBLE_EQ(ToPhysical(feature_, Voltage, 32767).value, 150.0);
}

TEST_F(PiezoUnitConverterTest, MaximumRangesNeedAVoltage) {
    // The travel of 200 is valid by itself, but the zero voltage rejects the whole call, so no
    // distance converter appears either.
    EXPECT_EQ(feature_.InitializeMaximumRanges(0, 200), ResultCode::InvalidArgument);
    EXPECT_EQ(ToPhysical(feature_, Distance, 1).result, ResultCode::Fail);

    ASSERT_EQ(feature_.UpdateMaxTravel(200), ResultCode::Success);
    // A travel of 0 is allowed here and removes the distance converter installed just before.
    EXPECT_EQ(feature_.InitializeMaximumRanges(1500, 0), ResultCode::Success);
    EXPECT_EQ(ToPhysical(feature_, Distance, 1).result, ResultCode::Fail);
    EXPECT_DOUBLE_EQ(ToPhysical(feature_, Voltage, 32767).value, 150.0);
}

TEST_F(PiezoUnitConverterTest, StrainGaugeScalesOfTheCompactController) {
    ASSERT_EQ(feature_.InitializeMaximumRanges(1000, 200), ResultCode::Success);
    // The arguments are a count and the physical span it stands for: 6550 / 65.5 = 100 counts per
    // newton.
    ASSERT_EQ(feature_.InitializeForce(6550, 65.5), ResultCode::Success);
    ASSERT_EQ(feature_.InitializeRescaledVoltage(32767, 10.0), ResultCode::Success);
    ASSERT_EQ(feature_.InitializeRescaledDistance(65535, 6553.5), ResultCode::Success);
    ASSERT_EQ(feature_.InitializeNormalizedStrainGauge(32767, 100.0), ResultCode::Success);
    EXPECT_EQ(ToDevice(feature_, ConversionMeasure::Force, ConverterUnit::Newtons, 1), 100);
    EXPECT_EQ(ToDevice(feature_, ConversionMeasure::RescaledVoltage, ConverterUnit::Volts, 10), 32767);
    // 65535 / 6553.5 = 10 counts per micrometre. The full value comes through, so results are not
    // limited to the 32767 used by the other full scales.
    EXPECT_EQ(ToDevice(feature_, ConversionMeasure::RescaledDistance, ConverterUnit::Micrometres, 6553.5), 65535);
    EXPECT_EQ(ToDevice(feature_, ConversionMeasure::NormalizedStrainGauge, ConverterUnit::Percentage, 100), 32767);

    // A span of 0 has no scale: refused, the converter kept.
    EXPECT_EQ(feature_.InitializeForce(6550, 0.0), ResultCode::InvalidArgument);
    EXPECT_EQ(ToDevice(feature_, ConversionMeasure::Force, ConverterUnit::Newtons, 1), 100);
}

TEST_F(PiezoUnitConverterTest, MissingUnitsGiveTheirCodes) {
    // A device that knows no units at all.
    class NoUnits : public IUnitProvider {
    public:
        // Registration succeeds and only the lookup fails, so the codes checked below come from
        // missing units.
        ResultCode RegisterUnit(const std::string&, ConversionMeasure, ConverterUnit) override {
            return ResultCode::Success;
        }
        ResultCode GetUnit(ConverterUnit, ConversionMeasure, std::shared_ptr<Converters::Unit>&) override {
            return ResultCode::Fail;
        }
    };
    PiezoUnitConverterDeviceFeature bare(std::make_shared<NoUnits>());
    // The same missing unit gives different codes depending on the call: InternalError for the
    // travel, Fail for voltage and force. Callers cannot treat them as one.
    EXPECT_EQ(bare.UpdateMaxTravel(200), ResultCode::InternalError);
    EXPECT_EQ(bare.UpdateMaxVoltage(1500), ResultCode::Fail);
    EXPECT_EQ(bare.InitializeForce(6550, 65.5), ResultCode::Fail);
    ConverterUnit unit{};
    EXPECT_EQ(bare.GetPreferredPhysicalUnit(Distance, unit), ResultCode::Fail);

    OrbisenseUnitConverterDeviceFeature tracking(std::make_shared<NoUnits>());
    // Here too the code depends on the call: Initialize gives InternalError, a frequency update
    // Fail.
    EXPECT_EQ(tracking.Initialize(720), ResultCode::InternalError);
    EXPECT_EQ(tracking.UpdateFrequency(720), ResultCode::Fail);
}

class OrbisenseUnitConverterTest : public testing::Test {
protected:
    std::shared_ptr<UnitProvider> units_ = std::make_shared<UnitProvider>();
    OrbisenseUnitConverterDeviceFeature feature_{units_};
};

TEST_F(OrbisenseUnitConverterTest, ConvertsPhaseFrequencySizeAndPercentage) {
    constexpr auto Phase = ConversionMeasure::Phase;
    constexpr auto Frequency = ConversionMeasure::Frequency;
    ConverterUnit unit{};
    // Unlike the piezo feature, this one names no preferred unit until it has been initialised.
    EXPECT_EQ(feature_.GetPreferredPhysicalUnit(Frequency, unit), ResultCode::Fail);
    // 720 counts make a full turn, so one degree is 2 counts. Phases wrap into one turn: -180
    // counts are -90 degrees, reported as 270, and 720 counts come back as 0.
    ASSERT_EQ(feature_.Initialize(720), ResultCode::Success);
    EXPECT_EQ(feature_.GetPreferredPhysicalUnit(Frequency, unit), ResultCode::Success);
    EXPECT_EQ(unit, ConverterUnit::Hertz);

    struct ToPhysicalCase {
        ConversionMeasure measure;
        std::int64_t device;
        double physical;
        ConverterUnit unit;
    };
    const ToPhysicalCase toPhysical[] = {
        {Phase, 180, 90, ConverterUnit::Degrees},
        {Phase, -180, 270, ConverterUnit::Degrees},
        {Phase, 720, 0, ConverterUnit::Degrees},
        {Frequency, 700, 10, ConverterUnit::Hertz},
        {Frequency, 0, 0, ConverterUnit::Hertz},
        {ConversionMeasure::TrackingSignal, 65535, 10, ConverterUnit::Orbisense},
        {ConversionMeasure::NormalizedStrainGauge, 255, 25.5, ConverterUnit::Percentage},
    };
    for (const ToPhysicalCase& c : toPhysical) {
        const Physical out = ToPhysical(feature_, c.measure, c.device);
        EXPECT_EQ(out.result, ResultCode::Success);
        EXPECT_DOUBLE_EQ(out.value, c.physical) << c.device;
        EXPECT_EQ(out.unit, c.unit);
    }
    // Wrapping applies in this direction too: 450 degrees becomes 90, or 180 counts, and -90
    // becomes 270, or 540 counts.
    EXPECT_EQ(ToDevice(feature_, Phase, ConverterUnit::Degrees, 450), 180);
    EXPECT_EQ(ToDevice(feature_, Phase, ConverterUnit::Degrees, -90), 540);
    EXPECT_EQ(ToDevice(feature_, Frequency, ConverterUnit::Hertz, 10), 700);
    EXPECT_EQ(ToDevice(feature_, Frequency, ConverterUnit::Hertz, 0), 0);
    EXPECT_EQ(ToDevice(feature_, Frequency, ConverterUnit::Degrees, 10, ResultCode::InvalidArgument), -999);

    // A new frequency value rebuilds the phase converter only.
    ASSERT_EQ(feature_.UpdateFrequency(360), ResultCode::Success);
    // With 360 counts per turn one count is one degree, so the 180 counts that were 90 degrees are
    // now 180.
    EXPECT_DOUBLE_EQ(ToPhysical(feature_, Phase, 180).value, 180);
    EXPECT_DOUBLE_EQ(ToPhysical(feature_, Frequency, 700).value, 10);
}

TEST_F(OrbisenseUnitConverterTest, AFrequencyUpdateBeforeInitialiseInstallsThePhaseAlone) {
    ASSERT_EQ(feature_.UpdateFrequency(360), ResultCode::Success);
    EXPECT_DOUBLE_EQ(ToPhysical(feature_, ConversionMeasure::Phase, 90).value, 90);
    // UpdateFrequency does not stand in for Initialize: only the phase becomes usable, and other
    // measures still need the full call.
    EXPECT_EQ(ToPhysical(feature_, ConversionMeasure::Frequency, 700).result, ResultCode::Fail);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
