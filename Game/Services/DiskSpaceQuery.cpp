#include "Game/Services/DiskSpaceQuery.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"

int32_t DiskSpaceQuery::GetMegabytes(int32_t flag)
{
    static Managed::InternalCall<int32_t(int32_t)> s_Call("DiskSpaceQuery::GetMegabytes(System.Int32)");
    return s_Call(flag);
}

VORNA_CLASS_BEGIN(DiskSpaceQuery, "", "DiskSpaceQuery", GetGameAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(GetMegabytes);
VORNA_CLASS_END
