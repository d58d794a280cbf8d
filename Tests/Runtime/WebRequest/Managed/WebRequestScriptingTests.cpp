// The scripts' web classes over the engine: request checks and builders, forms and encoders, and the
// legacy WWW against a server on 127.0.0.1.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <functional>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/ManagedRuntime/SystemIO.h"
#include "Platform/Shell/WebTransfer.h"
#include "Platform/ManagedRuntime/SystemText.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Player/WWW.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/VersionString.h"
#include "Runtime/WebRequest/VornaWebRequest.h"
#include "Runtime/WebRequest/WebRequestModule.h"
#include "ScriptingAPI/Core/AsyncOperation.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Networking/VornaWebRequest.h"
#include "ScriptingAPI/Networking/WWW.h"
#include "ScriptingAPI/Networking/WebForm.h"
#include "ScriptingAPI/Networking/WebRequestHandlers.h"
#include "ScriptingAPI/Networking/WebRequestUtils.h"
#include "ScriptingAPI/Networking/WebTranscoder.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/LoopbackHttpServerForTests.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/Runtime/WebRequest/WebRequestModuleForTests.h"

namespace
{
using Managed::Ref;
using System::String;
using VornaEngine::WebForm;
using VornaEngine::WebTranscoder;
using ScriptRequest = VornaEngine::Networking::VornaWebRequest;
using ScriptWWW = VornaEngine::WWW;

Ref<String> S(const char* text)
{
    return String::New(text);
}

// The result is built before the temporary UTF-8 text dies at the end of the return statement. A
// null reference becomes "<null>", so it can't be mistaken for an empty string.
std::string Text(const Ref<String>& text)
{
    return text ? text->ToUTF8().c_str() : "<null>";
}

// The length comes from the array, so zero bytes inside the data survive, unlike in Text, which
// stops at the first one.
std::string BytesText(System::Array* bytes)
{
    return bytes == nullptr ? "<null>" : std::string(static_cast<const char*>(bytes->GetElementAddress(0, 1)), size_t(bytes->GetLength()));
}

// An empty text gives an empty array, not a null reference; the copy is skipped because there is
// no first element to write to.
Ref<System::Array> Bytes(const std::string& text)
{
    Ref<System::Array> bytes = System::Array::NewOf<uint8_t>(int64_t(text.size()));
    if (!text.empty())
        std::memcpy(bytes->GetElementAddress(0, 1), text.data(), text.size());
    return bytes;
}

// A form part whose answers are plain public fields, so a test can change one between two
// encodings. A field left unset is a null reference, which the encoder sees as a part without that
// item.
class Section : public VornaEngine::Networking::IFormPart
{
    VORNA_CLASS(Section, VornaEngine::Networking::IFormPart)
public:
    Ref<String> GetSectionName() override { return m_Name; }
    Ref<System::Array> GetSectionData() override { return m_Data; }
    Ref<String> GetFileName() override { return m_File; }
    Ref<String> GetContentType() override { return m_Type; }
    Ref<String> m_Name;
    Ref<System::Array> m_Data;
    Ref<String> m_File;
    Ref<String> m_Type;
};

// Runs each test with a fresh web request module and loopback server. After the module stops, no
// engine request may be alive, so a test that forgets to dispose a script object holding one fails
// in TearDown.
class WebScriptingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_WebRequests.Start();
    }
    void TearDown() override
    {
        m_WebRequests.Stop();
        EXPECT_EQ(GetLiveWebRequestCount(), 0u);
    }

    // Polls a condition for up to 20 seconds while running the main thread's jobs, since
    // completions are delivered there and would otherwise not arrive. The closing assertion leaves
    // this function alone, not the calling test, which goes on after a timeout with a recorded
    // failure.
    template<class Done>
    static void WaitFor(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            RunMainThreadJob();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }

    // Without a body the plain URL constructor is used, otherwise the one that takes a body and
    // headers, with no headers. An empty array is not null, so it takes the second path. The
    // caller disposes the returned object.
    Ref<ScriptWWW> Fetch(const std::string& url, System::Array* body = nullptr)
    {
        Ref<ScriptWWW> www = Managed::New<ScriptWWW>();
        if (body == nullptr)
            www->ConstructFromUrl(S(url.c_str()).Get());
        else
            www->ConstructWithHeaders(S(url.c_str()).Get(), body, nullptr);
        WaitFor([&] { return www->GetIsDone(); });
        return www;
    }

    WebRequestModuleForTests m_WebRequests;
    LoopbackHttpServer m_Server;
};
}

VORNA_CLASS_BEGIN(Section, "Tests", "Section", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
VORNA_CLASS_END

TEST_F(WebScriptingTest, VerbsAreUpperCasedAndTheFourKnownOnesStoredByCode)
{
    struct Case
    {
        const char* verb;
        int32_t code;
        const char* read;
    };
    // The expected codes are 0 for GET, 1 for POST, 2 for PUT and 3 for HEAD. "patch" gets 4,
    // which says nothing about the verb, so its upper-cased text has to be kept as well.
    const Case cases[] = {{"post", 1, "POST"}, {"Get", 0, "GET"}, {"PUT", 2, "PUT"}, {"head", 3, "HEAD"}, {"patch", 4, "PATCH"}};
    for (const Case& each : cases)
    {
        Ref<ScriptRequest> request = Managed::New<ScriptRequest>();
        request->SetMethod(S(each.verb).Get());
        EXPECT_EQ(Text(request->GetMethod()), each.read);
        // The leading :: picks the engine's class; the script class of the same name is a wrapper
        // that keeps the engine object in m_Ptr.
        EXPECT_EQ(static_cast<::VornaWebRequest*>(request->m_Ptr)->GetMethod(), each.code) << each.verb;
        request->Dispose();
    }
    Ref<ScriptRequest> request = Managed::New<ScriptRequest>();
    // The helper's result is "nothing raised" when the call returns normally, so this checks that
    // an ArgumentException comes without pinning its text.
    EXPECT_NE(MessageRaisedBy<System::ArgumentException>([&] { request->SetMethod(S("").Get()); }), "nothing raised");
    request->Dispose();
    Ref<ScriptRequest> deleted = ScriptRequest::CreateDelete(S("http://127.0.0.1/x").Get());
    EXPECT_EQ(Text(deleted->GetMethod()), "DELETE");
    deleted->Dispose();
}

TEST_F(WebScriptingTest, HeaderNamesAndValuesScriptsMayNotSet)
{
    struct Case
    {
        // UTF-16 text, so an accented letter or a control character is one unit in the managed
        // string, with no UTF-8 decoding in between.
        const char16_t* name;
        bool allowed;
    };
    // "USER-AGENT" shows that reserved names are matched without regard to case. A blank or a tab
    // inside a name refuses it, as does an empty name, while an accented letter is accepted.
    const Case names[] = {{u"Host", false},         {u"USER-AGENT", false},  {u"X-Vorna-Version", false}, {u"Sec-Fetch", false},
                          {u"Proxy-Thing", false},  {u"a b", false},         {u"a\tb", false},            {u"X-Caf\u00e9", true},
                          {u"X-Custom", true},      {u"", false}};
    for (const Case& each : names)
    {
        const std::u16string name(each.name);
        EXPECT_EQ(ScriptRequest::IsHeaderNameAllowed(String::New(name.data(), int32_t(name.size())).Get()), each.allowed);
    }
    // Values follow looser rules than names: blanks and the empty text are allowed, but a tab or
    // the delete character still refuses the value.
    const Case values[] = {{u"a\tb", false}, {u"a b", true}, {u"caf\u00e9", true}, {u"", true}, {u"x\x7f", false}};
    for (const Case& each : values)
    {
        const std::u16string value(each.name);
        EXPECT_EQ(ScriptRequest::IsHeaderValueAllowed(String::New(value.data(), int32_t(value.size())).Get()), each.allowed);
    }
    Ref<ScriptRequest> request = Managed::New<ScriptRequest>();
    EXPECT_NE(MessageRaisedBy<System::ArgumentException>([&] { request->SetRequestHeader(S("Host").Get(), S("x").Get()); }),
              "nothing raised");
    EXPECT_NE(MessageRaisedBy<System::ArgumentException>([&] { request->SetRequestHeader(S("X-A").Get(), nullptr); }), "nothing raised");
    // An empty value is stored and read back as empty, whereas the null value above raises. The
    // lookup uses another case to show that stored names ignore it.
    request->SetRequestHeader(S("X-A").Get(), S("").Get());
    EXPECT_EQ(Text(request->GetRequestHeader(S("x-a").Get())), "");
    request->Dispose();
}

TEST_F(WebScriptingTest, EverySetterOfASentRequestRaisesItsOwnText)
{
    m_Server.Answer("/done", {200, {}, "ok"});
    Ref<ScriptRequest> request = ScriptRequest::CreateGet(S(m_Server.URL("/done").c_str()).Get());
    EXPECT_EQ(request->GetRedirectLimit(), 32);
    // A negative limit is accepted and read back unchanged. 129 is the first value above the
    // allowed maximum.
    request->SetRedirectLimit(-1);
    EXPECT_EQ(request->GetRedirectLimit(), -1);
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { request->SetRedirectLimit(129); }),
              "Cannot set a redirect limit higher than 128 redirects");
    // Unlike the redirect limit, a negative timeout is not kept: -3 reads back as 0.
    request->SetTimeout(-3);
    EXPECT_EQ(request->GetTimeout(), 0);
    request->SetTimeout(7);
    EXPECT_EQ(request->GetTimeout(), 7);
    // Before sending there is neither progress nor a response, and both report -1, which can't be
    // confused with 0 percent.
    EXPECT_FLOAT_EQ(request->GetUploadProgress(), -1.0f);
    EXPECT_EQ(request->GetResponseCode(), -1);
    Ref<VornaEngine::AsyncOperation> operation = request->Send();
    ASSERT_TRUE(operation);
    WaitFor([&] { return request->GetIsDone(); });
    EXPECT_EQ(request->GetResponseCode(), 200);
    EXPECT_EQ(Text(request->GetResponseHeaders()->GetItem(S("content-length"))), "2");

    using Setter = std::function<void()>;
    // The table holds calls, not results: each one runs in the loop below, after the request has
    // finished. Null handlers are passed on purpose, because the sent state has to be what raises,
    // whatever the argument. POST and PATCH cover both ways of storing a verb, by code and as
    // text.
    const std::pair<Setter, const char*> setters[] = {
        {[&] { request->SetMethod(S("POST").Get()); }, "VornaWebRequest has already been sent and its request method can no longer be altered"},
        {[&] { request->SetMethod(S("PATCH").Get()); }, "VornaWebRequest has already been sent and its request method can no longer be altered"},
        {[&] { request->SetUrl(S("http://127.0.0.1/").Get()); }, "VornaWebRequest has already been sent and its URL cannot be altered"},
        {[&] { request->SetUseHttpContinue(false); }, "VornaWebRequest has already been sent and its 100-Continue setting cannot be altered"},
        {[&] { request->SetRedirectLimit(3); }, "VornaWebRequest has already been sent and its redirect limit cannot be altered"},
        {[&] { request->SetChunkedTransfer(false); },
         "VornaWebRequest has already been sent and its chunked transfer encoding setting cannot be altered"},
        {[&] { request->SetRequestHeader(S("X-A").Get(), S("b").Get()); },
         "VornaWebRequest has already been sent and its request headers cannot be altered"},
        {[&] { request->SetUploadHandler(nullptr); }, "VornaWebRequest has already been sent; cannot modify the upload handler"},
        {[&] { request->SetDownloadHandler(nullptr); }, "VornaWebRequest has already been sent; cannot modify the download handler"},
        {[&] { request->SetTimeout(1); }, "VornaWebRequest has already been sent; cannot modify the timeout"},
        {[&] { request->Send(); }, "VornaWebRequest has already been sent; cannot begin sending the request again"},
    };
    for (const auto& [setter, text] : setters)
        EXPECT_EQ(MessageRaisedBy<System::InvalidOperationException>(setter), text);
    // The operation holds the request until its handle lets go.
    operation->InternalDestroy();
    request->Dispose();
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { request->GetIsDone(); }), "VornaWebRequest has already been destroyed");
    // A second destruction finds nothing.
    request->Dispose();
    // The request's completion, on the main thread, lets go of the last reference.
    WaitFor([] { return GetLiveWebRequestCount() == 0; });
}

TEST_F(WebScriptingTest, DisposingReleasesOnlyOwnedHandlers)
{
    // The same steps run with the request owning its handlers and then without, so the expected
    // state of each handler's m_Ptr simply equals the flag.
    for (const bool owns : {true, false})
    {
        Ref<ScriptRequest> request = ScriptRequest::CreatePutText(S("http://127.0.0.1/put").Get(), S("body").Get());
        Ref<VornaEngine::Networking::DownloadHandler> download = request->GetDownloadHandler();
        Ref<VornaEngine::Networking::UploadHandler> upload = request->GetUploadHandler();
        ASSERT_TRUE(download && upload);
        request->SetOwnsDownloadHandler(owns);
        request->SetOwnsUploadHandler(owns);
        request->Dispose();
        EXPECT_EQ(download->m_Ptr == nullptr, owns);
        EXPECT_EQ(upload->m_Ptr == nullptr, owns);
        // Without ownership these calls are what releases the handlers. With it, the request has
        // already done so and a second Dispose has to find nothing.
        download->Dispose();
        upload->Dispose();
    }
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] {
                  // The script class refuses an empty array, although the engine's own
                  // UploadHandlerRaw can be built without data.
                  Managed::New<VornaEngine::Networking::UploadHandlerRaw>()->ConstructWithData(Bytes("").Get());
              }),
              "Cannot create a data handler without payload data");
}

TEST_F(WebScriptingTest, UrlsResolveAgainstTheLocalBase)
{
    struct Case
    {
        const char* target;
        const char* resolved;
    };
    const Case cases[] = {{"//example.test/a", "http://example.test/a"},
                          {"/path/x?y=1", "http://localhost/path/x?y=1"},
                          {"www.example.test:8080/p", "http://www.example.test:8080/p"},
                          {"https://127.0.0.1/z", "https://127.0.0.1/z"},
                          {"file:///tmp/f.txt", "file:///tmp/f.txt"}};
    for (const Case& each : cases)
    {
        Ref<ScriptRequest> request = Managed::New<ScriptRequest>();
        request->SetUrl(S(each.target).Get());
        EXPECT_EQ(Text(request->GetUrl()), each.resolved);
        request->Dispose();
    }
    // Script codes are one lower than the engine's: "Request aborted" is 16 here and 17 in
    // GetWebErrorText. -1 and 28 lie just outside the table and give "Unknown error", which
    // differs from the text of code 1 in the case of one letter.
    const std::pair<int32_t, const char*> texts[] = {{-1, "Unknown error"}, {0, "No Error"}, {1, "Unknown Error"},
        {16, "Request aborted"}, {27, "SSL shutdown failed"}, {28, "Unknown error"}};
    for (const auto& [code, text] : texts)
        EXPECT_EQ(Text(ScriptRequest::GetErrorText(code)), text) << code;
}

TEST_F(WebScriptingTest, FormFieldsAndMultipartSectionsEncodeByteForByte)
{
    using Fields = ScriptRequest::StringDictionary;
    Ref<Fields> fields = Managed::New<Fields>();
    // The blank becomes %20 and the ampersand %26, so the equals sign left in the result is the
    // separator between name and value. WebForm writes a blank as a plus sign instead.
    fields->SetItem(S("a b"), S("x&y"));
    EXPECT_EQ(BytesText(ScriptRequest::EncodeFormFields(fields.Get()).Get()), "a%20b=x%26y");

    Ref<System::Array> boundary = ScriptRequest::MakeBoundary();
    // The length is asserted first because the loop reads exactly 40 elements. Letters and digits
    // need no escaping in a header or body.
    ASSERT_EQ(boundary->GetLength(), 40);
    for (int32_t i = 0; i < 40; ++i)
        EXPECT_TRUE(std::isalnum(boundary->At<uint8_t>(i)));

    Ref<Section> section = Managed::New<Section>();
    section->m_Name = S("f");
    section->m_Data = Bytes("abc");
    Ref<ScriptRequest::FormParts> parts = Managed::New<ScriptRequest::FormParts>();
    parts->Add(section);
    const std::string b = BytesText(boundary.Get());
    // With no file name or type set, the part has neither a filename nor a Content-Type line. The
    // body opens with a line break before the first boundary, and the last boundary ends in two
    // more dashes.
    EXPECT_EQ(BytesText(ScriptRequest::EncodeMultipartSections(parts.Get(), boundary.Get()).Get()),
              "\r\n--" + b + "\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\nabc\r\n--" + b + "--\r\n");
    // A quote or a line break in a name stays inside its quotes; a type with one is refused.
    section->m_Name = S("a\"b\r\nc");
    section->m_File = S("x.txt");
    // Setting a file name also changes the disposition from form-data to file. The quote, carriage
    // return and line feed in the name turn into %22, %0D and %0A.
    EXPECT_NE(BytesText(ScriptRequest::EncodeMultipartSections(parts.Get(), boundary.Get()).Get())
                  .find("Content-Disposition: file; name=\"a%22b%0D%0Ac\"; filename=\"x.txt\"\r\n"),
              std::string::npos);
    section->m_Type = S("text/plain\r\nX-Injected: 1");
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { ScriptRequest::EncodeMultipartSections(parts.Get(), boundary.Get()); }),
              "A content type may not hold a carriage return or a line feed");
    // Clears the refused type so that the null boundary is what remains to raise in the next call.
    section->m_Type = nullptr;
    EXPECT_NE(MessageRaisedBy<System::NullReferenceException>(
                  [&] { ScriptRequest::CreateMultipartPostWithBoundary(S("http://127.0.0.1/").Get(), parts.Get(), nullptr); }),
              "nothing raised");
}

TEST_F(WebScriptingTest, FormsAndTheTranscoder)
{
    Ref<WebForm> form = Managed::New<WebForm>();
    form->AddField(S("a").Get(), S("1").Get());
    form->AddField(S("b").Get(), S("x y").Get());
    // Text fields alone stay URL-encoded, in the order they were added, with a blank written as a
    // plus sign.
    EXPECT_EQ(BytesText(form->GetData().Get()), "a=1&b=x+y");
    EXPECT_EQ(Text(form->GetHeaders()->GetItem(S("Content-Type"))), "application/x-www-form-urlencoded");

    const std::u16string e(u"\u00e9 x");
    Ref<String> accented = String::New(e.data(), int32_t(e.size()));
    Ref<System::Text::Encoding> utf8 = System::Text::Encoding::GetUTF8();
    // The accented letter is the two UTF-8 bytes C3 A9. URL encoding writes them in lower-case hex
    // with a plus for the blank; the quoted-printable form uses upper-case hex and an underscore.
    EXPECT_EQ(Text(WebTranscoder::UrlEncodeText(accented.Get(), utf8.Get())), "%c3%a9+x");
    EXPECT_EQ(Text(WebTranscoder::QuotedPrintableText(accented.Get(), utf8.Get())), "=C3=A9_x");
    EXPECT_EQ(Text(ScriptWWW::EscapeUrl(S("").Get())), "");
    // Null gives null back, while the empty string above gives an empty string.
    EXPECT_FALSE(ScriptWWW::EscapeUrl(nullptr));

    // PNG data needs more than the eight signature bytes.
    const std::string png("\x89PNG\r\n\x1a\n", 8);
    Ref<WebForm> files = Managed::New<WebForm>();
    // With no file name given, one is made from the field name and the kind of data: exactly eight
    // bytes count as plain binary and give eight.dat, the ninth byte makes it nine.png.
    files->AddBinaryData(S("eight").Get(), Bytes(png).Get());
    files->AddBinaryData(S("nine").Get(), Bytes(png + "!").Get());
    const std::u16string n(u"n\u00e9");
    files->AddBinaryDataWithFile(String::New(n.data(), int32_t(n.size())).Get(), Bytes("z").Get(), S("z.bin").Get(), S("text/x").Get());
    const std::string body = BytesText(files->GetData().Get());
    EXPECT_NE(body.find("Content-Type: application/octet-stream\r\nContent-Disposition: form-data; name=\"eight\"; filename=\"eight.dat\""),
              std::string::npos);
    EXPECT_NE(body.find("Content-Type: image/png\r\nContent-Disposition: form-data; name=\"nine\"; filename=\"nine.png\""), std::string::npos);
    // A name outside ASCII is written as an encoded word that states its charset, with the
    // accented letter as =C3=A9.
    EXPECT_NE(body.find("name=\"=?utf-8?Q?n=C3=A9?=\""), std::string::npos);
    const std::string type = Text(files->GetHeaders()->GetItem(S("Content-Type")));
    EXPECT_EQ(type.rfind("multipart/form-data; boundary=\"", 0), 0u);
    EXPECT_EQ(type.back(), '"');
}

// The whole multipart body byte for byte: a text field (no file name), an empty part and a named
// file, each section in order and the closing boundary; a type holding a line break is refused.
TEST_F(WebScriptingTest, AMultipartFormsBodyIsEverySectionInOrderByteForByte)
{
    Ref<WebForm> form = Managed::New<WebForm>();
    form->AddField(S("field").Get(), S("v 1").Get());
    form->AddBinaryData(S("empty").Get(), Bytes("").Get());
    // The explicit length of 3 keeps the zero byte, which shows that the body is built by length
    // and not up to a terminator.
    form->AddBinaryDataWithFile(S("q\"n").Get(), Bytes(std::string("a\0b", 3)).Get(), S("f.txt").Get(), S("text/plain").Get());
    const std::string type = Text(form->GetHeaders()->GetItem(S("Content-Type")));
    // The boundary differs from form to form, so it is read from the header: the 40 characters
    // after the first quote. The comparison then also proves that header and body use the same
    // boundary.
    const std::string b = type.substr(type.find('"') + 1, 40);
    // The text field carries a charset and no file name. The empty part still has its headers and
    // the blank line after them, followed directly by the next boundary.
    const std::string expected = "\r\n--" + b + "\r\nContent-Type: text/plain; charset=\"utf-8\"\r\nContent-Disposition: form-data; name=\"field\"\r\n\r\nv 1" +
                                 "\r\n--" + b + "\r\nContent-Type: application/octet-stream\r\nContent-Disposition: form-data; name=\"empty\"; filename=\"empty.dat\"\r\n\r\n" +
                                 "\r\n--" + b + "\r\nContent-Type: text/plain\r\nContent-Disposition: form-data; name=\"q%22n\"; filename=\"f.txt\"\r\n\r\n" +
                                 std::string("a\0b", 3) + "\r\n--" + b + "--\r\n";
    EXPECT_EQ(BytesText(form->GetData().Get()), expected);

    // Adding the part succeeds; its type is refused when the body is built, so the exception is
    // expected from GetData.
    form->AddBinaryDataWithFile(S("bad").Get(), Bytes("x").Get(), S("x.txt").Get(), S("text/plain\nX-Injected: 1").Get());
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { form->GetData(); }), "A content type may not hold a carriage return or a line feed");
}

TEST_F(WebScriptingTest, HeaderTextParsesIntoUpperCasedNames)
{
    // The lone line feed and the lone carriage return both end a line, so "no separator" is a line
    // of its own and is dropped for lack of a colon. The repeated cookie header joins as "a,b" in
    // spite of its different case, which leaves three entries: the status, the cookies and the
    // empty header.
    Ref<ScriptWWW::HeaderDictionary> parsed =
        ScriptWWW::ParseHeaderText(S("HTTP/1.1 200 OK\r\nSet-Cookie: a\nno separator\rset-cookie: b\r\nX-Empty: \r\n").Get());
    EXPECT_EQ(Text(parsed->GetItem(S("STATUS"))), "HTTP/1.1 200 OK");
    EXPECT_EQ(Text(parsed->GetItem(S("set-cookie"))), "a,b");
    EXPECT_EQ(Text(parsed->GetItem(S("X-EMPTY"))), "");
    EXPECT_EQ(parsed->GetCount(), 3);
    // A status line counts only at the very start; here it follows a header and has to be ignored.
    EXPECT_FALSE(ScriptWWW::ParseHeaderText(S("Content-Length: 3\r\nHTTP/1.1 200 OK\r\n").Get())->ContainsKey(S("STATUS")));
    EXPECT_NE(MessageRaisedBy<System::ArgumentException>([&] { ScriptWWW::ParseHeaderText(nullptr); }), "nothing raised");
}

TEST_F(WebScriptingTest, AWWWFetchesFromTheLoopbackServer)
{
    // The charset has to be found in spite of capitals, blanks around the equals sign, single
    // quotes and a parameter behind it. The body's byte E9 is an accented e in that charset and
    // becomes C3 A9 in UTF-8.
    m_Server.Answer("/latin", {200, {{"Content-Type", "text/html; CHARSET = 'iso-8859-1'; x=y"}}, std::string("caf\xe9", 4)});
    m_Server.Answer("/nosuch", {200, {{"Content-Type", "text/plain; charset=nosuch"}}, "plain"});
    m_Server.Answer("/post", {200, {}, "posted"});
    Ref<ScriptWWW> latin = Fetch(m_Server.URL("/latin"));
    EXPECT_EQ(Text(latin->GetTextDecoder()->GetWebName()), "iso-8859-1");
    EXPECT_EQ(Text(latin->GetText()), "caf\xc3\xa9");
    // The header text is sorted by name, with the status line filed under "Status", hence after
    // the Content headers.
    const std::string headers = Text(latin->GetResponseHeadersString());
    const size_t length = headers.find("Content-Length: 4\r\n");
    const size_t type = headers.find("Content-Type: ");
    const size_t status = headers.find("Status: HTTP/1.1 200");
    EXPECT_TRUE(length < type && type < status) << headers;
    // Once bytes arrived, the upload counts as complete.
    EXPECT_EQ(static_cast<::WWW*>(latin->m_Ptr)->GetUploadProgress(), 1.0f);

    {
        // An unknown charset must not fail the fetch: decoding falls back to UTF-8 and a log
        // message names the charset. The recorder lives in this block so that it covers this fetch
        // alone.
        LogRecorderForTests log;
        Ref<ScriptWWW> unknown = Fetch(m_Server.URL("/nosuch"));
        EXPECT_EQ(Text(unknown->GetTextDecoder()->GetWebName()), "utf-8");
        bool named = false;
        for (const std::string& message : log.Messages())
            named = named || message.find("'nosuch'") != std::string::npos;
        EXPECT_TRUE(named);
        unknown->Dispose();
    }

    // An empty body is a GET; a body makes a POST.
    Fetch(m_Server.URL("/post"), Bytes("").Get())->Dispose();
    Ref<ScriptWWW> posted = Fetch(m_Server.URL("/post"), Bytes("k=v").Get());
    EXPECT_EQ(BytesText(posted->GetBytes().Get()), "posted");
    const std::vector<LoopbackHttpRequest> seen = m_Server.GetRequests();
    // One request for /latin, one for /nosuch and two for /post, in that order, which makes
    // indexes 2 and 3 the empty and the filled body.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].method, "GET");
    EXPECT_EQ(seen[3].method, "POST");
    EXPECT_EQ(seen[3].body, "k=v");
    // The engine adds this header itself; the script-side name check refuses it.
    EXPECT_EQ(seen[3].Header("X-Vorna-Version"), GetEngineVersionText());

    latin->Dispose();
    posted->Dispose();
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { posted->GetIsDone(); }), "WWW class has already been disposed.");
    posted->Dispose();
    // A disposed download may be let go later by the player loop. No loop runs here, so the sweep
    // is called directly and must leave nothing waiting.
    GetPlayerLoopServices().SweepLegacyDownloads();
    EXPECT_EQ(GetDeferredWWWReleaseCount(), 0u);
}

TEST_F(WebScriptingTest, SecureAndFileUrls)
{
    LoopbackTlsIdentity identity("127.0.0.1");
    LoopbackHttpServer secure(&identity);
    secure.Answer("/s", {200, {}, "secure"});
    // Must be set before the fetch, so that the loopback server's certificate can be verified. It
    // is set outside any request object, so it is put back right after the transfer.
    SetWebTransferCAFile(identity.GetCAFile().c_str());
    Ref<ScriptWWW> www = Fetch(secure.URL("/s"));
    SetWebTransferCAFile("");
    EXPECT_EQ(BytesText(www->GetBytes().Get()), "secure");
    ASSERT_EQ(secure.GetRequests().size(), 1u);
    EXPECT_EQ(secure.GetRequests()[0].Header("X-Vorna-Version"), GetEngineVersionText());
    www->Dispose();

    const std::string path = testing::TempDir() + "web_scripting_file.txt";
    // Binary mode keeps the bytes on disk equal to the literal, without line-end translation.
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("from a file", file);
    std::fclose(file);
    Ref<ScriptWWW> local = Fetch("file://" + path);
    EXPECT_EQ(Text(local->GetText()), "from a file");
    local->Dispose();
    std::remove(path.c_str());
}

TEST_F(WebScriptingTest, HeaderPairsTheRulesRefuseAreDropped)
{
    m_Server.Answer("/h", {200, {}, ""});
    Ref<ScriptWWW::HeaderDictionary> headers = Managed::New<ScriptWWW::HeaderDictionary>();
    headers->SetItem(S("X-Good"), S("1"));
    // The whole pair is dropped, not cut at the line break: neither X-Bad nor the header-like text
    // after the break may reach the server.
    headers->SetItem(S("X-Bad"), S("1\r\nX-Injected: 2"));
    headers->SetItem(S("Bad Name"), S("3"));
    Ref<ScriptWWW> www = Managed::New<ScriptWWW>();
    {
        LogRecorderForTests log;
        // Passes headers with a null body, a combination Fetch does not offer. The refused pairs
        // must not stop the request, which still goes out once with the good header.
        www->ConstructWithHeaders(S(m_Server.URL("/h").c_str()).Get(), nullptr, headers.Get());
        WaitFor([&] { return www->GetIsDone(); });
    }
    const std::vector<LoopbackHttpRequest> seen = m_Server.GetRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Header("X-Good"), "1");
    EXPECT_FALSE(seen[0].HasHeader("X-Bad"));
    EXPECT_FALSE(seen[0].HasHeader("X-Injected"));
    EXPECT_FALSE(seen[0].HasHeader("Bad Name"));
    www->Dispose();
}
