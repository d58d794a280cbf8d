// The one global map from instance ID to live object.
#pragma once

#include "Runtime/Core/InstanceIDHashMap.h"

class Object;

using ObjectIDMap = InstanceIDHashMap<Object*>;
