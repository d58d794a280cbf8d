// A procedural-kit package or linked assembly read as the kit's linker and renderer read them: the
// first byte picks the form (even a package, odd an assembly), the rest is the bytes. A form that
// does not read is the kit's answer (its zero-or-error result, no log), so every input reads; the
// digest holds the answer and the form written back, which must read again to the same bytes.
#include "Platform/ProceduralKit/ProceduralPackage.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    if (size == 0)
        return true;
    const bool assembly = (data[0] & 1) != 0;
    proceduralkit::Assembly model;
    const bool read = assembly ? proceduralkit::ReadAssembly(data + 1, size - 1, model) : proceduralkit::ReadPackage(data + 1, size - 1, model);
    AppendToDigest(digest, read);
    if (!read)
        return true;
    const std::vector<uint8_t> written = assembly ? proceduralkit::WriteAssembly(model) : proceduralkit::WritePackage(model);
    proceduralkit::Assembly again;
    const bool readAgain = assembly ? proceduralkit::ReadAssembly(written.data(), written.size(), again)
                                    : proceduralkit::ReadPackage(written.data(), written.size(), again);
    if (!readAgain)
        FailFuzzInvariant("a procedural form written back does not read");
    const std::vector<uint8_t> rewritten = assembly ? proceduralkit::WriteAssembly(again) : proceduralkit::WritePackage(again);
    if (rewritten != written)
        FailFuzzInvariant("a procedural form changed when written a second time");
    digest.append(reinterpret_cast<const char*>(written.data()), written.size());
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
