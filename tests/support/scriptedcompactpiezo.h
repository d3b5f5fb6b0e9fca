#pragma once

#include "support/scriptedproduct.h"

namespace Corvelin::MotionControl::Testing {

// The compact piezo controller as a scripted product table (see
// scriptedproduct.h): serial 29000001, model "CASKEA", firmware 1.0.17. It
// answers the waveform-parameter request of its connect (0x0704) with a
// 28-byte record of zeros on channel 1, and takes status updates start and
// stop, the acknowledgement of a pushed status and the disconnect.
ScriptedProductTable CaskeATable();

// The compact piezo controller with strain-gauge reader as a table: serial
// 113000001, model "PREWEA", firmware 1.1.8, device-dependent data "YESSIA"
// (the connected product's name). It answers the two reads of the connect's
// automatic connected product and its eight loads, each on channel 1: I/O
// settings with a voltage limit of 150 V (and hardware voltage mode 150),
// the panel lock 0, panel, I/O triggers, travel 200 (20.0 µm), control
// source, waveform and position loop all zero; and takes status updates
// start and stop, the acknowledgement of a pushed status and the disconnect.
ScriptedProductTable PreweATable();

}  // namespace Corvelin::MotionControl::Testing
