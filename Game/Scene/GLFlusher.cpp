/*
 * Forwards the post-render message to a graphics flush, so queued commands are submitted at that
 * point.
 */
#include "Game/Scene/GLFlusher.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Graphics/GL.h"

void GLFlusher::OnPostRender()
{
    VornaEngine::GL::Flush();
}

VORNA_CLASS_BEGIN(GLFlusher, "", "GLFlusher", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnPostRender);
VORNA_CLASS_END
