// A procedural cache file's bytes as the substance thread decodes them before an upload: the
// header checked against the file's size and the whole mip chain of its format, then the LZ4
// block. A file that does not decode is deleted and its output computed (no log), so every input
// reads; the digest holds the answer and the decoded pixels, which must be the header's chain.
#include "Runtime/Graphics/Procedural/ProceduralCacheFile.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    SubstanceGeneratedOutput output;
    const bool decoded = DecodeProceduralCacheFile(data, size, output);
    AppendToDigest(digest, decoded);
    if (!decoded)
        return true;
    TextureFormat format = kTexFormatRGBA32;
    GetTextureFormatOfKitCode(output.format, format);
    const int32_t mips = output.mipCount != 0 ? output.mipCount : CalculateMipMapCount3D(output.width, output.height, 1);
    const uint32_t chain = GetProceduralChainSize({output.width, output.height, mips, format});
    if (chain == 0)
        FailFuzzInvariant("a decoded cache file does not describe a mip chain");
    AppendToDigest(digest, output.width);
    AppendToDigest(digest, output.height);
    digest.append(reinterpret_cast<const char*>(output.pixels), chain);
    FreeSubstanceOutput(output);
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
