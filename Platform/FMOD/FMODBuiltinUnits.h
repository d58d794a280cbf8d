// The units System::createDSPByType makes: a pass-through mixer, low-pass and high-pass biquads
// and an echo. Parameters, by index:
//   low-pass, high-pass: 0 cutoff (Hz; 10 … 22000, default 5000), 1 resonance (the filter's Q;
//     1 … 10, default 1);
//   echo: 0 delay (ms; 10 … 5000, default 500), 1 decay (the share fed back; 0 … 1, default 0.5),
//     2 dry mix (0 … 1, default 1), 3 wet mix (0 … 1, default 1).
// Values outside a range are held to it; NaN and infinities are refused with kErrInvalidFloat.
#pragma once

#include <cstdint>

#include "Platform/FMOD/FMODCommon.h"

namespace FMOD
{
// Fills the description of built-in `type`; false for a type the layer does not make.
bool DescribeBuiltinUnit(int32_t type, DSPDescription& description);
}
