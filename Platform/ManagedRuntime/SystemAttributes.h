// The core library's metadata-only attribute classes. A member is marked obsolete with
// .Attribute<System::ObsoleteAttribute>("the text callers are shown"); the text is the
// attribute's registered argument.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class ObsoleteAttribute : public Object
{
    VORNA_CLASS(ObsoleteAttribute, Object)
};
}
