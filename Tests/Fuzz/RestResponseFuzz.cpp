// An analytics request's answer as the REST client parses it (WWWRestClient::ParseResponse): the
// server's header text and, after the input's first NUL byte when it has one, the transfer's
// error text. Any input parses: the digest holds the response code and the lower-cased headers.
#include <cstring>

#include "Runtime/CloudServices/RestClient.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    const char* text = reinterpret_cast<const char*>(data);
    const void* nul = std::memchr(text, 0, size);
    const size_t headerLength = nul != nullptr ? size_t(static_cast<const char*>(nul) - text) : size;
    const core::string headerText(text, headerLength);
    const core::string errorText = nul != nullptr ? core::string(text + headerLength + 1, size - headerLength - 1) : core::string();
    VornaEngine::CloudWebService::WWWRestHeaderMap headers;
    const int32_t code =
        VornaEngine::CloudWebService::WWWRestClient::ParseResponse(headerText, nul != nullptr ? errorText.c_str() : nullptr, headers);
    AppendToDigest(digest, code);
    for (const auto& [name, value] : headers)
    {
        AppendToDigest(digest, name.size());
        digest.append(name.data(), name.size());
        AppendToDigest(digest, value.size());
        digest.append(value.data(), value.size());
    }
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
