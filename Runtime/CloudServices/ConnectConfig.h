// The connect client's configuration: what the remote configuration can change (whether the client
// runs, where events go, the envelope version, grouping, pauses, expiry and retry waits), with the
// defaults a client starts from, and the parse of a configuration text into it.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Utilities/EngineString.h"

namespace VornaEngine::Connect
{
// The built-in endpoints are empty: a client sends nothing until the project's settings (test
// mode) or a configuration names one.
inline constexpr const char kBuiltInEventsEndpoint[] = "";
inline constexpr const char kBuiltInConfigEndpoint[] = "";

struct ConnectConfig
{
    bool enabled = true;
    core::string events_end_point = kBuiltInEventsEndpoint;
    core::string config_url = kBuiltInConfigEndpoint;
    // Below 0: the client keeps its own version.
    int32_t protocol_version = -1;
    uint32_t max_num_in_group = 30;
    uint32_t max_timeout_in_sec = 300;
    uint32_t max_num_in_queue = 300;
    uint32_t max_continuous_request = 20;
    uint32_t max_continuous_request_timeout_in_sec = 60;
    uint32_t archived_session_expiry_time_in_sec = 2592000;
    std::vector<int32_t> dispatch_retry_in_sec {1, 2, 30, 60, 120, 300};
};

// At most this many retry waits are read from a configuration.
inline constexpr int32_t kMaxConfigRetryIntervals = 20;

// Members present with the right type replace the fields; an empty or broken text, missing members
// and members of other types change nothing. The retry list is replaced only by a list holding at
// least one integer among the first twenty elements.
void ParseConfig(const core::string& text, ConnectConfig& config);
}
