// TapToPlace: drives the object brush from the keyboard and mouse: while P is held it paints at
// the surface under the mouse, once per brush interval. Its two prefab slots must be filled.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"

class ObjectSpawner;
namespace System
{
class Array;
}

class TapToPlace : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TapToPlace, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kPaintKey = 112;

    void Construct();
    void Start();
    Managed::Enumerator PaintLoop();

    // --- Fields, in declaration order ---
    Managed::Ref<System::Array> prefabs;
    Managed::Ref<ObjectSpawner> spawner;
};

// PainterSettings: the brush tool's key bindings (P, L, K, O, I), colour and ranges with their
// defaults, and the lists of what it placed; the tool calls its resets and clear, nothing at run
// time does.
class PainterSettings : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PainterSettings, VornaEngine::GameBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<Managed::Ref<VornaEngine::GameObject>>;

    void Construct();
    void ResetKeys();
    void ResetColour();
    void ResetRanges();
    // Destroys every placed object at once and empties both lists.
    void ClearPlaced();

    // --- Fields, in declaration order ---
    int32_t paintKey;
    int32_t lineKey;
    int32_t keepKey;
    int32_t orientKey;
    int32_t inspectKey;
    VornaEngine::Color brushColour;
    float brushSize;
    float density;
    float slopeLimit;
    float scaleMin;
    float scaleMax;
    Managed::Ref<ObjectList> placedA;
    Managed::Ref<ObjectList> placedB;
};
