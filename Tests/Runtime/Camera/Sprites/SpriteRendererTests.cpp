// The sprite renderer on the recording device, in the line and trail tests' scene: its
// construction and stored form, the cached sprite and its properties, the single-node writer's
// material check, the single and batch draws (flips, tint, records of 64 sprites, one chunk draw)
// and the animation binding.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Renderers/SpriteRenderer.h"
#include "Runtime/Camera/Renderers/SpriteRendererAnimationBinding.h"
#include "Runtime/Camera/Renderers/SpriteRendererDrawing.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/Camera/LineTrail/LineTrailTestSupport.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
// The recording device that also keeps the vertex count of every geometry job it is handed.
class JobCountingDevice : public RecordingGfxDevice
{
public:
    // Default options are enough here, because the tests only need the calls, buffers and job
    // counts that are kept.
    JobCountingDevice() : RecordingGfxDevice(RecordingGfxDeviceOptions{}) {}
    // Copies the vertex counts out first and then forwards the same arguments, so the recording
    // device still does its normal work. Each call adds one inner vector with one entry per
    // instruction: a call with two instructions of 256 and 144 vertices appends {256, 144}.
    void ScheduleDynamicVBOGeometryJobs(JobFunc function, GeometryJobInstruction* instructions, uint32_t count,
                                        GfxPrimitiveType topology,
                                        DynamicVBOChunkHandle* chunk) override
    {
        std::vector<uint32_t> batch;
        for (uint32_t i = 0; i < count; ++i)
            batch.push_back(instructions[i].vertexCount);
        jobBatches.push_back(batch);
        RecordingGfxDevice::ScheduleDynamicVBOGeometryJobs(function, instructions, count, topology, chunk);
    }
    // Outer index is the scheduling call, inner index the instruction within it. Nothing clears
    // it, ClearCalls on the device included, so a test that counts batches must not schedule
    // geometry beforehand.
    std::vector<std::vector<uint32_t>> jobBatches;
};

// Global because the console hook is a plain function without a context argument. A test sets it
// to zero before installing the hook.
int s_Warnings = 0;
// Counts every message it is handed, whatever its type, since the first argument is ignored. The
// hook should therefore be installed only around the call being tested.
bool CountWarnings(int, const char*, va_list)
{
    ++s_Warnings;
    return false;
}

// Position, normal, colour and uv written per vertex with a normal-reading pass.
struct SpriteOutVertex
{
    // Twelve bytes of position, four of colour and eight of uv. Read copies this layout straight
    // out of the recorded vertex buffer, so the field order and the size of 24 must match what
    // PositionColorUVPass makes the draw write.
    Vector3f position;
    uint8_t color[4];
    float u, v;
};
static_assert(sizeof(SpriteOutVertex) == 24, "position, colour, uv");

class SpriteRendererTest : public LineTrailTest
{
protected:
    // Frees what the helpers below put in the three lists. Game objects are kept in the inherited
    // m_Objects and are not touched here; the base teardown comes last. An object that a test
    // destroys itself must first leave its list, or it would be destroyed twice.
    void TearDown() override
    {
        for (Sprite* sprite : m_Sprites)
            DestroySingleObject(sprite);
        for (Material* material : m_Materials)
            DestroySingleObject(material);
        for (Object* object : m_Produced)
            DestroySingleObject(object);
        m_Produced.clear();
        m_Sprites.clear();
        m_Materials.clear();
        LineTrailTest::TearDown();
    }

    // Keeps the current device in m_Previous before installing the new one, and opens a
    // dynamic-buffer frame only once the new device is current. It returns the concrete type so
    // that a test can read jobBatches. Call it before drawing anything.
    JobCountingDevice& UseCountingDevice()
    {
        m_Previous = CurrentGfxDeviceUnchecked();
        auto* device = new JobCountingDevice();
        m_Device = device;
        InstallGfxDevice(device);
        DynamicVBO::BeginFrame();
        return *device;
    }

    // A quad of the given pixel size at 100 pixels per unit, centred, with vertexCount vertices
    // (a fan of the extra ones along the top edge) and uvs 0..1.
    Sprite& MakeSprite(float size = 100.0f, uint32_t vertexCount = 4)
    {
        // Produced directly rather than loaded from an asset, and listed at once so that TearDown
        // frees it even when a later assertion ends the test.
        auto* sprite = static_cast<Sprite*>(Object::Produce(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Sprites.push_back(sprite);
        sprite->m_Rect = Rectf(0, 0, size, size);
        // Half the side in units: 100 pixels give 100 / 200 = 0.5, so the quad runs from -0.5 to
        // 0.5, and 200 pixels give 1.0.
        const float half = size / 200.0f;
        SharedSpriteRenderData& shared = sprite->GetRenderData().GetWritableSharedData();
        shared.vertices.push_back(SpriteVertex{Vector3f(-half, -half, 0), Vector2f(0, 0)});
        shared.vertices.push_back(SpriteVertex{Vector3f(half, -half, 0), Vector2f(1, 0)});
        shared.vertices.push_back(SpriteVertex{Vector3f(-half, half, 0), Vector2f(0, 1)});
        shared.vertices.push_back(SpriteVertex{Vector3f(half, half, 0), Vector2f(1, 1)});
        // Two triangles over the four corners. The sixth index is 3, the quad's last vertex, which
        // the batch test uses to find each sprite's base vertex.
        for (uint16_t i : {0, 2, 1, 1, 2, 3})
            shared.indices.push_back(i);
        // Every extra vertex brings one triangle with vertex 2 and the vertex before it; the first
        // is (2, 3, 4). Its x stays below half, so the extra vertices never widen the bounds. A
        // count of 20000 gives 6 + 3 * 19996 = 59994 indices. Indices are 16-bit, which limits the
        // vertex count a caller may ask for.
        for (uint32_t extra = 4; extra < vertexCount; ++extra)
        {
            shared.vertices.push_back(SpriteVertex{Vector3f(half * float(extra) / float(vertexCount), half, 0), Vector2f(1, 1)});
            for (uint16_t i : {uint16_t(2), uint16_t(extra - 1), uint16_t(extra)})
                shared.indices.push_back(i);
        }
        return *sprite;
    }

    Material& MakeMaterial()
    {
        auto* material = static_cast<Material*>(Object::Produce(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Materials.push_back(material);
        return *material;
    }

    // A null sprite becomes instance ID 0, which leaves the renderer without a sprite. The game
    // object goes into m_Objects, and the component lives on it, so the returned reference is
    // valid only as long as that object.
    SpriteRenderer& MakeSpriteRenderer(const char* name, Sprite* sprite, const Vector3f& position = Vector3f(0, 0, 0))
    {
        GameObject* gameObject = CreateGameObject(name);
        m_Objects.push_back(gameObject);
        gameObject->GetTransform<Transform>()->SetPosition(position);
        auto& renderer = *static_cast<SpriteRenderer*>(AddComponentByClassID(*gameObject, SpriteRenderer::kClassID));
        renderer.SetSprite(sprite != nullptr ? sprite->GetInstanceID() : 0);
        return renderer;
    }


    std::vector<std::string> Draws() const { return m_Device->CallsStartingWith("DrawFromBuffers"); }

    // The bytes of the buffer a recorded draw names after the key ("ib=" or "streams=").
    const std::vector<uint8_t>& BufferOf(const std::string& draw, const char* key) const
    {
        // Parses the number right after the key; stoi stops at the first character that is not a
        // digit. The key has to occur in the draw's text.
        const size_t at = draw.find(key) + std::strlen(key);
        const RecordingBuffer* buffer = m_Device->FindBuffer(std::stoi(draw.substr(at)));
        // Static, so that the reference returned for an unknown buffer stays valid. Reads from it
        // then give zeros, and the expectations fail instead of the test crashing.
        static const std::vector<uint8_t> s_None;
        return buffer != nullptr ? buffer->bytes : s_None;
    }

    // The index counts whole values of T, not bytes: Read<uint16_t>(bytes, 5) takes bytes 10 and
    // 11. An index past the end gives a zeroed value, and memcpy avoids any alignment demand on
    // the buffer.
    template<class T>
    static T Read(const std::vector<uint8_t>& bytes, size_t index)
    {
        T value{};
        if ((index + 1) * sizeof(T) <= bytes.size())
            std::memcpy(&value, bytes.data() + index * sizeof(T), sizeof(T));
        return value;
    }

    std::vector<Sprite*> m_Sprites;
    std::vector<Material*> m_Materials;
    std::vector<Object*> m_Produced;
};
} // namespace

TEST_F(SpriteRendererTest, ConstructionClearsShadowAndProbeBitsAndTheAddTimeDefaultsGiveOneMaterial)
{
    SpriteRenderer& renderer = MakeSpriteRenderer("defaults", nullptr);
    const uint32_t flags = renderer.m_RenderData.GetFlags();
    // The four masks are tested together, so one leftover bit in any of them fails the check.
    EXPECT_EQ(0u, flags & (kRendererShadowCastingMask | kRendererReceiveShadows | kRendererReflectionProbeUsageMask |
                           kRendererLightProbeUsageMask));
    EXPECT_EQ(kRendererTypeSprite, renderer.GetRendererType());
    // Nothing here called SetMaterialCount, so the single slot comes from adding the component.
    EXPECT_EQ(1, renderer.GetMaterialCount());
    EXPECT_EQ(1.0f, renderer.GetColor().r);
    EXPECT_FALSE(renderer.GetFlipX());
    EXPECT_EQ(nullptr, renderer.GetCachedSprite());
}

TEST_F(SpriteRendererTest, TheCachedSpriteFollowsTheSpriteAndIsDroppedWhenTheSpriteIsDestroyed)
{
    Sprite& sprite = MakeSprite(200.0f);
    SpriteRenderer& renderer = MakeSpriteRenderer("cached", &sprite, Vector3f(3, 0, 0));
    EXPECT_EQ(&sprite, renderer.GetCachedSprite());
    AABB bounds;
    // The 200-pixel sprite is 2 units wide, hence an extent of 1 around the object's x of 3.
    renderer.GetWorldAABB(bounds);
    EXPECT_NEAR(3.0f, bounds.m_Center.x, 1e-5f);
    EXPECT_NEAR(1.0f, bounds.m_Extent.x, 1e-5f);
    // The sprite leaves the list before it is destroyed, so that TearDown does not destroy it
    // again. pop_back is right because it is the only sprite made.
    m_Sprites.pop_back();
    DestroySingleObject(&sprite);
    // No SetSprite call comes in between: destroying the sprite alone has to clear the renderer's
    // cached pointer, which would otherwise dangle.
    EXPECT_EQ(nullptr, renderer.GetCachedSprite());
    RenderNode nodes[1];
    // Without a sprite there is nothing to draw, and the writer reports -1 instead of a node.
    EXPECT_EQ(-1, renderer.WriteRenderNode(nodes, Request(renderer, 0)));
}

TEST_F(SpriteRendererTest, SettingTheSameSpriteAgainChangesNothing)
{
    Sprite& first = MakeSprite();
    Sprite& second = MakeSprite();
    Material& material = MakeMaterial();
    SpriteRenderer& renderer = MakeSpriteRenderer("same", nullptr);
    // The material is assigned before the first sprite, so that the property refresh made by
    // SetSprite can reach it.
    renderer.SetMaterial(0, material.GetInstanceID());
    renderer.SetSprite(first.GetInstanceID());
    EXPECT_FALSE(material.IsKeywordEnabled("ETC1_EXTERNAL_ALPHA"));
    ASSERT_NE(nullptr, renderer.GetPropertySheet());
    // Marked by hand: only a refresh of the properties would clear it again.
    material.EnableKeyword("ETC1_EXTERNAL_ALPHA");
    // The ID is unchanged, so the call must leave the hand-set keyword alone.
    renderer.SetSprite(first.GetInstanceID());
    EXPECT_TRUE(material.IsKeywordEnabled("ETC1_EXTERNAL_ALPHA"));
    // A different ID does refresh, which proves that the keyword survived above because the
    // refresh was skipped and not because refreshing leaves it alone.
    renderer.SetSprite(second.GetInstanceID());
    EXPECT_FALSE(material.IsKeywordEnabled("ETC1_EXTERNAL_ALPHA"));
    EXPECT_EQ(&second, renderer.GetCachedSprite());
}

TEST_F(SpriteRendererTest, TwoMaterialsStopTheSingleNodeWriterWithAWarningButNotTheRangeWriter)
{
    Sprite& sprite = MakeSprite();
    SpriteRenderer& renderer = MakeSpriteRenderer("two materials", &sprite);
    renderer.SetMaterialCount(2);
    // Counter and hook are set just before the call and the hook is removed just after it, so
    // messages from the setup and from the queue below are not counted.
    s_Warnings = 0;
    SetPrintConsoleHook(&CountWarnings);
    RenderNode nodes[1];
    const int32_t written = renderer.WriteRenderNode(nodes, Request(renderer, 0));
    SetPrintConsoleHook(nullptr);
    EXPECT_EQ(-1, written);
    EXPECT_EQ(1, s_Warnings);
    RenderNodeQueue queue(kMemRenderer);
    FillQueue(queue, {&renderer});
    // The same two-material renderer still yields a node through the queue, so the material check
    // belongs to the single-node path alone.
    ASSERT_EQ(1u, queue.GetNodeCount());
    const auto* data = static_cast<const SpriteNodeData*>(queue.GetNode(0).rendererData);
    ASSERT_NE(nullptr, data);
    // Compares addresses: the node data refers to the sprite's shared geometry and holds no copy
    // of it.
    EXPECT_EQ(&sprite.GetRenderData().GetSharedData(), data->shared);
    EXPECT_EQ(1u, queue.GetNode(0).perTypeFlags);
}

TEST_F(SpriteRendererTest, AHundredSpritesAreOneChunkDrawFedByRecordsOf64And36)
{
    JobCountingDevice& device = UseCountingDevice();
    Sprite& sprite = MakeSprite();
    std::vector<BaseRenderer*> renderers;
    for (int i = 0; i < 100; ++i)
        renderers.push_back(&MakeSpriteRenderer("many", &sprite, Vector3f(float(i), 0, 0)));
    RenderNodeQueue queue(kMemRenderer);
    FillQueue(queue, renderers);
    ASSERT_EQ(100u, queue.GetNodeCount());
    // Drops what the setup recorded, so that Draws returns the batch's own draws.
    device.ClearCalls();
    const std::vector<uint32_t> nodes = AllNodes(queue);
    DrawSpriteRendererBatch(queue, nodes.data(), nullptr, int32_t(nodes.size()), PositionColorUVPass());
    ASSERT_EQ(1u, device.jobBatches.size());
    // Two records in a single scheduling call: 64 sprites make 256 vertices and the other 36 make
    // 144, together the 400 vertices of the one draw.
    EXPECT_EQ((std::vector<uint32_t>{64 * 4, 36 * 4}), device.jobBatches[0]);
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(1u, draws.size());
    EXPECT_NE(std::string::npos, draws[0].find("ranges=0:0+600@0/0+400")) << draws[0];
    // Each sprite's indices start at its first vertex in the draw, across the record boundary.
    const std::vector<uint8_t>& indices = BufferOf(draws[0], "ib=");
    // Sprites 63 and 64 sit on either side of the record boundary. The last index of sprite 64
    // must be 64 * 4 + 3 = 259; numbering that restarted with each record would give 3.
    for (uint32_t s : {0u, 63u, 64u, 99u})
        EXPECT_EQ(uint16_t(s * 4 + 3), Read<uint16_t>(indices, s * 6 + 5)) << "sprite " << s;
    // Transformed to world space: sprite 99's first corner at x = 99 - 0.5.
    const std::vector<uint8_t>& vertices = BufferOf(draws[0], "streams=");
    // Vertex 99 * 4 = 396 is the first corner of the last sprite, and lies in the second record.
    EXPECT_NEAR(98.5f, Read<SpriteOutVertex>(vertices, 99 * 4).position.x, 1e-4f);
}

TEST_F(SpriteRendererTest, ADrawEndsBeforeItsVerticesPass32767AndAHugeSpriteDrawsOnItsOwn)
{
    JobCountingDevice& device = UseCountingDevice();
    // Two of these need 40000 vertices, more than one draw may hold, although each fits alone.
    Sprite& large = MakeSprite(100.0f, 20000);
    // One vertex above the 32767 limit, so this sprite cannot join a batch even by itself.
    Sprite& huge = MakeSprite(100.0f, 32768);
    std::vector<BaseRenderer*> renderers = {&MakeSpriteRenderer("a", &large), &MakeSpriteRenderer("b", &large),
                                            &MakeSpriteRenderer("c", &huge)};
    RenderNodeQueue queue(kMemRenderer);
    FillQueue(queue, renderers);
    device.ClearCalls();
    const std::vector<uint32_t> nodes = AllNodes(queue);
    DrawSpriteRendererBatch(queue, nodes.data(), nullptr, int32_t(nodes.size()), PositionColorUVPass());
    // Only the two large sprites go through geometry jobs, one batch each. The huge one adds a
    // third draw without scheduling a job.
    ASSERT_EQ(2u, device.jobBatches.size());
    EXPECT_EQ(std::vector<uint32_t>{20000}, device.jobBatches[0]);
    EXPECT_EQ(std::vector<uint32_t>{20000}, device.jobBatches[1]);
    EXPECT_EQ(3u, Draws().size());
}

TEST_F(SpriteRendererTest, BothFlipsMirrorTheSingleAndTheBatchDraw)
{
    UseRecordingDevice();
    Sprite& sprite = MakeSprite();
    SpriteRenderer& single = MakeSpriteRenderer("single", &sprite);
    // Placed away from the origin, so that a mirror around the world's origin instead of the
    // object's own would show: the corner would land near -9.5 or so, not at 10.5.
    SpriteRenderer& batched = MakeSpriteRenderer("batched", &sprite, Vector3f(10, 0, 0));
    single.SetFlip(true, true);
    batched.SetFlip(true, true);
    RenderNodeQueue queue(kMemRenderer);
    FillQueue(queue, {&single, &batched});
    m_Device->ClearCalls();
    DrawSpriteRendererNode(queue, 0, PositionColorUVPass(), 0);
    // Queue index of the second renderer, since FillQueue was given the single one first.
    const uint32_t second[] = {1};
    DrawSpriteRendererBatch(queue, second, nullptr, 1, PositionColorUVPass());
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(2u, draws.size());
    // The first corner (-0.5, -0.5) lands at (0.5, 0.5), around the object's origin.
    const SpriteOutVertex singleCorner = Read<SpriteOutVertex>(BufferOf(draws[0], "streams="), 0);
    EXPECT_NEAR(0.5f, singleCorner.position.x, 1e-5f);
    EXPECT_NEAR(0.5f, singleCorner.position.y, 1e-5f);
    const std::vector<uint8_t>& batch = BufferOf(draws[1], "streams=");
    const SpriteOutVertex batchCorner = Read<SpriteOutVertex>(batch, 0);
    EXPECT_NEAR(10.5f, batchCorner.position.x, 1e-5f);
    EXPECT_NEAR(0.5f, batchCorner.position.y, 1e-5f);
    // The flip moves positions only: the corner keeps its u of 0, so the image is mirrored along
    // with the geometry.
    EXPECT_EQ(0.0f, batchCorner.u);
}

TEST_F(SpriteRendererTest, ATintOfHalfIsWrittenInLinearSpaceWithItsAlphaKept)
{
    UseRecordingDevice();
    // Makes shaders report linear colour space for this one draw. The query is global and is reset
    // right after the draw, before an assertion can leave the test early.
    SetShaderColorSpaceQuery([]() -> int32_t { return 1; });
    Sprite& sprite = MakeSprite();
    SpriteRenderer& renderer = MakeSpriteRenderer("tinted", &sprite);
    renderer.SetColor(ColorRGBAf(0.5f, 1.0f, 0.0f, 0.5f));
    RenderNodeQueue queue(kMemRenderer);
    FillQueue(queue, {&renderer});
    m_Device->ClearCalls();
    DrawSpriteRendererNode(queue, 0, PositionColorUVPass(), 0);
    SetShaderColorSpaceQuery(nullptr);
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(1u, draws.size());
    // Vertex 3 is the corner with uv (1, 1), so its u also shows that colour and uv are read from
    // the right offsets.
    const SpriteOutVertex vertex = Read<SpriteOutVertex>(BufferOf(draws[0], "streams="), 3);
    // An sRGB value of 0.5 is about 0.214 in linear space, or roughly 55 of 255. Unconverted it
    // would be near 128, as alpha is below; 0 and 1 are the same in both spaces.
    EXPECT_NEAR(0.214f * 255.0f, float(vertex.color[0]), 1.0f);
    EXPECT_EQ(255, vertex.color[1]);
    EXPECT_EQ(0, vertex.color[2]);
    EXPECT_EQ(128, vertex.color[3]);
    EXPECT_NEAR(1.0f, vertex.u, 1e-6f);
}

TEST_F(SpriteRendererTest, TheAnimationBindingSwapsTheSpriteThroughReferenceCurvesOnly)
{
    Sprite& first = MakeSprite();
    Sprite& second = MakeSprite();
    SpriteRenderer& renderer = MakeSpriteRenderer("animated", &first);
    SpriteRendererAnimationBinding binding;
    GenericBinding key;
    // The same name is refused with false and accepted with true further down, so the flag
    // decides; a colour channel is refused even with true.
    EXPECT_FALSE(binding.GenerateBinding("m_Sprite", false, key));
    EXPECT_FALSE(binding.GenerateBinding("m_Color.r", true, key));
    // Any nonzero value would do: it shows that GenerateBinding writes the attribute itself.
    key.attribute = 7;
    ASSERT_TRUE(binding.GenerateBinding("m_Sprite", true, key));
    EXPECT_EQ(0u, key.attribute);
    BoundCurve bound;
    // A Sprite is not a SpriteRenderer, so binding to it must report unbound.
    EXPECT_EQ(kUnboundValue, binding.BindValue(first, key, bound));
    ASSERT_EQ(Sprite::kClassID, binding.BindValue(renderer, key, bound));
    EXPECT_EQ(first.GetInstanceID(), binding.GetPPtrValue(bound));
    // Writing through the binding acts like SetSprite: the cached sprite has changed by the next
    // line without another call.
    binding.SetPPtrValue(bound, second.GetInstanceID());
    EXPECT_EQ(&second, renderer.GetCachedSprite());
    EXPECT_EQ(0.0f, binding.GetFloatValue(bound));
}

TEST_F(SpriteRendererTest, TheStoredFormKeepsSpriteColourAndFlipsInEitherByteOrder)
{
    Sprite& sprite = MakeSprite();
    SpriteRenderer& source = MakeSpriteRenderer("stored", &sprite);
    // All four channels are exact binary fractions and differ from each other, so exact comparison
    // works and swapped channels would show.
    source.SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 0.125f));
    // The two flips differ, so storing them in the wrong order would be noticed.
    source.SetFlip(false, true);
    const std::vector<uint8_t> bytes = WriteObject(source);
    // Makes a bare renderer without a game object. It goes into m_Produced, because no game object
    // would destroy it.
    auto produce = [this] {
        auto* renderer = static_cast<SpriteRenderer*>(Object::Produce(SpriteRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Produced.push_back(renderer);
        return renderer;
    };
    SpriteRenderer& copy = *produce();
    ReadObject(copy, bytes);
    // Writing the copy again must give identical bytes, which also covers the base renderer's
    // fields that are not checked by name.
    EXPECT_EQ(bytes, WriteObject(copy));
    EXPECT_EQ(sprite.GetInstanceID(), copy.GetSpriteID());
    EXPECT_EQ(0.125f, copy.GetColor().a);
    EXPECT_FALSE(copy.GetFlipX());
    EXPECT_TRUE(copy.GetFlipY());

    const TypeTree tree = BuildTypeTree(source);
    std::vector<uint8_t> reversed;
    // The type tree tells where each value starts and how wide it is, so a wrong tree breaks this
    // round trip as well.
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, reversed));
    SpriteRenderer& swapped = *produce();
    ReadObjectSwapped(swapped, reversed);
    EXPECT_EQ(bytes, WriteObject(swapped));

    std::vector<std::string> own;
    // The root's children include fields besides the sprite's own, so only the four names are
    // picked out. Their order is kept, and the comparison fixes names, types and sequence
    // together.
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
    {
        const std::string name = child.GetName();
        if (name == "m_Sprite" || name == "m_Color" || name == "m_FlipX" || name == "m_FlipY")
        {
            std::string field = name + ":" + child.GetTypeName();
            for (TypeTreeIterator inner = child.FirstChild(); !inner.IsNull(); inner = inner.NextSibling())
                field += std::string(" ") + inner.GetName() + ":" + inner.GetTypeName();
            own.push_back(field);
        }
    }
    EXPECT_EQ((std::vector<std::string>{"m_Sprite:PPtr<Sprite> m_FileID:int m_PathID:SInt64", "m_Color:ColorRGBA r:float g:float b:float a:float",
                                        "m_FlipX:bool", "m_FlipY:bool"}),
              own);
}

