/*
 * Supplies the default for sinks without a contiguous buffer: error and null.
 */
#include "Runtime/Files/CacheWriterBase.h"

#include "Runtime/Utilities/Logging.h"

void* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}
