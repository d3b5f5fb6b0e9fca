/*
 * Drives the choice of a stage product by name, from the name lookup to the bytes that reach a
 * scripted controller. A successful choice runs in a fixed order: the stage id goes out through
 * the actuator feature, the product is set through the connected product feature and its
 * converter, then the settings text is applied. The fixture holds one of each collaborator, and
 * each test calls Initialize on the preset feature with its own product list and with or without
 * the actuator.
 */
#include "devices/features/stage/presetconnectedproductdevicefeature.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devices/di/devicerootmodule.h"
#include "devices/features/stage/connectedproductdevicefeature.h"
#include "devices/features/stage/setactuatortypedevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/connectedproductinfo.h"
#include "support/recordingmotorunitconverter.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using ConnectedProducts::ConnectedProduct;
using namespace std::chrono_literals;

// Records each settings text it is asked to apply.
class RecordingSettings : public ISetSettings {
public:
    // Stores the text before returning the scripted result, so a refused call still counts as an
    // attempt.
    ResultCode SetSettings(const std::string& text) override {
        texts.push_back(text);
        return result;
    }
    std::vector<std::string> texts;
    ResultCode result = ResultCode::Success;
};

// Passes no stage id, unlike STAGED below with its 73, so such a product can be set even when the
// actuator pointer is null.
ConnectedProduct Product(const char* name, std::string settings = {}) {
    return ConnectedProduct(Testing::MakeConnectedProductInfo(name, 100, 200, 300), std::move(settings));
}

class PresetConnectedProductTest : public testing::Test {
protected:
    // The actuator joined the module during member initialisation, so it is already there when the
    // bed is initialised.
    PresetConnectedProductTest() {
        connected_.Initialize(&converter_);
        bed_.Initialize();
    }

    std::string ConnectedName() {
        std::string name = "none";
        IgnoreResult(connected_.GetConnectedProductName(name), "none stays when nothing is set");
        return name;
    }

    // Declaration order matters: the actuator is added to this bed's module, so the bed has to be
    // constructed first.
    Testing::ScriptedModuleBed bed_;
    std::shared_ptr<SetActuatorTypeDeviceFeature> actuator_ = bed_.module.Add(
        std::make_shared<SetActuatorTypeDeviceFeature>(FirmwareVersion(),
                                                       std::make_shared<Protocol::Qel::StandardQelCommand>()));
    Testing::RecordingMotorUnitConverter converter_;
    ConnectedProductDeviceFeature connected_;
    RecordingSettings settings_;
    PresetConnectedProductDeviceFeature preset_{&settings_};
};

TEST_F(PresetConnectedProductTest, NothingAnswersBeforeInitialise) {
    std::string names = "untouched";
    // Starts as true and is not checked afterwards; the return code is what counts here.
    bool found = true;
    EXPECT_EQ(preset_.GetSupportedProducts(names), ResultCode::NotInitialized);
    EXPECT_EQ(names, "untouched");
    EXPECT_EQ(preset_.FindSupportedProduct("A", found), ResultCode::NotInitialized);
    EXPECT_EQ(preset_.SetConnectedProduct("A"), ResultCode::NotInitialized);
}

TEST_F(PresetConnectedProductTest, SupportedNamesJoinWithCommas) {
    struct Case {
        std::vector<ConnectedProduct> products;
        std::string names;
    };
    const Case cases[] = {
        {{Product("A"), Product("B 2mm"), Product("C")}, "A,B 2mm,C"},
        {{Product("A")}, "A"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // Initialize replaces the earlier list rather than adding to it: after the three-product
        // case the next one yields just "A". An empty list still succeeds and overwrites "old"
        // with an empty text.
        preset_.Initialize(c.products, &connected_, nullptr);
        std::string names = "old";
        EXPECT_EQ(preset_.GetSupportedProducts(names), ResultCode::Success);
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(PresetConnectedProductTest, NamesMatchExactly) {
    preset_.Initialize({Product("VELMOA"), Product("VELMOB")}, &connected_, nullptr);
    ASSERT_EQ(preset_.SetConnectedProduct("VELMOB"), ResultCode::Success);
    bool found = true;
    // Wrong case, a trailing space, a mere prefix and an empty name all miss. The refused calls
    // leave the earlier choice, VELMOB, in place.
    for (const char* name : {"velmoa", "VELMOA ", "VELMO", ""}) {
        EXPECT_EQ(preset_.FindSupportedProduct(name, found), ResultCode::Success);
        EXPECT_FALSE(found) << name;
        EXPECT_EQ(preset_.SetConnectedProduct(name), ResultCode::ConnectedProductNotSupported) << name;
    }
    EXPECT_EQ(preset_.FindSupportedProduct("VELMOA", found), ResultCode::Success);
    EXPECT_TRUE(found);
    EXPECT_EQ(ConnectedName(), "VELMOB");
    EXPECT_TRUE(settings_.texts.empty());
}

TEST_F(PresetConnectedProductTest, ACatalogueStageSendsItsIdThenSetsTheProductThenItsSettings) {
    const auto products = DI::DeviceRootModule::GetConnectedProductFactory().GetQuorrXv4SupportedProducts();
    std::string defaults;
    for (const ConnectedProduct& product : products) {
        if (product.GetName() == "VELMOA 8mm") {
            ASSERT_TRUE(product.GetSettings(defaults));
        }
    }
    // Also catches a catalogue without this name, since the loop would then leave the text empty.
    ASSERT_FALSE(defaults.empty());
    preset_.Initialize(products, &connected_, actuator_.get());

    // The message id 0x04FE and the stage id 0x49, which is 73, each travel low byte first.
    bed_.controller.Expect("FE 04 49 00 50 01");
    ASSERT_EQ(preset_.SetConnectedProduct("VELMOA 8mm"), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
    EXPECT_EQ(ConnectedName(), "VELMOA 8mm");
    EXPECT_EQ(converter_.Calls().size(), 1u);
    EXPECT_EQ(settings_.texts, std::vector<std::string>{defaults});

    // Choosing it again sends the id and applies the settings again.
    bed_.controller.Expect("FE 04 49 00 50 01");
    ASSERT_EQ(preset_.SetConnectedProduct("VELMOA 8mm"), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
    EXPECT_EQ(settings_.texts.size(), 2u);
    // Still one conversion after two choices: setting the product that is already set does not
    // reach the converter again.
    EXPECT_EQ(converter_.Calls().size(), 1u);
}

TEST_F(PresetConnectedProductTest, EachStepStopsAtItsFailureWithoutUndoingEarlierOnes) {
    // The last argument is the stage id; 73 is 0x49, the value in the message allowed below.
    const ConnectedProduct staged(Testing::MakeConnectedProductInfo("STAGED", 100, 200, 300), std::string("{}"), 73);
    const ConnectedProduct plain = Product("PLAIN", "{}");

    // A stage id without a way to send it.
    preset_.Initialize({staged, plain}, &connected_, nullptr);
    EXPECT_EQ(preset_.SetConnectedProduct("STAGED"), ResultCode::InternalError);
    // The missing actuator is noticed before the product is set, so the name stays at its starting
    // value.
    EXPECT_EQ(ConnectedName(), "none");

    // The converter refuses the product: the id was sent, no settings.
    preset_.Initialize({staged, plain}, &connected_, actuator_.get());
    converter_.SetResult(ResultCode::InvalidArgument);
    bed_.controller.Allow("FE 04 49 00 50 01");
    EXPECT_EQ(preset_.SetConnectedProduct("STAGED"), ResultCode::InvalidArgument);
    // One request shows that the id had already left when the converter refused, and it is not
    // taken back.
    EXPECT_EQ(bed_.controller.Requests().size(), 1u);
    EXPECT_TRUE(settings_.texts.empty());
    converter_.SetResult(ResultCode::Success);

    // Refused settings: the product stays set.
    settings_.result = ResultCode::InvalidArgument;
    // PLAIN has no stage id, so no second message is needed before its settings are tried.
    EXPECT_EQ(preset_.SetConnectedProduct("PLAIN"), ResultCode::InvalidArgument);
    EXPECT_EQ(ConnectedName(), "PLAIN");
    EXPECT_EQ(settings_.texts.size(), 1u);

    // Without a settings feature a product with defaults is set, nothing applied.
    PresetConnectedProductDeviceFeature bare(nullptr);
    bare.Initialize({staged, plain}, &connected_, actuator_.get());
    ASSERT_EQ(bare.SetConnectedProduct("STAGED"), ResultCode::Success);
    EXPECT_EQ(ConnectedName(), "STAGED");
    // The count is still the one left by PLAIN's refused attempt, so STAGED added nothing.
    EXPECT_EQ(settings_.texts.size(), 1u);
}

TEST_F(PresetConnectedProductTest, TheActuatorTypeTravelsLowByteFirst) {
    // 0x1234 becomes 34 12, which a small id such as 73 could not tell apart from a single byte
    // followed by padding.
    bed_.controller.Expect("FE 04 34 12 50 01");
    EXPECT_EQ(actuator_->SetActuatorType(0x1234), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();

    // Never added to a module, so it has no connection to send on and reports that instead.
    SetActuatorTypeDeviceFeature unbound(FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>());
    EXPECT_EQ(unbound.SetActuatorType(1), ResultCode::NotInitialized);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
