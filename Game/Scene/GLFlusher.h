// GLFlusher: flushes the graphics command stream after each camera of its object has rendered.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class GLFlusher : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(GLFlusher, VornaEngine::GameBehaviour)
public:
    void OnPostRender();
};
