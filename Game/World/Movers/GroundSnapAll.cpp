/*
 * Collects the ground probes below this object once at start and handles them one after another,
 * snapping before aligning. Probes added later are not picked up.
 */
#include "Game/World/Movers/GroundSnapAll.h"

#include "Game/GameClasses.h"
#include "Game/World/Triggers/WheelGroundProbe.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"

void GroundSnapAll::Start()
{
    Managed::Ref<System::Array> probes = GetComponentsInChildrenDefault<WheelGroundProbe>();
    for (int32_t i = 0; i < probes->GetLength(); ++i)
    {
        auto* probe = static_cast<WheelGroundProbe*>(probes->GetRef(i));
        probe->SnapAll();
        probe->AlignAll(true);
    }
}

VORNA_CLASS_BEGIN(GroundSnapAll, "", "GroundSnapAll", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END
