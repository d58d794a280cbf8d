// VornaEngine.AttributeHelperEngine and the component attributes it reads from script classes:
// RequiredComponentsAttribute (up to three component types a script needs, written in a class's
// attribute metadata as type names), DisallowMultipleInclusionAttribute (one per game object)
// and EditorScriptAttribute. The engine calls the helper's static methods by name while adding
// components; only a class's own attributes count, from the class up to (not including)
// GameBehaviour.
#pragma once

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemType.h"

namespace VornaEngine
{
class RequiredComponentsAttribute : public System::Object
{
    VORNA_CLASS(RequiredComponentsAttribute, System::Object)
public:
    void ConstructWithType(System::Type* type) { m_FirstType = type; }

    Managed::Ref<System::Type> m_FirstType;
    Managed::Ref<System::Type> m_SecondType;
    Managed::Ref<System::Type> m_ThirdType;
};

class DisallowMultipleInclusionAttribute : public System::Object
{
    VORNA_CLASS(DisallowMultipleInclusionAttribute, System::Object)
};

class EditorScriptAttribute : public System::Object
{
    VORNA_CLASS(EditorScriptAttribute, System::Object)
};

class AttributeHelperEngine : public System::Object
{
    VORNA_CLASS(AttributeHelperEngine, System::Object)
public:
    // The class nearest to GameBehaviour that carries DisallowMultipleInclusionAttribute, or null.
    static System::Type* GetParentTypeDisallowingMultipleInclusion(System::Type* type);
    // Most derived class first, attribute order, field order; a lone attribute on a direct
    // subclass of GameBehaviour gives its three types as they are (nulls included).
    static Managed::Ref<System::Array> GetRequiredComponents(System::Type* type);
    static bool CheckIsEditorScript(System::Type* type);
};
}
