// The follow cameras' screen overlay (object C, carrying a widget of the UI toolkit): a fade out
// from full cover, and a flash (cover at once, then the same fade). Each ends with the widget off.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace VornaEngine
{
class GameObject;
}

namespace cameraoverlay
{
// Widget on, alpha 1, faded to 0 over 0.2 s on scaled time; off after 0.3 s.
Managed::Enumerator Fade(Managed::Ref<VornaEngine::GameObject> overlay);
// Widget on, alpha 1 at once; after 0.1 s faded to 0 over 0.2 s; off 0.3 s later.
Managed::Enumerator Flash(Managed::Ref<VornaEngine::GameObject> overlay);
}
