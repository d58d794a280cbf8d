// RectUtil: rectangle helpers of the on-screen controls.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Math/Rect.h"

class RectUtil : public System::Object
{
    VORNA_CLASS(RectUtil, System::Object)
public:
    // The rectangle with its width times sx and its height times sy, about the same centre.
    static VornaEngine::Rect Scale(const VornaEngine::Rect& rect, float sx, float sy);
};
