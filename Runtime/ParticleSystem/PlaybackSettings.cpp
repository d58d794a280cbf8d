/*
 * Corrects playback settings in place; looping is settled before prewarm, and prewarm before the
 * start delay.
 */
#include "Runtime/ParticleSystem/PlaybackSettings.h"

#include "Runtime/ParticleSystem/Modules/ModuleConsistency.h"

void PlaybackSettings::CheckConsistency()
{
    lengthInSec = ClampModuleValue(lengthInSec, 0.1f, 100000.0f);
    startDelay.SetScalar(RaiseModuleValue(startDelay.GetScalar(), 0.0f));
    speed = RaiseModuleValue(speed, 0.0f);
    if (!looping)
        prewarm = false;
    if (looping && prewarm)
    {
        // The mode is reset too, so that the delay is a plain 0.
        startDelay.SetMode(kMinMaxCurveConstant);
        startDelay.SetScalar(0.0f);
    }
}
