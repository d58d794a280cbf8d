// VornaEngine.TextAsset: the text of a text asset (up to its first zero byte) and all its bytes.
#pragma once

#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
class TextAsset final : public Object
{
    VORNA_CLASS(TextAsset, Object)
public:
    // A null or destroyed asset raises NullReferenceException with an empty text.
    Managed::Ref<System::String> GetText();
    Managed::Ref<System::Array> GetBytes();
    // The asset's text.
    Managed::Ref<System::String> ToText() { return GetText(); }
};
}
