// VornaEngine.iOS.RemoteNotification: a received remote notification, read-only, over the
// engine's record of it (its address in the first field; the engine makes these objects).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

namespace VornaEngine::iOS
{
class RemoteNotification : public System::Object
{
    VORNA_CLASS(RemoteNotification, System::Object)
public:
    void Finalize() override;
    void Destroy();

    Managed::Ref<System::String> GetAlertBody();
    bool GetHasAction();
    int32_t GetApplicationIconBadgeNumber();
    Managed::Ref<System::String> GetSoundName();
    // A System.Collections.Hashtable, empty when the payload had nothing besides its "aps".
    Managed::Ref<System::Object> GetUserInfo();

    void* GetNativePtr() const noexcept { return m_Ptr; }
    void SetNativePtr(void* record) noexcept { m_Ptr = record; }

private:
    void* m_Ptr;
};
}
