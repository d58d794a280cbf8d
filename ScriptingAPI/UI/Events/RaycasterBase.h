// VornaEngine.UI.RaycasterBase: a component that finds the hits under a pointer. Enabled
// raycasters are listed in RaycasterRegistry, in the order they were enabled; the event system
// casts through all of them and orders the hits by the raycasters' priorities first.
#pragma once

#include <cstdint>
#include <limits>

#include "Platform/ManagedRuntime/GenericList.h"
#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/UI/Events/RaycastResult.h"
#include "ScriptingAPI/UI/Events/UIComponentBase.h"

namespace VornaEngine::UI
{
class PointerEventRecord;
using RaycastResultList = System::Collections::Generic::List<RaycastResult>;

class RaycasterBase : public UIComponentBase
{
    VORNA_CLASS(RaycasterBase, UIComponentBase)
public:
    static constexpr int32_t kLowestPriority = std::numeric_limits<int32_t>::min();

    // Appends this raycaster's hits for the pointer.
    virtual void Cast(PointerEventRecord* pointer, RaycastResultList* results) = 0;
    virtual Managed::Ref<Camera> ViewCamera() = 0;
    virtual int32_t LegacyPriority() { return 0; }
    virtual int32_t SortOrderPriority() { return kLowestPriority; }
    virtual int32_t RenderOrderPriority() { return kLowestPriority; }

    void OnEnable() override;
    void OnDisable() override;
    virtual core::string DebugText();
    Managed::Ref<System::String> ToString() { return System::String::New(DebugText()); }
};

class RaycasterRegistry : public System::Object
{
    VORNA_CLASS(RaycasterRegistry, System::Object)
public:
    using List = System::Collections::Generic::List<Managed::Ref<RaycasterBase>>;
    static void Add(RaycasterBase* raycaster);
    static void Remove(RaycasterBase* raycaster);
    // The list itself, in registration order.
    static List* All();
};
}
