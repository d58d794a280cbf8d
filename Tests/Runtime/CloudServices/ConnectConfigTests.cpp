// The connect client's configuration parse and the values it keeps between runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/CloudServices/ConnectConfig.h"
#include "Runtime/CloudServices/ConnectPersistentValues.h"
#include "Runtime/CloudServices/JsonObjectViews.h"
#include "Tests/LogRecorderForTests.h"

namespace
{
using VornaEngine::Connect::ConnectConfig;
using VornaEngine::Connect::ParseConfig;
using VornaEngine::Connect::PersistentValues;

// Writes each interval followed by a space, the last one too, so {4, 9} reads "4 9 " and an empty
// list would read "". The expected texts below rely on that trailing space.
std::string Retries(const ConnectConfig& config)
{
    std::string text;
    for (int32_t value : config.dispatch_retry_in_sec)
        text += std::to_string(value) + " ";
    return text;
}

// The defaults are pinned first because every row below parses into a fresh config: a field the
// row's text does not validly set must still show the value checked here.
TEST(ConnectConfig, MembersOfTheRightTypeReplaceTheirFieldsAndEverythingElseKeepsThem)
{
    const ConnectConfig defaults;
    EXPECT_TRUE(defaults.enabled);
    EXPECT_EQ("", defaults.events_end_point);
    EXPECT_EQ("", defaults.config_url);
    EXPECT_EQ(-1, defaults.protocol_version);
    EXPECT_EQ("1 2 30 60 120 300 ", Retries(defaults));
    EXPECT_EQ(2592000u, defaults.archived_session_expiry_time_in_sec);

    struct Case
    {
        const char* text;
        bool enabled;
        const char* events;
        int32_t protocol;
        uint32_t inGroup;
        uint32_t pause;
        const char* retries;
    };
    // An empty text, a cut-off text and an array at the root all leave the defaults. Values are
    // not converted between types, so "protocol_version":"2" stays at -1, and the unknown member
    // extra is passed over. Of 25 retry intervals the first 20 are kept. Elements that are not
    // numbers are skipped, which makes ["a",4,"b",9] into 4 and 9, but a list that yields no
    // number at all keeps the default list. Groups count only inside "connect", as the last row
    // shows.
    const Case cases[] = {
        {"", true, "", -1, 30, 60, "1 2 30 60 120 300 "},
        {"{\"connect\":", true, "", -1, 30, 60, "1 2 30 60 120 300 "},
        {"[1,2]", true, "", -1, 30, 60, "1 2 30 60 120 300 "},
        {R"({"connect":{"enabled":false,"events_end_point":"http://127.0.0.1:1/e","protocol_version":2}})", false,
         "http://127.0.0.1:1/e", 2, 30, 60, "1 2 30 60 120 300 "},
        {R"({"connect":{"enabled":"no","events_end_point":5,"protocol_version":"2","extra":1}})", true, "", -1, 30, 60,
         "1 2 30 60 120 300 "},
        {R"({"connect":{"session":{"grouping":{"max_num_in_group":5,"max_continuous_request_timeout_in_sec":7,"max_num_in_queue":"x"}}}})",
         true, "", -1, 5, 7, "1 2 30 60 120 300 "},
        {R"({"connect":{"session":{"dispatch_retry_in_sec":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25]}}})",
         true, "", -1, 30, 60, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 "},
        {R"({"connect":{"session":{"dispatch_retry_in_sec":["1","2"]}}})", true, "", -1, 30, 60, "1 2 30 60 120 300 "},
        {R"({"connect":{"session":{"dispatch_retry_in_sec":["a",4,"b",9]}}})", true, "", -1, 30, 60, "4 9 "},
        {R"({"connect":{"session":{"dispatch_retry_in_sec":[]}}})", true, "", -1, 30, 60, "1 2 30 60 120 300 "},
        {R"({"session":{"grouping":{"max_num_in_group":5}}})", true, "", -1, 30, 60, "1 2 30 60 120 300 "},
    };
    for (const Case& c : cases)
    {
        ConnectConfig config;
        ParseConfig(c.text, config);
        EXPECT_EQ(c.enabled, config.enabled) << c.text;
        EXPECT_EQ(c.events, config.events_end_point) << c.text;
        EXPECT_EQ(c.protocol, config.protocol_version) << c.text;
        EXPECT_EQ(c.inGroup, config.max_num_in_group) << c.text;
        EXPECT_EQ(c.pause, config.max_continuous_request_timeout_in_sec) << c.text;
        EXPECT_EQ(c.retries, Retries(config)) << c.text;
        // No row gives this field a number, and one gives it the string "x", so it has no column
        // and must hold its default throughout.
        EXPECT_EQ(300u, config.max_num_in_queue) << c.text;
    }
}

// Nesting as deep as a downloaded text likes would recurse as deep in the parse: past the bound the
// text is refused with an error, within it the configuration applies.
TEST(ConnectConfig, TextNestedPastTheDepthBoundIsRefusedWithAnErrorAndTextWithinItApplies)
{
    // nested(2) gives "[[]]": a well-formed array that many levels deep, so only its depth can be
    // a reason to refuse it.
    const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The root object and the connect object take two levels themselves, so the array gets two
    // fewer than the bound and the whole text reaches it exactly: 62 brackets for the 64 levels
    // named in the error.
    const std::string withinBound =
        R"({"connect":{"protocol_version":2,"extra":)" + nested(VornaEngine::CloudWebService::kMaxJsonDepth - 2) + "}}";
    const std::string pastBound = R"({"connect":{"protocol_version":2,"extra":)" + nested(200000) + "}}";

    LogRecorderForTests log;
    ConnectConfig config;
    ParseConfig(withinBound, config);
    EXPECT_EQ(2, config.protocol_version);
    EXPECT_TRUE(log.entries.empty());

    // The protocol version stands before the deep member in the text, so finding -1 here shows
    // that a refused text applies nothing, not even what precedes the nesting.
    ConnectConfig refused;
    ParseConfig(pastBound, refused);
    EXPECT_EQ(-1, refused.protocol_version);
    PersistentValues values;
    EXPECT_FALSE(values.FromJson(("{\"app_ver\":" + nested(200000) + "}").c_str()));
    // One error comes from the configuration parse and one from the persistent values, so both
    // readers keep the same bound.
    ASSERT_EQ(2u, log.entries.size());
    for (const LoggedMessageForTests& entry : log.entries)
    {
        EXPECT_EQ(kLogTypeError, entry.type);
        EXPECT_NE(std::string::npos, entry.message.find("nested deeper than 64 levels")) << entry.message;
    }
}

TEST(ConnectPersistentValues, TheStoredTextKeepsTheMemberOrderAndReadsBackOrLeavesTheValues)
{
    PersistentValues values;
    // The quotes belong to the tag itself, so they must be escaped in the stored text and come
    // back unescaped.
    values.config_etag = "\"v1\"";
    values.engine_ver = "1.2";
    values.app_ver = "3.4";
    // Above the largest signed 32-bit value, 2147483647, so a round trip through a signed int
    // would show. The event time of 1 << 40 does the same for any 32-bit step.
    values.app_info_hash = 4000000000u;
    values.app_installed = true;
    values.custom_event_time = 1ull << 40;
    values.custom_event_count = 7;
    core::string text;
    values.ToJson(text);
    EXPECT_EQ(R"({"config_etag":"\"v1\"","app_info_hash":4000000000,"app_installed":true,"engine_ver":"1.2","app_ver":"3.4",)"
              R"("custom_event_time":1099511627776,"custom_event_count":7})",
              text);

    PersistentValues read;
    EXPECT_TRUE(read.FromJson(text));
    EXPECT_EQ("\"v1\"", read.config_etag);
    EXPECT_EQ("3.4", read.app_ver);
    EXPECT_EQ(4000000000u, read.app_info_hash);
    EXPECT_TRUE(read.app_installed);
    EXPECT_EQ(1ull << 40, read.custom_event_time);
    EXPECT_EQ(7u, read.custom_event_count);

    // A member of another type keeps its field; a broken or empty text changes nothing.
    EXPECT_TRUE(read.FromJson(R"({"app_ver":9,"app_installed":false})"));
    EXPECT_EQ("3.4", read.app_ver);
    EXPECT_FALSE(read.app_installed);
    for (const char* broken : {"", "{\"app_ver\":", "not json"})
    {
        // The object is new for each broken text, so a change made by one cannot hide behind
        // another.
        PersistentValues untouched;
        untouched.app_ver = "kept";
        EXPECT_FALSE(untouched.FromJson(broken)) << broken;
        EXPECT_EQ("kept", untouched.app_ver);
        EXPECT_FALSE(untouched.app_installed);
    }
}
}
