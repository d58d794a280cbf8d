// EnvelopContent: resizes its object's widget to enclose the widgets under another hierarchy
// (inactive ones left out) with fixed padding on each side, at start, whenever it is enabled
// again and from its context menu; then tells its object and children.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class EnvelopContent : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(EnvelopContent, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnEnable();
    // Refuses (one logged error) a target root that is the object itself or lies above it.
    void Execute();

    Managed::Ref<VornaEngine::Transform> targetRoot;
    int32_t padLeft;
    int32_t padRight;
    int32_t padBottom;
    int32_t padTop;
    bool started;
};
