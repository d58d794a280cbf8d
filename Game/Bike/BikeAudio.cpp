#include "Game/Bike/BikeAudio.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(BikeAudio, "", "BikeAudio", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(lastTrickSound);
    VORNA_FIELD(trickSoundRequests);
    VORNA_METHOD(PlayTrickSound);
VORNA_CLASS_END
