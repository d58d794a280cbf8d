/*
 * Keeps one managed object per control ID in a map shared by the whole process, so a control
 * asking again with the same type gets back the object it filled earlier.
 */
#include "ScriptingAPI/GUI/GUIStateObjects.h"

#include <unordered_map>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
namespace guistateobjects
{
// Kept for the whole run, like the managed heap itself.
std::unordered_map<int32_t, Managed::Ref<System::Object>>& Objects()
{
    static auto* s_Objects = new std::unordered_map<int32_t, Managed::Ref<System::Object>>();
    return *s_Objects;
}
}

System::Object* GUIStateObjects::GetStateObject(System::Type* type, int32_t controlID)
{
    if (type == nullptr)
        Managed::ThrowArgumentNull("t");
    const Managed::Class& klass = *type->GetManagedClass();
    // Indexing adds an empty entry for an unseen ID. The reference survives other IDs being added
    // while the constructor below runs, since rehashing an unordered_map does not move its
    // elements.
    Managed::Ref<System::Object>& slot = guistateobjects::Objects()[controlID];
    if (slot && &slot->GetClass() == &klass)
        return slot.Get();
    Managed::Ref<System::Object> made = klass.CreateZeroed();
    if (!made)
        Managed::RaiseFormatted(System::MissingMethodException::StaticClass(), "No parameterless constructor defined for '%s'.",
                                klass.GetFullName().c_str());
    klass.RunDefaultConstructor(made.Get());
    // Stored once the constructor has returned, so one that raises leaves the earlier entry in
    // place.
    slot = made;
    return slot.Get();
}
}

VORNA_CLASS_BEGIN(VornaEngine::GUIStateObjects, "VornaEngine", "GUIStateObjects", VornaEngine::GetEngineAssembly,
                  Managed::kClassSealed)
    VORNA_METHOD(GetStateObject);
VORNA_CLASS_END
