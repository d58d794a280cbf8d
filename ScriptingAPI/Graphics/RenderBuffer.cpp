#include "ScriptingAPI/Graphics/RenderBuffer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_VALUE_TYPE_BEGIN(VornaEngine::RenderBuffer, "VornaEngine", "RenderBuffer", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_RenderTextureInstanceID);
    VORNA_FIELD(m_BufferPtr);
VORNA_CLASS_END
