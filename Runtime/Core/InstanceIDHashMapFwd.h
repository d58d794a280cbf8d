// The instance-ID map's declaration, for headers that only name a map type.
#pragma once

struct InstanceIDJenkinsHash;
template<typename Value, typename KeyHash = InstanceIDJenkinsHash>
class InstanceIDHashMap;
