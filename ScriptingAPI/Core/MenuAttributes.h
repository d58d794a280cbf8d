// The metadata-only attribute that places a script component in the component menu:
// c.Attribute<ComponentMenuAttribute>("Folder/Title") (or with a menu order as a second
// argument) next to the class. The path is the attribute's registered argument; MenuPathOf
// reads it back.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace Managed
{
class Class;
}

namespace VornaEngine
{
class ComponentMenuAttribute : public System::Object
{
    VORNA_CLASS(ComponentMenuAttribute, System::Object)
};

// Metadata only: a method offered in a component's context menu under the registered title.
class ContextMenuAttribute : public System::Object
{
    VORNA_CLASS(ContextMenuAttribute, System::Object)
};

// The menu path a class was given, or null when it has none.
const char* MenuPathOf(const Managed::Class& klass);
}
