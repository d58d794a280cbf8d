// PropertyBinding: keeps two named members of two components in step in a chosen frame phase:
// one side copied to the other, or both ways, where the side that changed since the last
// propagation wins (the source when both did).
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "UIToolkit/Internal/MemberReference.h"

class PropertyBinding : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PropertyBinding, VornaEngine::GameBehaviour)
public:
    enum Flow : int32_t
    {
        SourceToTarget = 0,
        TargetToSource = 1,
        BothWays = 2,
    };
    enum UpdateMoment : int32_t
    {
        AtStart = 0,
        EachUpdate = 1,
        EachLateUpdate = 2,
        EachFixedUpdate = 3,
    };

    void Start();
    void Update();
    void LateUpdate();
    void FixedUpdate();
    void OnValidate();
    void Propagate();

    Managed::Ref<MemberReference> source;
    Managed::Ref<MemberReference> target;
    int32_t flow = SourceToTarget;
    int32_t updateMoment = EachUpdate;
    bool editorUpdate = true;
    Managed::Ref<System::Object> lastValue;
};
