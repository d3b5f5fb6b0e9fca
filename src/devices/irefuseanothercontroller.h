#pragma once

namespace Corvelin::MotionControl::Devices {

// Whether a device opened by serial number met another controller where it
// was listed (or its own), and the means to hold back every device that
// shares that controller (a rack and its bays): their close sends nothing
// either.
//
// Called by the device's owner (the system manager, while closing it); does
// not block beyond a short lock. A device that keeps no serial number to
// check answers false and ignores RefuseController.
class IRefuseAnotherController {
public:
    virtual ~IRefuseAnotherController() = default;

    // True once the controller reported another serial number than the one
    // the device was listed with (nothing more has been sent to it since).
    virtual bool AnotherControllerAnswered() = 0;
    // True while its own controller is known to answer: it reported the
    // listed serial number at the latest check, and the connection has not
    // dropped since.
    virtual bool OwnControllerAnswers() = 0;
    // From now on no request of this device (or of its axes) is written:
    // each gives 16 (TransportClosed), as for a device that found another
    // controller itself.
    virtual void RefuseController() = 0;
};

}  // namespace Corvelin::MotionControl::Devices
