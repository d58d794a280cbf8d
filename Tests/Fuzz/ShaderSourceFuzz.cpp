// Shader source text given to a shader asset (Shader::SetScript, as scripts and the content
// builder give it): the scanner, the parser and the conversion into the runtime form. A source
// that makes no supported shader leaves the asset on the default shader, with the console's
// warning, as it should: every input "reads", and the digest says whether it was supported.
#include "Runtime/Shaders/Shader.h"
#include "Tests/Fuzz/AssetClassesFuzzing.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/StoredObjectFuzzing.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const bool s_Classes = (BringUpStoredObjectClasses(&InvokeShaderAssetRegistrations), true);
    (void)s_Classes;
    Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const bool supported = shader->SetScript(core::string(reinterpret_cast<const char*>(data), size));
    DestroySingleObject(shader);
    digest = supported ? "supported" : "unsupported";
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
