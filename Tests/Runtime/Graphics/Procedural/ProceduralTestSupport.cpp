/*
 * Gives a test case a recording graphics device, a log collector and factories for packages,
 * textures and materials. The fixture's set-up registers the classes before it swaps in the
 * recording device. The factories pass what they make through Keep, so tear-down can destroy it by
 * instance ID and then put the previous device back. The log collector receives messages through a
 * static callback that carries its own address, from construction to destruction.
 */
#include "Tests/Runtime/Graphics/Procedural/ProceduralTestSupport.h"

#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/Procedural/ProceduralClassRegistrations.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Runtime/Shaders/ShaderEngineForTests.h"

ProceduralLog::ProceduralLog()
{
    // The object's own address is the callback's user data, so the destructor has to pass the same
    // function and address to undo this.
    RegisterLogMessageCallback(&ProceduralLog::Collect, this);
}

ProceduralLog::~ProceduralLog()
{
    UnregisterLogMessageCallback(&ProceduralLog::Collect, this);
}

void ProceduralLog::Collect(const void* self, const char* message, const char*, LogType, bool)
{
    // The callback signature hands the user data over as const. The pointer registered was a
    // non-const this, so casting the const away gives back the access needed to append.
    const_cast<ProceduralLog*>(static_cast<const ProceduralLog*>(self))->m_Lines.emplace_back(message);
}

// Counts lines, not occurrences: a line that holds the text twice adds one, and an empty text
// matches each line.
int32_t ProceduralLog::Count(const std::string& text) const
{
    int32_t count = 0;
    for (const std::string& line : m_Lines)
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

void BringUpProceduralClasses()
{
    // The initializer of a function-local static runs on the first call only, so each later set-up
    // in the process passes straight through.
    static const bool s_Started = [] {
        shadertest::RegisterShaderClassesForTests();
        InvokeGraphicsClassRegistrations();
        InvokeProceduralClassRegistrations();
        StartRegisteredClassesForTests();
        return true;
    }();
    (void)s_Started;
}

void ProceduralTest::SetUp()
{
    BringUpProceduralClasses();
    m_Previous = CurrentGfxDeviceUnchecked();
    InstallGfxDevice(&m_Device);
}

void ProceduralTest::TearDown()
{
    // Materials first: they release what their textures' owners point at. Each is looked up by
    // its ID, as a case (or a material going) may have destroyed a kept object already.
    std::vector<int32_t> ids;
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        ids.push_back((*it)->GetInstanceID());
    m_Objects.clear();
    // The IDs are walked twice: the first pass takes only objects derived from ProceduralMaterial,
    // the second the rest, such as textures, archives and shaders. Within a pass the newest go
    // first.
    for (bool materials : {true, false})
        for (int32_t id : ids)
            if (Object* object = Object::IDToPointer(id))
                if (object->IsDerivedFromClassID(ProceduralMaterial::kClassID) == materials)
                    DestroySingleObject(object);
    // Put back last, so that textures destroyed above are still released on the recording device.
    InstallGfxDevice(m_Previous);
}

SubstanceArchive* ProceduralTest::NewArchive(const std::string& bytes)
{
    return Keep(SubstanceArchive::Create(bytes.data(), bytes.size(), "package"));
}

ProceduralTexture* ProceduralTest::NewTexture(uint32_t uid, int32_t type, int32_t format)
{
    // The texture is already awake when Create returns, so its placeholder upload is recorded
    // before the description below is filled in. Cases that count later uploads clear the record
    // first.
    ProceduralTexture* texture = Keep(ProceduralTexture::Create(kAwakeFromLoadCreatedByCode, kMemBaseObject));
    texture->SetName(("output" + std::to_string(uid)).c_str());
    ProceduralOutputDesc& output = texture->GetOutputDesc();
    output.uid = uid;
    output.linkedUID = uid;
    output.type = type;
    output.format = format;
    return texture;
}

ProceduralMaterial* ProceduralTest::NewMaterial(SubstanceArchive* archive, std::initializer_list<ProceduralTexture*> textures,
                                                std::vector<SubstanceInput> inputs, int32_t loadingBehavior, uint32_t flags)
{
    ProceduralMaterial* material = NewBlankMaterial();
    material->Reset();
    material->SetName("material");
    material->SetSubstancePackage(archive);
    for (ProceduralTexture* texture : textures)
        material->GetTextures().push_back(PPtr<ProceduralTexture>(texture));
    material->GetInputs() = std::move(inputs);
    material->SetLoadingBehavior(loadingBehavior);
    material->SetFlags(flags);
    // Awake comes last because it has to find the package, textures, inputs, loading behavior and
    // flags already in place.
    material->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return material;
}

ProceduralMaterial* ProceduralTest::NewBlankMaterial()
{
    return Keep(static_cast<ProceduralMaterial*>(Object::Produce(ProceduralMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
}

ProceduralTexture* ProceduralTest::NewBlankTexture()
{
    return Keep(static_cast<ProceduralTexture*>(Object::Produce(ProceduralTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
}

SubstanceInput MakeInput(const char* name, int32_t internalType, uint32_t flags, int32_t type)
{
    SubstanceInput input;
    input.name = name;
    input.internalType = internalType;
    input.flags = flags;
    input.type = type;
    return input;
}
