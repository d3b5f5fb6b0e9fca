// The ZORV_ functions that create and remove simulated controllers.
#include <string>

#include "api/nativeapi.h"
#include "zorv_qv_native_exports.h"
#include "simulation/icreatesimulation.h"
#include "simulation/iremovesimulation.h"

using namespace Corvelin::MotionControl;

extern "C" {

// AllSet checks the argument before SystemExport is entered, while the service getter is passed as
// a member pointer and not called here. The lambdas hold pDescription by reference, so they must
// not outlive this call.
ZORV_API ZORV_ResultCode ZORV_CreateSimulation(const char* pDescription) {
    return g_nativeApi.SystemExport(
        "ZORV_CreateSimulation",
        [&](CallArguments& line) { line.Add("pDescription=", NativeApi::GetDisplayText_CString, pDescription); },
        NativeApi::AllSet(pDescription), &NativeApi::GetICreateSimulation,
        [&](Simulation::ICreateSimulation& simulations) { return simulations.CreateSimulation(pDescription); });
}

// Mirrors ZORV_CreateSimulation: both take a simulation by its description text, not by a handle,
// and return whatever SystemExport gives back.
ZORV_API ZORV_ResultCode ZORV_RemoveSimulation(const char* pDescription) {
    return g_nativeApi.SystemExport(
        "ZORV_RemoveSimulation",
        [&](CallArguments& line) { line.Add("pDescription=", NativeApi::GetDisplayText_CString, pDescription); },
        NativeApi::AllSet(pDescription), &NativeApi::GetIRemoveSimulation,
        [&](Simulation::IRemoveSimulation& simulations) { return simulations.RemoveSimulation(pDescription); });
}

}  // extern "C"
