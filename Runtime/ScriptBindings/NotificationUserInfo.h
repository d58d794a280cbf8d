// Notification user information both ways between the platform's value tree and managed
// objects: dictionaries as System.Collections.Hashtable, arrays as ArrayList, data as a list of
// boxed bytes, dates as System.DateTime, numbers and flags as their boxes. Keys must be texts
// (otherwise the engine exception "Invalid key/value type."); values nested deeper than
// NotificationValue::kMaxDepth are dropped, so a dictionary that holds itself ends.
#pragma once

#include "Platform/GameServices/NotificationValue.h"
#include "Runtime/Scripting/ScriptingTypes.h"

// A new managed table of the dictionary's entries; an empty table for null.
ScriptingObjectPtr NotificationDictionaryToScripting(const NotificationValue* dictionary);
// The managed dictionary's entries as a platform dictionary (null gives an empty one).
NotificationValue ScriptingDictionaryToNotification(ScriptingObjectPtr dictionary);
