#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/SystemUri.h"
#include "ScriptingAPI/Networking/WebRequestUtils.h"
#include "Tests/ManagedExceptionTestSupport.h"

TEST(WebRequestUtils, RedirectTargetsResolveAgainstTheCurrentURL)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/to?x=1", "http://127.0.0.1:8080/to?x=1"},
        {"sibling", "http://127.0.0.1:8080/from/sibling"},
        {"https://other.example/path", "https://other.example/path"},
        {"file:///etc/passwd", "file:///etc/passwd"},
    };
    for (const auto& [location, expected] : cases)
    {
        Managed::Ref<System::String> target = VornaEngineInternal::WebRequestUtils::RedirectTo(
            System::String::New("http://127.0.0.1:8080/from/here").Get(), System::String::New(location).Get());
        EXPECT_EQ(target->ToUTF8(), expected) << location;
    }
    EXPECT_NE(MessageRaisedBy<System::UriFormatException>([] {
                  VornaEngineInternal::WebRequestUtils::RedirectTo(System::String::New("http://host/").Get(),
                                                                   System::String::New("bad target").Get());
              }),
              "nothing raised");
}
