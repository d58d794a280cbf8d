// VornaEngine.GUITargetAttribute: metadata on a script's OnGUI naming the displays it runs on,
// written as c.Method(...).Attribute<GUITargetAttribute>(0, 2) (display indices; none means all).
// The engine asks GetGUITargetAttrValue for the display mask; -1 means no attribute.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/SystemType.h"

namespace VornaEngine
{
class GUITargetAttribute : public System::Object
{
    VORNA_CLASS(GUITargetAttribute, System::Object)
public:
    // A bit per display of the first attribute of exactly this class on the instance method of
    // that name (overridden ones included); -1 without a method or an attribute.
    static int32_t GetGUITargetAttrValue(System::Type* klass, System::String* methodName);
};
}
