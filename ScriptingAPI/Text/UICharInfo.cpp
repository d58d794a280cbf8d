/*
 * Registers the character and line layout structs as public managed value types in the engine
 * assembly, listing the fields in the order in which the C++ structs declare them.
 */
#include "ScriptingAPI/Text/UICharInfo.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_VALUE_TYPE_BEGIN(VornaEngine::UICharInfo, "VornaEngine", "UICharInfo", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(cursorPos).Public();
    VORNA_FIELD(charWidth).Public();
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(VornaEngine::UILineInfo, "VornaEngine", "UILineInfo", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(startCharIdx).Public();
    VORNA_FIELD(height).Public();
    VORNA_FIELD(topY).Public();
VORNA_CLASS_END
