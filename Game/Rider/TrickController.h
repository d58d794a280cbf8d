// TrickController, as far as the rider state needs it: the rider reports completed flips and
// the end of a held trick here. Scoring them is the trick controller's own work; until it
// lands, the reports are counted so the rider's side can be followed.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class TrickController : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TrickController, VornaEngine::GameBehaviour)
public:
    // One completed flip of the first or the opposite kind.
    void ReportFlipA() { ++flipAReports; }
    void ReportFlipB() { ++flipBReports; }
    // A held (timed) trick ended.
    void EndTimedTrick() { ++timedTrickEnds; }

    int32_t flipAReports = 0;
    int32_t flipBReports = 0;
    int32_t timedTrickEnds = 0;
};
