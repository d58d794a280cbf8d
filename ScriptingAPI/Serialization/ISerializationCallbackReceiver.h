// VornaEngine.ISerializationCallbackReceiver: a class that implements it hears from the
// script-field serialization before its fields are written (OnBeforeSerialize) and after
// they were read (OnAfterDeserialize), also when it is nested in a script's field.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
class ISerializationCallbackReceiver : public System::Object
{
    VORNA_CLASS(ISerializationCallbackReceiver, System::Object)
};
}
