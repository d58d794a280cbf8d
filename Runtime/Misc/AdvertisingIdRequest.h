// The request through which the analytics client gets the device's advertising identifier and
// tracking setting. Each request fetches them again from the shell and delivers them to every
// pending listener in arrival order, under the request's lock: a listener must not request
// from inside its delivery.
#pragma once

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class AdvertisingIdListener
{
public:
    virtual ~AdvertisingIdListener() = default;
    virtual void OnAdvertisingId(const core::string& identifier, bool trackingEnabled, const core::string& error) = 0;
};

class AdvertisingIdRequest
{
public:
    // Appends the listener, fetches, delivers to the pending listeners and empties the list;
    // true. With tracking off the identifier is empty and the flag false.
    bool Request(AdvertisingIdListener& listener);

    const core::string& GetIdentifier() const { return m_Identifier; }
    bool IsTrackingEnabled() const { return m_TrackingEnabled; }

private:
    core::string m_Identifier;
    bool m_TrackingEnabled = false;
    // Nothing fails on this platform: listeners always get the empty text.
    core::string m_Error;
    dynamic_array<AdvertisingIdListener*> m_Pending {kMemManager};
    Mutex m_Lock;
};

// Made by its init/clean-up pair (label Manager); the clean-up drops pending listeners uncalled.
AdvertisingIdRequest& GetAdvertisingIdRequest();
