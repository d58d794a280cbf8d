// The core library's collection interfaces. Interfaces are metadata only (a managed
// class implements them by name in its registration block); these C++ classes carry
// the class records and are never instantiated.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class IDisposable : public Object
{
    VORNA_CLASS(IDisposable, Object)
};
}

namespace System::Collections
{
class IEnumerable : public Object
{
    VORNA_CLASS(IEnumerable, Object)
};

// "MoveNext", "get_Current", "Reset".
class IEnumerator : public Object
{
    VORNA_CLASS(IEnumerator, Object)
};

class ICollection : public Object
{
    VORNA_CLASS(ICollection, Object)
};

class IList : public Object
{
    VORNA_CLASS(IList, Object)
};

class IDictionary : public Object
{
    VORNA_CLASS(IDictionary, Object)
};
}

namespace Managed
{
// IEnumerable.GetEnumerator on any object implementing it (exceptions propagate).
System::Object* EnumerableGetEnumerator(System::Object* enumerable);
// The enumerator protocol on any object implementing IEnumerator (exceptions propagate).
bool EnumeratorMoveNext(System::Object* enumerator);
System::Object* EnumeratorGetCurrent(System::Object* enumerator);
// Runs IDisposable.Dispose when the object implements it.
void DisposeIfDisposable(System::Object* object);
}
