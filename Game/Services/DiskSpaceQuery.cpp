/*
 * Forwards one flag to a native call and returns its number unchanged, so a caller must test for
 * the -1 of an unreadable volume before comparing sizes.
 */
#include "Game/Services/DiskSpaceQuery.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"

int32_t DiskSpaceQuery::NativeFreeDiskSpace(bool total)
{
    static Managed::InternalCall<int32_t(bool)> s_Call("DiskSpaceQuery::NativeFreeDiskSpace(System.Boolean)");
    return s_Call(total);
}

VORNA_CLASS_BEGIN(DiskSpaceQuery, "", "DiskSpaceQuery", GetGameAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(NativeFreeDiskSpace);
    VORNA_METHOD(FreeDiskSpaceMegabytes);
VORNA_CLASS_END
