// A downloaded connect configuration as the client parses it (ParseConfig over the defaults), and
// the client's stored values as it reads them back. Any input parses: the digest holds the fields.
#include "Runtime/CloudServices/ConnectConfig.h"
#include "Runtime/CloudServices/ConnectPersistentValues.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    const core::string text(reinterpret_cast<const char*>(data), size);
    VornaEngine::Connect::ConnectConfig config;
    VornaEngine::Connect::ParseConfig(text, config);
    AppendToDigest(digest, config.enabled);
    AppendToDigest(digest, config.protocol_version);
    AppendToDigest(digest, config.max_num_in_group);
    AppendToDigest(digest, config.archived_session_expiry_time_in_sec);
    AppendToDigest(digest, config.events_end_point.size());
    digest.append(config.events_end_point.data(), config.events_end_point.size());
    for (int32_t wait : config.dispatch_retry_in_sec)
        AppendToDigest(digest, wait);
    VornaEngine::Connect::PersistentValues values;
    AppendToDigest(digest, values.FromJson(text));
    AppendToDigest(digest, values.app_info_hash);
    AppendToDigest(digest, values.custom_event_time);
    digest.append(values.config_etag.data(), values.config_etag.size());
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
