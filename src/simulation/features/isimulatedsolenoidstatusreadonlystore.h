#pragma once

#include "simulation/features/isimulatedsolenoidstores.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A solenoid controller's status (12 bytes), a copy taken under the state
// store's mutex. Any thread; cannot fail. The read-only half of the solenoid
// status store, under the name the status-update responder knows it by.
using ISimulatedSolenoidStatusReadonlyStore = ISimulatedSolenoidStatusReadOnlyStore;

}  // namespace Corvelin::MotionControl::Simulation::Features
