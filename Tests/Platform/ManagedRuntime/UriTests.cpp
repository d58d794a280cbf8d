/*
 * Checks that managed Uri objects parse texts according to the requested kind and resolve
 * references against an absolute base. Objects are made in two steps, New and then a Construct
 * method, and bad text raises from the second. The tests compare both the resulting text and the
 * exact exception messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/SystemUri.h"
#include "Tests/ManagedExceptionTestSupport.h"

using namespace Managed;

namespace
{
Ref<System::Uri> MakeUri(const char* text, System::UriKind kind)
{
    Ref<System::Uri> uri = New<System::Uri>();
    // The temporary string lives until the end of this statement, so the raw pointer stays valid
    // throughout the call.
    uri->ConstructWithKind(System::String::New(text).Get(), kind);
    return uri;
}
}

TEST(ManagedUri, ParsesAbsoluteAndRelativeTextsByKind)
{
    struct Case
    {
        const char* text;
        System::UriKind kind;
        bool absolute;
        const char* shown;
    };
    const Case cases[] = {
        {"https://Example.com:8443/a/b?q=1#f", System::kUriKindAbsolute, true, "https://Example.com:8443/a/b?q=1#f"},
        {"http://host", System::kUriKindRelativeOrAbsolute, true, "http://host/"},
        {"/rooted/path?x", System::kUriKindRelative, false, "/rooted/path?x"},
        {"next.html", System::kUriKindRelativeOrAbsolute, false, "next.html"},
        {"file:///tmp/x", System::kUriKindAbsolute, true, "file:///tmp/x"},
    };
    for (const Case& c : cases)
    {
        Ref<System::Uri> uri = MakeUri(c.text, c.kind);
        EXPECT_EQ(uri->GetIsAbsoluteUri(), c.absolute) << c.text;
        EXPECT_EQ(uri->ToString()->ToUTF8(), c.shown) << c.text;
        EXPECT_EQ(uri->GetOriginalString()->ToUTF8(), c.text);
    }
    EXPECT_EQ(MessageRaisedBy<System::UriFormatException>([] { MakeUri("no scheme", System::kUriKindAbsolute); }),
              "Invalid URI: The format of the URI could not be determined.");
    // A text with a scheme but a broken host raises; it does not fall back to being a relative
    // reference.
    EXPECT_EQ(MessageRaisedBy<System::UriFormatException>([] { MakeUri("http://a b/", System::kUriKindRelativeOrAbsolute); }),
              "Invalid URI: The URI is not a relative reference.");
    EXPECT_EQ(MessageRaisedBy<System::UriFormatException>([] { MakeUri("http://host/", System::kUriKindRelative); }),
              "Invalid URI: The URI is not a relative reference.");
    // Construction succeeds here; the exception comes from asking a relative Uri for its absolute
    // form.
    EXPECT_EQ(MessageRaisedBy<System::InvalidOperationException>([] { MakeUri("x", System::kUriKindRelative)->GetAbsoluteUri(); }),
              "This operation is not supported for a relative URI.");
}

TEST(ManagedUri, ResolvesReferencesAgainstAnAbsoluteBase)
{
    Ref<System::Uri> base = New<System::Uri>();
    base->ConstructAbsolute(System::String::New("http://host:81/dir/page.html?old=1").Get());
    // "other.html" replaces the last path segment, while "?only=query" keeps page.html and swaps
    // the query. "//elsewhere/p" takes only the scheme from the base, dropping port 81.
    const std::pair<const char*, const char*> cases[] = {
        {"other.html", "http://host:81/dir/other.html"},
        {"../up?x=2", "http://host:81/up?x=2"},
        {"/root", "http://host:81/root"},
        {"?only=query", "http://host:81/dir/page.html?only=query"},
        {"//elsewhere/p", "http://elsewhere/p"},
        {"https://abs/", "https://abs/"},
    };
    for (const auto& [reference, expected] : cases)
    {
        Ref<System::Uri> resolved = New<System::Uri>();
        resolved->ConstructRelativeTo(base.Get(), System::String::New(reference).Get());
        EXPECT_EQ(resolved->GetAbsoluteUri()->ToUTF8(), expected) << reference;
    }
}
