/*
 * Adds the listener to the pending list, fetches the identifier and tracking flag without holding
 * the lock, then takes the lock to deliver them.
 */
#include "Runtime/Misc/AdvertisingIdRequest.h"

#include "Platform/Shell/DeviceServices.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace AdvertisingIdRequestStatic
{
RuntimeStatic<AdvertisingIdRequest> s_Request(kMemManager, "", "AdvertisingIdRequest", kRuntimeStaticCreateAtInit);
}

bool AdvertisingIdRequest::Request(AdvertisingIdListener& listener)
{
    {
        Mutex::AutoLock lock(m_Lock);
        m_Pending.push_back(&listener);
    }
    AdvertisingRecord record = {std::string(), false};
    FillAdvertisingInfo(record);
    m_Identifier = record.identifier.c_str();
    m_TrackingEnabled = record.trackingEnabled;
    Mutex::AutoLock lock(m_Lock);
    // The list holds plain pointers, so a listener must stay alive until its call; clearing
    // afterwards means one delivery per request.
    for (AdvertisingIdListener* pending : m_Pending)
        pending->OnAdvertisingId(m_Identifier, m_TrackingEnabled, m_Error);
    m_Pending.clear();
    return true;
}

AdvertisingIdRequest& GetAdvertisingIdRequest()
{
    return AdvertisingIdRequestStatic::s_Request.Get();
}
