/*
 * Gives operations without time-sliced work their default answer: ready.
 */
#include "Runtime/SceneManager/PreloadManagerOperation.h"

bool PreloadManagerOperation::CanIntegrate(int32_t)
{
    return true;
}
