/*
 * Turns the data members of a feature set into virtual accessor functions, chosen at compile time
 * by accessor interface. Each row yields a Layer template that adds one override on top of its
 * base, so a group with two accessors is one Layer wrapped around another. A call through an
 * accessor interface lands in the matching layer, which asks the base for the feature set and
 * returns a pointer into it. The layers add no data of their own: the features belong to the
 * feature set, and the pointers are valid just as long as it is.
 */
#pragma once

#include "devices/features/drive/igetinitializemotorunitconverterdevicefeature.h"
#include "devices/features/drive/igetrestorefactorydefaultsdevicefeature.h"
#include "devices/features/drive/igetunitconverterdevicefeature.h"
#include "devices/features/drive/igetunitconverterproviderdevicefeature.h"
#include "devices/features/framework/igetchannelenablestatedevicefeature.h"
#include "devices/features/framework/igetdisconnectdevicefeature.h"
#include "devices/features/framework/igethardwareinfodevicefeature.h"
#include "devices/features/framework/igetidentifydevicefeature.h"
#include "devices/features/framework/igetloadparamsdevicefeature.h"
#include "devices/features/framework/igetpersistparamsdevicefeature.h"
#include "devices/features/framework/igetrichresponsedevicefeature.h"
#include "devices/features/framework/igetsettingsdevicefeature.h"
#include "devices/features/framework/igetstatusitemsdevicefeature.h"
#include "devices/features/framework/igetstatusmodedevicefeature.h"
#include "devices/features/framework/igetstatusrequestdevicefeature.h"
#include "devices/features/framework/igetuniversalstatusbitsdevicefeature.h"
#include "devices/features/framework/igetuniversalstatusdevicefeature.h"
#include "devices/features/io/igetdigitaloutputsdevicefeature.h"
#include "devices/features/io/igettesseliotriggerparamsdevicefeature.h"
#include "devices/features/io/igettesselmmiparamsdevicefeature.h"
#include "devices/features/io/igettesselpositiontriggerparamsdevicefeature.h"
#include "devices/features/motion/igetdcpidparamsdevicefeature.h"
#include "devices/features/motion/igetendofmovemessagesdevicefeature.h"
#include "devices/features/motion/igetgeneralmoveparamsdevicefeature.h"
#include "devices/features/motion/igethomeparamsdevicefeature.h"
#include "devices/features/motion/igetjogparamsdevicefeature.h"
#include "devices/features/motion/igetlimitswitchparamsgetterdevicefeature.h"
#include "devices/features/motion/igetlimitswitchparamssetterdevicefeature.h"
#include "devices/features/motion/igetmoveabsolutedevicefeature.h"
#include "devices/features/motion/igetmoveabsoluteparamsdevicefeature.h"
#include "devices/features/motion/igetmoveabsolutetoprogrammedpositiondevicefeature.h"
#include "devices/features/motion/igetmovehomedevicefeature.h"
#include "devices/features/motion/igetmovejogdevicefeature.h"
#include "devices/features/motion/igetmoverelativedevicefeature.h"
#include "devices/features/motion/igetmoverelativeparamsdevicefeature.h"
#include "devices/features/motion/igetmovestopdevicefeature.h"
#include "devices/features/motion/igetmovevelocitydevicefeature.h"
#include "devices/features/motion/igetpositioncounterdevicefeature.h"
#include "devices/features/motion/igetvelocityparamsdevicefeature.h"
#include "devices/features/stage/igetautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/igetconnectedproductdevicefeature.h"
#include "devices/features/stage/igetpresetconnectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices {

// How a feature group answers each feature accessor (`IGet<X>DeviceFeature`):
// with the address of its feature set's member named after X in lower camel
// case (`homeParams` for HomeParams). The three unit-converter accessors all
// answer with `unitConverter`. One row per accessor, shared by every product,
// so no product writes an accessor body of its own.
//
// FeatureAccessorOf<Accessor>::Layer<Base> derives from Base (which must
// derive from Accessor and offer GetFeatures()) and overrides the accessor's
// one operation. PublishingFeatureGroup stacks one layer per published
// accessor. An accessor without a row does not compile; a feature set
// without the member, or whose member lacks the interface, neither.
//
// The accessors return member addresses: any thread, never blocks, never
// null; the feature lives as long as the group.
template <typename Accessor>
struct FeatureAccessorOf;

// Name is pasted into three identifiers: HomeParams gives the accessor
// IGetHomeParamsDeviceFeature, the returned IHomeParamsDeviceFeature and the function
// GetHomeParamsDeviceFeature. Inheriting the constructors lets a whole stack of layers be built
// with the arguments of the class at the bottom. The this-> is required because Base is a template
// parameter, so GetFeatures is not found by plain lookup. GetFeatures must return a reference,
// since the address of a member of a temporary does not compile. Marking the function final
// requires a virtual one in Base to override, and stops a later class from replacing the answer.
#define ZORV_FEATURE_ACCESSOR(Name, member)                                       \
    template <>                                                                   \
    struct FeatureAccessorOf<Features::IGet##Name##DeviceFeature> {              \
        template <typename Base>                                                  \
        class Layer : public Base {                                               \
        public:                                                                   \
            using Base::Base;                                                     \
            Features::I##Name##DeviceFeature* Get##Name##DeviceFeature() final { \
                return &this->GetFeatures().member;                               \
            }                                                                     \
        };                                                                        \
    };

// Each row needs its accessor's header included above, and a second row for the same accessor is a
// redefinition error. The member name is written out because the preprocessor cannot change the
// case of a letter. A layer's body is checked against a feature set just when that layer is used,
// so a set without digitalOutputs compiles as long as its group does not publish DigitalOutputs.
// The three rows naming unitConverter require that one member to implement three interfaces, and
// the pointers they return may differ in address although they lead to the same object. Rows take
// no semicolon, as the macro ends with one.
ZORV_FEATURE_ACCESSOR(AutoSetConnectedProduct, autoSetConnectedProduct)
ZORV_FEATURE_ACCESSOR(ChannelEnableState, channelEnableState)
ZORV_FEATURE_ACCESSOR(ConnectedProduct, connectedProduct)
ZORV_FEATURE_ACCESSOR(DcPidParams, dcPidParams)
ZORV_FEATURE_ACCESSOR(DigitalOutputs, digitalOutputs)
ZORV_FEATURE_ACCESSOR(Disconnect, disconnect)
ZORV_FEATURE_ACCESSOR(EndOfMoveMessages, endOfMoveMessages)
ZORV_FEATURE_ACCESSOR(GeneralMoveParams, generalMoveParams)
ZORV_FEATURE_ACCESSOR(HardwareInfo, hardwareInfo)
ZORV_FEATURE_ACCESSOR(HomeParams, homeParams)
ZORV_FEATURE_ACCESSOR(Identify, identify)
ZORV_FEATURE_ACCESSOR(InitializeMotorUnitConverter, unitConverter)
ZORV_FEATURE_ACCESSOR(JogParams, jogParams)
ZORV_FEATURE_ACCESSOR(LimitSwitchParamsGetter, limitSwitchParamsGetter)
ZORV_FEATURE_ACCESSOR(LimitSwitchParamsSetter, limitSwitchParamsSetter)
ZORV_FEATURE_ACCESSOR(LoadParams, loadParams)
ZORV_FEATURE_ACCESSOR(MoveAbsolute, moveAbsolute)
ZORV_FEATURE_ACCESSOR(MoveAbsoluteParams, moveAbsoluteParams)
ZORV_FEATURE_ACCESSOR(MoveAbsoluteToProgrammedPosition, moveAbsoluteToProgrammedPosition)
ZORV_FEATURE_ACCESSOR(MoveHome, moveHome)
ZORV_FEATURE_ACCESSOR(MoveJog, moveJog)
ZORV_FEATURE_ACCESSOR(MoveRelative, moveRelative)
ZORV_FEATURE_ACCESSOR(MoveRelativeParams, moveRelativeParams)
ZORV_FEATURE_ACCESSOR(MoveStop, moveStop)
ZORV_FEATURE_ACCESSOR(MoveVelocity, moveVelocity)
ZORV_FEATURE_ACCESSOR(PersistParams, persistParams)
ZORV_FEATURE_ACCESSOR(PositionCounter, positionCounter)
ZORV_FEATURE_ACCESSOR(PresetConnectedProduct, presetConnectedProduct)
ZORV_FEATURE_ACCESSOR(RestoreFactoryDefaults, restoreFactoryDefaults)
ZORV_FEATURE_ACCESSOR(RichResponse, richResponse)
ZORV_FEATURE_ACCESSOR(Settings, settings)
ZORV_FEATURE_ACCESSOR(StatusItems, statusItems)
ZORV_FEATURE_ACCESSOR(StatusMode, statusMode)
ZORV_FEATURE_ACCESSOR(StatusRequest, statusRequest)
ZORV_FEATURE_ACCESSOR(TesselIoTriggerParams, tesselIoTriggerParams)
ZORV_FEATURE_ACCESSOR(TesselMmiParams, tesselMmiParams)
ZORV_FEATURE_ACCESSOR(TesselPositionTriggerParams, tesselPositionTriggerParams)
ZORV_FEATURE_ACCESSOR(UnitConverter, unitConverter)
ZORV_FEATURE_ACCESSOR(UnitConverterProvider, unitConverter)
ZORV_FEATURE_ACCESSOR(UniversalStatus, universalStatus)
ZORV_FEATURE_ACCESSOR(UniversalStatusBits, universalStatusBits)
ZORV_FEATURE_ACCESSOR(VelocityParams, velocityParams)

#undef ZORV_FEATURE_ACCESSOR

}  // namespace Corvelin::MotionControl::Devices
