// VornaEngine.SortingLayer: a sorting layer named by its unique ID; its value is the layer's
// position relative to the default layer.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace VornaEngine
{
struct SortingLayer
{
    int32_t m_Id;

    // 0 for ID 0 and for an ID that names no layer.
    static int32_t GetLayerValueFromID(int32_t id);
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::SortingLayer)
