/*
 * Both overloads destroy the object only in the call that drops the last reference.
 */
#include "Runtime/Threads/ThreadSharedObject.h"

#include "Runtime/Memory/Allocation.h"

void ThreadSharedObject::Release(MemoryLabel label)
{
    if (DropReference())
        DeleteWithLabel(this, label);
}

void ThreadSharedObject::Release()
{
    if (DropReference())
        delete this;
}
