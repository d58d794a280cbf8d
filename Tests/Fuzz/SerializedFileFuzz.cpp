// A serialized file opened from its bytes as the loader opens one (SerializedFile::OpenFromReader:
// the header, type trees, object table, scripts and external references of every version), then
// every object it lists read into an object of every field kind (the serialize tests' TestObject),
// as its own layout and as a layout one field longer (the converting read). The file is opened
// outside the persistent manager, so references read as none. A refused open is the opener's
// answer code, which the persistent manager reports: every input reads, and the digest holds
// the answer and what each object read back to.
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Runtime/Serialize/SerializedFileFixture.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    SerializedFileHandle handle;
    const int32_t opened = OpenFixture(handle, std::vector<uint8_t>(data, data + size));
    AppendToDigest(digest, opened);
    if (opened != 0)
        return true;
    for (const SerializedObjectEntry& entry : handle->GetObjects())
        for (const bool grown : {false, true})
        {
            TestObject object;
            object.extraBytes = grown;
            handle->ReadObject(entry.pathID, 1, true, nullptr, nullptr, object);
            object.extraBytes = false;
            const dynamic_array<uint8_t> written = WriteToBuffer(object);
            AppendToDigest(digest, entry.pathID);
            digest.append(reinterpret_cast<const char*>(written.data()), written.size());
        }
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
