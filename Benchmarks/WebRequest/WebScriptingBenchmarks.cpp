// The scripts' web encoders and the legacy download: a 1 MB multipart form's body
// (VornaEngine.WebForm::get_data) and the URL encoding of 1 MB (WebTranscoder::UrlEncodeBytes)
// against plain byte loops writing the same bytes, and a 1 MB GET through the engine WWW from a
// loopback server against a bare libcurl transfer of it. The "speedup" counter is baseline time /
// measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <chrono>
#include <cstring>
#include <curl/curl.h>
#include <string>
#include <thread>
#include <vector>

#include "Classes/InternalCallRegistrations.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Player/WWW.h"
#include "ScriptingAPI/Networking/WebForm.h"
#include "ScriptingAPI/Networking/WebTranscoder.h"
#include "Tests/LoopbackHttpServerForTests.h"

namespace
{
constexpr int32_t kMegabyte = 1 << 20;
// The files share the megabyte evenly: 1048576 / 16 is 65536 bytes each, with no remainder.
constexpr int32_t kFormFiles = 16;
// Printable characters that are escaped all the same. Besides letters and digits, this leaves '-',
// '.', '_' and '~' to pass unchanged.
constexpr char kUrlReserved[] = "!\"#$%&'()*+,/:;<=>?@[\\]^`{|}";

Managed::Ref<System::Array> ManagedBytes(const std::vector<uint8_t>& bytes)
{
    Managed::Ref<System::Array> array = System::Array::NewOf<uint8_t>(int64_t(bytes.size()));
    std::memcpy(array->GetElementAddress(0, 1), bytes.data(), bytes.size());
    return array;
}

// Compares the lengths first, so memcmp never reads past the end of the shorter side.
bool SameBytes(System::Array* managed, const std::vector<uint8_t>& plain)
{
    return size_t(managed->GetLength()) == plain.size() && std::memcmp(managed->GetElementAddress(0, 1), plain.data(), plain.size()) == 0;
}

// Text, digits and punctuation: a body a form or a URL really carries.
std::vector<uint8_t> MixedBytes(size_t size)
{
    const char text[] = "name=Rider 7&trick=bar spin/180?score=1250;combo=(x3)#";
    std::vector<uint8_t> bytes(size);
    // The - 1 leaves out the literal's terminating zero. The text is 54 characters long, so byte
    // 54 is 'n' again and no zero byte enters the body.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(text[i % (sizeof(text) - 1)]);
    return bytes;
}

void Append(std::vector<uint8_t>& out, const char* text)
{
    out.insert(out.end(), text, text + std::strlen(text));
}

void Append(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// What PlainMultipart needs to rebuild the managed form's body byte for byte: the boundary it drew
// and the bytes of each file, in the order they were added.
struct Form
{
    Managed::Ref<VornaEngine::WebForm> form;
    std::string boundary;
    std::vector<std::vector<uint8_t>> files;
};

// Adds files part0 to part15, keeping a plain copy of each. The names, the .txt ending and the
// text/plain type are repeated in PlainMultipart, so a change here must be made there too.
Form MakeForm()
{
    RegisterAllInternalCalls();
    Form made;
    made.form = Managed::New<VornaEngine::WebForm>();
    made.form->Construct();
    for (int32_t i = 0; i < kFormFiles; ++i)
    {
        made.files.push_back(MixedBytes(kMegabyte / kFormFiles));
        const std::string name = "part" + std::to_string(i);
        made.form->AddBinaryDataWithFile(System::String::New(name.c_str()).Get(), ManagedBytes(made.files.back()).Get(),
                                         System::String::New((name + ".txt").c_str()).Get(), System::String::New("text/plain").Get());
    }
    // The boundary the form drew, from its content type's parameter.
    const core::string type = made.form->GetHeaders()->GetItem(System::String::New("Content-Type"))->ToUTF8();
    const size_t quote = type.find('"');
    // Relies on the quoted boundary ending the header value. The 2 taken off covers the opening
    // and closing quotes: for x="abc" the size is 7 and quote is 2, which leaves 3 characters from
    // index 3.
    made.boundary = std::string(type.c_str() + quote + 1, type.size() - quote - 2);
    return made;
}

// The same multipart body written by hand.
std::vector<uint8_t> PlainMultipart(const Form& form)
{
    std::vector<uint8_t> out;
    // The files fill exactly kMegabyte; the extra 4096 bytes are for the boundaries and part
    // headers.
    out.reserve(kMegabyte + 4096);
    for (int32_t i = 0; i < kFormFiles; ++i)
    {
        const std::string name = "part" + std::to_string(i);
        Append(out, "\r\n--");
        Append(out, form.boundary);
        Append(out, "\r\nContent-Type: text/plain\r\nContent-Disposition: form-data; name=\"");
        Append(out, name);
        Append(out, "\"; filename=\"");
        Append(out, name + ".txt");
        Append(out, "\"\r\n\r\n");
        out.insert(out.end(), form.files[i].begin(), form.files[i].end());
    }
    // The last boundary carries a trailing "--", which marks the end of the multipart body.
    Append(out, "\r\n--");
    Append(out, form.boundary);
    Append(out, "--\r\n");
    return out;
}

// Form-style encoding: a space becomes '+', unreserved printable ASCII stays, and anything else
// becomes '%' and two hex digits. So '/' (47), printable but reserved, gives "%2f", and "a b/"
// gives "a+b%2f".
std::vector<uint8_t> PlainUrlEncode(const std::vector<uint8_t>& bytes)
{
    static const char kHex[] = "0123456789abcdef";
    // A table indexed by byte value replaces a search of the reserved list for each input byte.
    bool reserved[256] = {};
    for (const char* c = kUrlReserved; *c != 0; ++c)
        reserved[uint8_t(*c)] = true;
    std::vector<uint8_t> out;
    // Three output bytes per input byte is the worst case, so the pushes never reallocate.
    out.reserve(bytes.size() * 3);
    for (uint8_t byte : bytes)
    {
        if (byte == ' ')
            out.push_back('+');
        else if (byte >= 33 && byte <= 126 && !reserved[byte])
            out.push_back(byte);
        else
        {
            out.push_back('%');
            // The high digit goes first, and the digits are lower case because SameBytes compares
            // this output exactly with the transcoder's.
            out.push_back(uint8_t(kHex[byte >> 4]));
            out.push_back(uint8_t(kHex[byte & 15]));
        }
    }
    return out;
}

LoopbackHttpServer& GetMegabyteServer()
{
    // Made on the first call and never deleted, so one server answers every run of the download
    // benchmark.
    static LoopbackHttpServer* s_Server = [] {
        LoopbackHttpServer* server = new LoopbackHttpServer();
        server->Answer("/megabyte", {200, {}, std::string(size_t(kMegabyte), 'v')});
        return server;
    }();
    return *s_Server;
}

// Polls with 100 microsecond sleeps, so completion can be noticed a little late and that delay
// counts in the measured time. The size is read before Release gives up the reference.
void GetThroughWWW(const std::string& url)
{
    WWW* www = WWW::Create(url.c_str(), nullptr, 0, {}, false, false, 0, 0, 0);
    while (!www->IsDone())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    benchmark::DoNotOptimize(www->GetSize());
    www->Release();
}

// libcurl may deliver the body in many pieces, each appended here. The returned count must equal
// the bytes offered, or libcurl ends the transfer with a write error.
size_t KeepBody(char* bytes, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(bytes, size * count);
    return size * count;
}

// Makes a new easy handle for each transfer, so no connection is carried over from the one before.
void GetThroughCurl(const std::string& url)
{
    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &KeepBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    benchmark::DoNotOptimize(body.size());
}
}

static void BM_MultipartFormBodyOfOneMegabyte(benchmark::State& state)
{
    const Form form = MakeForm();
    // The speedup means something only if both sides produce the same bytes, so they are compared
    // once, untimed, and a mismatch ends the benchmark before its loop.
    if (!SameBytes(form.form->GetData().Get(), PlainMultipart(form)))
    {
        state.SkipWithError("the form's body differs from the plain one");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(form.form->GetData().Get());
    ReportSpeedup(
        state, [&] { benchmark::DoNotOptimize(form.form->GetData().Get()); },
        [&] { benchmark::DoNotOptimize(PlainMultipart(form).data()); }, 10);
}
BENCHMARK(BM_MultipartFormBodyOfOneMegabyte)->Unit(benchmark::kMillisecond);

static void BM_UrlEncodeOneMegabyte(benchmark::State& state)
{
    // The input and its managed copy are made once, outside the timed loop, which then measures
    // the encoding and its result array.
    const std::vector<uint8_t> plain = MixedBytes(kMegabyte);
    Managed::Ref<System::Array> bytes = ManagedBytes(plain);
    if (!SameBytes(VornaEngine::WebTranscoder::UrlEncodeBytes(bytes.Get()).Get(), PlainUrlEncode(plain)))
    {
        state.SkipWithError("the transcoder's bytes differ from the plain encoding");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(VornaEngine::WebTranscoder::UrlEncodeBytes(bytes.Get()).Get());
    ReportSpeedup(
        state, [&] { benchmark::DoNotOptimize(VornaEngine::WebTranscoder::UrlEncodeBytes(bytes.Get()).Get()); },
        [&] { benchmark::DoNotOptimize(PlainUrlEncode(plain).data()); }, 10);
}
BENCHMARK(BM_UrlEncodeOneMegabyte)->Unit(benchmark::kMillisecond);

static void BM_OneMegabyteLegacyDownload(benchmark::State& state)
{
    // Fetching the URL first also starts the server, which keeps its set-up out of the timing.
    const std::string url = GetMegabyteServer().URL("/megabyte");
    for (auto _ : state)
        GetThroughWWW(url);
    ReportSpeedup(state, [&] { GetThroughWWW(url); }, [&] { GetThroughCurl(url); }, 5);
}
// Real time is used because GetThroughWWW mostly sleeps while it waits, which the thread's CPU
// time would not show.
BENCHMARK(BM_OneMegabyteLegacyDownload)->UseRealTime()->Unit(benchmark::kMillisecond);
