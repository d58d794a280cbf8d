#include "Game/Rider/TrickController.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(TrickController, "", "TrickController", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(flipAReports);
    VORNA_FIELD(flipBReports);
    VORNA_FIELD(timedTrickEnds);
    VORNA_METHOD(ReportFlipA);
    VORNA_METHOD(ReportFlipB);
    VORNA_METHOD(EndTimedTrick);
VORNA_CLASS_END
