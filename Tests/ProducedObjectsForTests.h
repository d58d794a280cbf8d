// Objects a case produces by class and resets, kept in the list its fixture destroys at the end.
#pragma once

#include <vector>

#include "Runtime/Core/Object.h"

template<class T>
T* ProduceObjectForTests(std::vector<Object*>& objects)
{
    T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object->Reset();
    objects.push_back(object);
    return object;
}
