/*
 * Reads a class's menu path back from its registered attribute data, and registers the two
 * attribute classes, which have no members of their own.
 */
#include "ScriptingAPI/Core/MenuAttributes.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
const char* MenuPathOf(const Managed::Class& klass)
{
    const Managed::AttributeData* attribute = Managed::FindAttributeOf(klass.GetAttributes(), ComponentMenuAttribute::StaticClass());
    // The empty test must come before arguments[0] is read. A first argument that is not text
    // gives null, just like a missing attribute.
    if (attribute == nullptr || attribute->arguments.empty() || attribute->arguments[0].kind != Managed::AttributeArgument::kText)
        return nullptr;
    return attribute->arguments[0].text;
}
}

VORNA_CLASS_BEGIN(VornaEngine::ComponentMenuAttribute, "VornaEngine", "ComponentMenuAttribute", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::ContextMenuAttribute, "VornaEngine", "ContextMenu", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
VORNA_CLASS_END
