/*
 * Hands the delayed call manager a callback keyed by the object's instance ID; when it runs, it
 * destroys the object without forcing past the components that depend on it.
 */
#include "Runtime/GameObjectUtility/DestroyObjectDelayed.h"

#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/Object.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"

namespace delayeddestroy
{
int32_t DestroyWhenDue(Object* object, void*)
{
    DestroyObjectHighLevel(object, false);
    return 0;
}
}

void DestroyObjectDelayed(Object& object, float delay)
{
    GetDelayedCallManager().CallDelayed(&delayeddestroy::DestroyWhenDue, object.GetInstanceID(), nullptr, nullptr,
                                        kRunFixedFrameRate | kRunDynamicFrameRate | kCallOnClearAll, delay, 0.0f);
}
