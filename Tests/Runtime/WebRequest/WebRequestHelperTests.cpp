/*
 * Exercises the engine-side building blocks of a web request without opening a connection: header
 * storage, redirect counting, status classes, error texts, platform number mapping and the upload
 * and download handlers. Most calls return a numeric web error, 0 for success, and the error text
 * test gives the wording for several of those numbers. Handlers are created with VORNA_NEW and
 * handed back with Release, so each test has to release what it makes.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/WebRequest/DownloadHandler.h"
#include "Runtime/WebRequest/HeaderHelper.h"
#include "Runtime/WebRequest/RedirectHelper.h"
#include "Runtime/WebRequest/StatusHelper.h"
#include "Runtime/WebRequest/TransportiPhone.h"
#include "Runtime/WebRequest/UploadHandler.h"
#include "Runtime/WebRequest/WebRequestErrors.h"

namespace
{
TEST(WebRequestHeaders, SetHeaderValidatesNamesValuesAndSystemNames)
{
    struct Case
    {
        const char* name;
        const char* value;
        uint32_t result;
    };
    // Code 32 refuses the name, 33 the value and 34 a name reserved for the engine. Parentheses
    // and backslashes pass only inside a closed quoted string, and a line break only when a blank
    // follows it, as in "folded". The reserved check for X-Vorna-Version depends on case: the
    // lower-case spelling is accepted.
    const Case cases[] = {
        {"X-Fine", "plain value", 0},
        {"", "v", 32},
        {"Bad Name", "v", 32},
        {"Bad:Name", "v", 32},
        {"Bad\x7f", "v", 32},
        {"X-Value", "caf\xc3\xa9", 33},
        {"X-Value", "a (comment)", 33},
        {"X-Value", "\"a (quoted)\"", 0},
        {"X-Value", "\"unterminated", 33},
        {"X-Value", "back\\slash", 33},
        {"X-Value", "\"esc\\\"aped\"", 0},
        {"X-Value", "folded\r\n line", 0},
        {"X-Value", "bare\r\nline", 33},
        {"X-Value", "tab\there", 33},
        {"X-Value", "del\x7f", 33},
        {"X-Vorna-Version", "1", 34},
        {"x-vorna-version", "1", 0},
        {"Content-Length", "5", 34},
        {"User-Agent", "me", 34},
        {"DNT", "1", 34},
    };
    for (const Case& c : cases)
    {
        HeaderHelper headers;
        EXPECT_EQ(headers.SetHeader(c.name, c.value, true), c.result) << c.name << " = " << c.value;
        // A refused header must leave the collection empty, so the count doubles as a check that
        // nothing was stored before validation failed.
        EXPECT_EQ(headers.GetCount(), c.result == 0 ? 1u : 0u) << c.name;
    }
}

TEST(WebRequestHeaders, NamesIgnoreCaseAndRepeatedValuesJoin)
{
    HeaderHelper headers;
    EXPECT_EQ(headers.SetHeader("content-type", "text/plain", true), 0u);
    ASSERT_NE(headers.Get("Content-Type"), nullptr);
    EXPECT_EQ(*headers.Get("CONTENT-TYPE"), "text/plain");
    // With true as the last argument a later value replaces the earlier one, but the first
    // spelling of the name stays, as the lower-case name in the final text shows. With false, as
    // for Accept, values join with a comma.
    headers.Set("x-vorna-version", "script", true);
    headers.Set("X-Vorna-Version", "engine", true);
    EXPECT_EQ(headers.GetCount(), 2u);
    EXPECT_EQ(*headers.Get("X-Vorna-Version"), "engine");
    headers.Set("Accept", "a", false);
    headers.Set("accept", "b", false);
    EXPECT_EQ(*headers.Get("Accept"), "a,b");
    EXPECT_EQ(headers.ToString(), "Accept: a,b\r\ncontent-type: text/plain\r\nx-vorna-version: engine\r\n");
}

TEST(WebRequestHeaders, ParseHeadersReadsTheShellsHeaderText)
{
    HeaderHelper headers;
    // Both line feeds and carriage return pairs end a line. Blanks before a value are skipped
    // while those after it stay, a line without a colon is dropped, and the empty line does not
    // end parsing, so "Last" is still read.
    headers.ParseHeaders("Status: HTTP/1.1 200 OK\nSet-Cookie: a=1\nno colon here\nSet-Cookie: b=2\nEmpty:   \n"
                         "Spaced:  keeps trailing  \r\n\r\nLast:x");
    EXPECT_EQ(*headers.Get("Status"), "HTTP/1.1 200 OK");
    EXPECT_EQ(*headers.Get("set-cookie"), "a=1,b=2");
    EXPECT_EQ(*headers.Get("Empty"), "");
    EXPECT_EQ(*headers.Get("Spaced"), "keeps trailing  ");
    EXPECT_EQ(*headers.Get("Last"), "x");
    EXPECT_EQ(headers.GetCount(), 5u);

    HeaderHelper blank;
    blank.ParseHeaders(" \r\n\t");
    EXPECT_EQ(blank.GetCount(), 0u);
}

TEST(WebRequestRedirects, LimitsAndCounts)
{
    RedirectHelper redirects;
    EXPECT_EQ(redirects.GetRedirectLimit(), 32u);
    // One above the maximum is refused. Any check of the limit after this must not rely on 129;
    // the negative value below is accepted and means unlimited.
    EXPECT_EQ(redirects.SetRedirectLimit(129), 29u);
    EXPECT_EQ(redirects.SetRedirectLimit(-5), 0u);
    EXPECT_EQ(redirects.GetRedirectLimit(), RedirectHelper::kUnlimited);
    EXPECT_EQ(redirects.SetRedirectLimit(0), 0u);
    // A status that is no redirect passes even with a limit of 0, while the first real redirect
    // already exceeds it and gives 18.
    EXPECT_EQ(redirects.CountRedirect(200), 0u);
    EXPECT_EQ(redirects.CountRedirect(302), 18u);
    // The same value was accepted before the counting; once a redirect has been counted, even a
    // valid limit is refused.
    EXPECT_EQ(redirects.SetRedirectLimit(0), 29u);

    RedirectHelper two;
    two.SetRedirectLimit(2);
    // A limit of 2 lets two redirects through; the third returns the error.
    EXPECT_EQ(two.CountRedirect(301), 0u);
    EXPECT_EQ(two.CountRedirect(307), 0u);
    EXPECT_EQ(two.CountRedirect(303), 18u);

    struct StatusCase
    {
        int64_t status;
        bool redirect;
        bool final;
        bool forcesGet;
    };
    // 304, 306 and 308 count as final answers, not redirects, although they are in the 300 range,
    // and the 100 range is neither. Only 302 and 303 turn the next request into a GET; 300, 301
    // and 307 do not.
    const StatusCase statuses[] = {{100, false, false, false}, {101, false, false, false}, {200, false, true, false},
                                   {300, true, false, false},  {301, true, false, false},  {302, true, false, true},
                                   {303, true, false, true},   {304, false, true, false},  {306, false, true, false},
                                   {307, true, false, false},  {308, false, true, false},  {404, false, true, false}};
    for (const StatusCase& c : statuses)
    {
        StatusHelper response;
        response.SetStatus(c.status);
        EXPECT_EQ(response.IsRedirect(), c.redirect) << c.status;
        EXPECT_EQ(response.IsFinal(), c.final) << c.status;
        EXPECT_EQ(RedirectHelper::ForcesGet(c.status), c.forcesGet) << c.status;
        EXPECT_EQ(response.IsError(), c.status >= 400) << c.status;
    }
}

TEST(WebRequestErrorTexts, EveryCodeHasItsText)
{
    // Codes 0, 1 and 39 have no text and return null, so a caller has to check before printing.
    EXPECT_EQ(GetWebErrorText(0), nullptr);
    EXPECT_EQ(GetWebErrorText(1), nullptr);
    EXPECT_STREQ(GetWebErrorText(2), "Unknown Error");
    EXPECT_STREQ(GetWebErrorText(17), "Request aborted");
    EXPECT_STREQ(GetWebErrorText(30), "Encountered invalid redirect (missing Location header?)");
    EXPECT_STREQ(GetWebErrorText(38), "No Internet Connection");
    EXPECT_EQ(GetWebErrorText(39), nullptr);
}

TEST(WebRequestTransport, PlatformNumbersMethodsAndTimeouts)
{
    // Several platform numbers share one web error, for example -1015 and -1016. The last three
    // have no mapping of their own and end up at 2, whose text is "Unknown Error".
    const std::pair<int64_t, uint32_t> errors[] = {
        {-999, 17}, {-1001, 14}, {-1003, 7},  {-1004, 8},  {-1007, 18}, {-1009, 38}, {-1010, 30}, {-1015, 26},
        {-1016, 26}, {-1102, 12}, {-1200, 16}, {-1201, 23}, {-1206, 23}, {-3003, 11}, {-72007, 14}, {122, 27},
        {300, 20},  {303, 32},   {305, 5},    {306, 6},    {404, 2},    {-1000, 2},  {-1, 2}};
    for (const auto& [number, code] : errors)
        EXPECT_EQ(TransportiPhone::MapPlatformErrorToWebError(number), code) << number;
    EXPECT_STREQ(TransportiPhone::GetMethodText(3, nullptr), "HEAD");
    // Code 4 returns the custom text passed in; a code outside the known ones gives "unknown"
    // instead of failing.
    EXPECT_STREQ(TransportiPhone::GetMethodText(4, "PATCH"), "PATCH");
    EXPECT_STREQ(TransportiPhone::GetMethodText(7, nullptr), "unknown");
    EXPECT_EQ(TransportiPhone::TimeoutSecondsForShell(0), 0u);
    EXPECT_EQ(TransportiPhone::TimeoutSecondsForShell(1), 1u);
    // Milliseconds become whole seconds, rounded down, but a non-zero timeout stays at least 1:
    // 999 gives 1 instead of 0, and 2500 gives 2.
    EXPECT_EQ(TransportiPhone::TimeoutSecondsForShell(999), 1u);
    EXPECT_EQ(TransportiPhone::TimeoutSecondsForShell(2500), 2u);
    // The marker for no timeout passes through undivided.
    EXPECT_EQ(TransportiPhone::TimeoutSecondsForShell(TransportiPhone::kNoTimeout), TransportiPhone::kNoTimeout);

    TransportiPhone aborted;
    aborted.Abort();
    EXPECT_EQ(aborted.GetErrorCode(), 17u);
    EXPECT_EQ(aborted.GetResponseStatus(), -1);
}

TEST(WebRequestHandlers, UploadRawReadsItsCopyOnce)
{
    UploadHandlerRaw* empty = VORNA_NEW(UploadHandlerRaw, kMemWebRequest)(nullptr, 0);
    uint8_t buffer[8] = {};
    // A handler that has no data at all answers kNoData, which differs from the 0 returned further
    // down once real data has been read to its end.
    EXPECT_EQ(empty->ReadData(buffer, 1, 8), UploadHandler::kNoData);
    EXPECT_FLOAT_EQ(empty->GetProgress(), 1.0f);
    empty->Release();

    const char payload[] = "abcdef";
    UploadHandlerRaw* raw = VORNA_NEW(UploadHandlerRaw, kMemWebRequest)(payload, 6);
    // The handler keeps its own copy, so the caller's array need not outlive it. The size 6 leaves
    // out the literal's terminator.
    EXPECT_NE(raw->GetData(), reinterpret_cast<const uint8_t*>(payload));
    // The two numbers multiply: up to 2 * 2 = 4 bytes are read, leaving 2 of the 6.
    EXPECT_EQ(raw->ReadData(buffer, 2, 2), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "abcd");
    EXPECT_EQ(raw->GetRemaining(), 2u);
    EXPECT_FLOAT_EQ(raw->GetProgress(), 4.0f / 6.0f);
    EXPECT_EQ(raw->ReadData(buffer, 1, 8), 2u);
    EXPECT_EQ(raw->ReadData(buffer, 1, 8), 0u);
    // Rewinds to the start, so the same payload can be read again.
    raw->Reset();
    EXPECT_EQ(raw->GetRemaining(), 6u);
    raw->Release();
}

TEST(WebRequestHandlers, BufferProgressDividesByTheAnnouncedLengthButReservesLittle)
{
    DownloadHandlerBuffer* buffer = VORNA_NEW(DownloadHandlerBuffer, kMemWebRequest)();
    EXPECT_FLOAT_EQ(buffer->GetProgress(), 0.0f);
    buffer->OnContentLength(1000);
    // The later, smaller length does not take over: 250 received bytes give 250 / 1000 = 0.25,
    // where 400 would have given 0.625.
    buffer->OnContentLength(400);
    const std::vector<uint8_t> bytes(250, 7);
    EXPECT_EQ(buffer->ReceiveData(bytes.data(), 250), 250u);
    EXPECT_FLOAT_EQ(buffer->GetProgress(), 0.25f);
    EXPECT_EQ(buffer->GetBytesReceived(), 250u);
    buffer->OnCompleteContent();
    EXPECT_TRUE(buffer->IsDone());
    // Completion sets the progress to 1 even though 250 of the announced 1000 bytes arrived.
    EXPECT_FLOAT_EQ(buffer->GetProgress(), 1.0f);
    buffer->Release();

    // A claimed length of 4 GB reserves no more than 16 MB ahead.
    DownloadHandlerBuffer* huge = VORNA_NEW(DownloadHandlerBuffer, kMemWebRequest)();
    huge->OnContentLength(4ull << 30);
    EXPECT_LE(huge->GetBytes().capacity(), DownloadHandlerBuffer::kMaxReserveAhead);
    huge->ReceiveData(bytes.data(), 250);
    EXPECT_LT(huge->GetProgress(), 0.001f);
    huge->Release();

    // Without an announced length the progress is the size over the array's capacity.
    DownloadHandlerBuffer* unknown = VORNA_NEW(DownloadHandlerBuffer, kMemWebRequest)();
    unknown->ReceiveData(bytes.data(), 250);
    EXPECT_FLOAT_EQ(unknown->GetProgress(), 250.0f / static_cast<float>(unknown->GetBytes().capacity()));
    unknown->Release();
}
}
