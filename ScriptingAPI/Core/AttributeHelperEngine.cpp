/*
 * Answers the questions the engine asks about a script class's attributes: which ancestor forbids
 * duplicates, which components are required, and whether it is an editor script. Every query first
 * builds the chain of classes from the given type up to GameBehaviour, then scans it. The order of
 * the scan differs, because one query wants the class closest to GameBehaviour and the others
 * start at the most derived. Nothing is cached between calls.
 */
#include "ScriptingAPI/Core/AttributeHelperEngine.h"

#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/TypeNames.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
namespace attributehelperengine
{
// The classes from the type's up to, not including, GameBehaviour.
std::vector<const Managed::Class*> ScriptClassChain(System::Type* type)
{
    // For C deriving from B deriving from GameBehaviour the chain is C, B. A null type and
    // GameBehaviour itself give an empty chain; a class outside that hierarchy is followed to its
    // root, where the null parent ends the loop.
    std::vector<const Managed::Class*> chain;
    const Managed::Class* stop = &GameBehaviour::StaticClass();
    for (const Managed::Class* klass = type != nullptr ? Managed::ClassFromType(type) : nullptr; klass != nullptr && klass != stop;
         klass = klass->GetParent())
        chain.push_back(klass);
    return chain;
}

// A type argument of the attribute metadata: the class's full name; null when empty or unknown.
System::Type* TypeArgument(const Managed::AttributeData& attribute, size_t index)
{
    // An attribute may carry fewer than three arguments, so the index is checked before the
    // element is touched.
    if (index >= attribute.arguments.size() || attribute.arguments[index].kind != Managed::AttributeArgument::kText)
        return nullptr;
    const Managed::Class* klass = Managed::FindClassByQualifiedName(attribute.arguments[index].text);
    return klass != nullptr ? klass->GetTypeObject() : nullptr;
}
}

System::Type* AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(System::Type* type)
{
    const std::vector<const Managed::Class*> chain = attributehelperengine::ScriptClassChain(type);
    // Walks backwards, from the base end. If both B and its subclass C carry the attribute, B is
    // returned, so all subclasses of B share one answer.
    for (auto klass = chain.rbegin(); klass != chain.rend(); ++klass)
        if ((*klass)->HasAttribute(DisallowMultipleInclusionAttribute::StaticClass()))
            return (*klass)->GetTypeObject();
    return nullptr;
}

Managed::Ref<System::Array> AttributeHelperEngine::GetRequiredComponents(System::Type* type)
{
    using attributehelperengine::TypeArgument;
    const Managed::Class& attributeClass = RequiredComponentsAttribute::StaticClass();
    const Managed::Class* stop = &GameBehaviour::StaticClass();
    bool listed = false;
    std::vector<System::Type*> types;
    for (const Managed::Class* klass : attributehelperengine::ScriptClassChain(type))
    {
        // This class's attributes are gathered before any is handled, because the shortcut below
        // needs to know whether there is exactly one.
        std::vector<const Managed::AttributeData*> own;
        for (const Managed::AttributeData& attribute : klass->GetAttributes())
            if (attribute.type == &attributeClass)
                own.push_back(&attribute);
        for (const Managed::AttributeData* attribute : own)
        {
            // Applies only when no more derived class has listed anything. With B directly under
            // GameBehaviour and one attribute naming X, the answer is X, null, null. If C derives
            // from B and names Y, C sets listed first and the answer becomes the compact list Y,
            // X.
            if (!listed && own.size() == 1 && klass->GetParent() == stop)
            {
                Managed::Ref<System::Array> three = System::Array::New(System::Type::StaticClass(), 3);
                for (int32_t i = 0; i < 3; ++i)
                    three->SetRef(i, TypeArgument(*attribute, size_t(i)));
                return three;
            }
            // Set even when none of the names resolves, so such a class yields an empty array
            // rather than null.
            listed = true;
            // Unresolved arguments are dropped here, unlike in the shortcut, while a type named
            // twice stays in the list twice.
            for (size_t i = 0; i < 3; ++i)
                if (System::Type* required = TypeArgument(*attribute, i))
                    types.push_back(required);
        }
    }
    // Null means that no class in the chain has the attribute at all.
    if (!listed)
        return nullptr;
    Managed::Ref<System::Array> result = System::Array::New(System::Type::StaticClass(), int64_t(types.size()));
    for (size_t i = 0; i < types.size(); ++i)
        result->SetRef(int32_t(i), types[i]);
    return result;
}

bool AttributeHelperEngine::CheckIsEditorScript(System::Type* type)
{
    // A mark on any ancestor below GameBehaviour counts, so subclasses of an editor script are
    // editor scripts too.
    for (const Managed::Class* klass : attributehelperengine::ScriptClassChain(type))
        if (klass->HasAttribute(EditorScriptAttribute::StaticClass()))
            return true;
    return false;
}
}

// These fields describe a managed attribute instance; GetRequiredComponents reads the class
// metadata instead and does not look at them.
VORNA_CLASS_BEGIN(VornaEngine::RequiredComponentsAttribute, "VornaEngine", "RequiredComponentsAttribute", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("firstType", m_FirstType);
    VORNA_NAMED_FIELD("secondType", m_SecondType);
    VORNA_NAMED_FIELD("thirdType", m_ThirdType);
    VORNA_METHOD(ConstructWithType);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::DisallowMultipleInclusionAttribute, "VornaEngine", "DisallowMultipleInclusionAttribute",
                  VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::EditorScriptAttribute, "VornaEngine", "EditorScriptAttribute", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::AttributeHelperEngine, "VornaEngine", "AttributeHelperEngine", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(GetParentTypeDisallowingMultipleInclusion);
    VORNA_METHOD(GetRequiredComponents);
    VORNA_METHOD(CheckIsEditorScript);
VORNA_CLASS_END
