/*
 * Builds the world the canvas tests run in. A global environment registers and starts the engine
 * classes once for the run. Around each test the fixture then swaps in its own graphics device,
 * display size query, script mapper and tag manager, and puts the saved ones back afterwards. The
 * Make functions create objects and note them in one of two lists: game objects by instance ID,
 * other objects by pointer. TearDown empties the world from those lists, so an object made another
 * way is not cleaned up here.
 */
#include "Tests/DrawingClassesForTests.h"
#include "UITestSupport.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/UIClassRegistrations.h"
#include "Tests/EngineClassesForTests.h"

namespace uitestsupport
{
// The cast relies on the handler being registered for the journal's class ID alone, so the
// receiver is a DimensionsJournal.
void CountDimensionsChange(Object& receiver, int32_t, MessageData&)
{
    ++static_cast<DimensionsJournal&>(receiver).m_Count;
}

void InitializeDimensionsJournal()
{
    RegisterMessageHandler(DimensionsJournal::kClassID, kOnRectTransformDimensionsChange, &CountDimensionsChange, kMessageParamNone);
}

// The classes must be registered before StartRegisteredClassesForTests, which is why the journal
// registers its class ID ahead of that call.
class UIEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterDrawingClassesForTests();
        InvokeUIClassRegistrations();
        DimensionsJournal::StaticRegisterClassID();
        StartRegisteredClassesForTests();
    }
    void TearDown() override { CleanupAllClasses(); }
};

// The initializer runs during static initialization, early enough for googletest to call SetUp
// before the first test. Googletest owns the environment and deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new UIEnvironment);

// Answers for display 1 alone. For another index it returns false and leaves width and height
// untouched.
bool SecondDisplaySize(int32_t display, int32_t& width, int32_t& height)
{
    if (display != kUITestDisplay)
        return false;
    width = kUITestDisplayWidth;
    height = kUITestDisplayHeight;
    return true;
}

// Reset and AwakeFromLoad follow the raw creation in this order, so the caller receives an
// initialized object. The caller must also see to its destruction; the fixture does so through
// m_Objects.
template<class T>
T* Produce()
{
    T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object->Reset();
    object->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return object;
}
}

IMPLEMENT_OBJECT_CLASS(DimensionsJournal, &uitestsupport::InitializeDimensionsJournal, nullptr, nullptr)

void UITest::SetUp()
{
    m_PreviousDevice = CurrentGfxDeviceUnchecked();
    InstallGfxDevice(&m_Device);
    m_PreviousDisplaySize = GetCameraServices().getDisplayRenderingSize;
    GetCameraServices().getDisplayRenderingSize = &uitestsupport::SecondDisplaySize;
    // The order of the slots fixes the indices that TearDown uses: 0 is the script mapper, 1 is
    // the tag manager.
    for (int32_t slot : {int32_t(kScriptMapperSlot), int32_t(kTagManagerSlot)})
        m_Previous.push_back(GetManagerFromContext(slot));
    ScriptMapper* mapper = uitestsupport::Produce<ScriptMapper>();
    SetManagerInContext(kScriptMapperSlot, mapper);
    TagManager* tags = uitestsupport::Produce<TagManager>();
    dynamic_array<SortingLayerEntry> layers(kMemTempAlloc);
    layers.push_back(SortingLayerEntry{"Default", 0});
    layers.push_back(SortingLayerEntry{"Front", kUITestFrontLayerID});
    tags->SetSortingLayers(layers);
    SetManagerInContext(kTagManagerSlot, tags);
    m_Objects.push_back(mapper);
    m_Objects.push_back(tags);
    // Registered last, so messages logged while the fixture is being set up do not reach m_Log.
    RegisterLogMessageCallback(&UITest::OnLog, this);
}

void UITest::TearDown()
{
    // The same function and user data as at registration identify the entry. Removing it first
    // keeps messages from the clean-up out of m_Log.
    UnregisterLogMessageCallback(&UITest::OnLog, this);
    // Destroying one takes its subtree along: the rest are looked up by ID.
    for (int32_t id : m_GameObjects)
    {
        if (Object* gameObject = Object::IDToPointer(id))
            DestroyObjectHighLevel(gameObject);
    }
    m_GameObjects.clear();
    // The slots get their former managers back before the loop below destroys the test's own, so
    // the context does not keep pointers to dead objects. Meshes, materials and textures go after
    // the game objects that may use them, and the recording device stays installed until
    // everything is destroyed.
    SetManagerInContext(kScriptMapperSlot, m_Previous[0]);
    SetManagerInContext(kTagManagerSlot, m_Previous[1]);
    for (Object* object : m_Objects)
        DestroySingleObject(object);
    GetCameraServices().getDisplayRenderingSize = m_PreviousDisplaySize;
    InstallGfxDevice(m_PreviousDevice);
}

void UITest::OnLog(const void* self, const char* message, const char*, LogType, bool)
{
    static_cast<UITest*>(const_cast<void*>(self))->m_Log.push_back(message);
}

GameObject& UITest::MakeGameObject(const char* name, Transform* parent)
{
    static const char* const kRectTransformOnly[] = {"RectTransform", nullptr};
    GameObject* gameObject = CreateGameObjectWithComponents(name, kRectTransformOnly);
    // The ID is kept instead of the pointer because the object may already be gone at TearDown,
    // destroyed along with its parent.
    m_GameObjects.push_back(gameObject->GetInstanceID());
    if (parent != nullptr)
        gameObject->GetTransform()->SetParent(parent, false);
    return *gameObject;
}

UI::Canvas& UITest::MakeCanvas(const char* name, Transform* parent, CanvasRenderMode mode)
{
    GameObject& gameObject = MakeGameObject(name, parent);
    auto& canvas = *static_cast<UI::Canvas*>(AddComponentByClassID(gameObject, UI::Canvas::kClassID));
    canvas.SetRenderMode(mode);
    return canvas;
}

UI::CanvasRenderer& UITest::MakeElement(const char* name, Transform* parent)
{
    GameObject& gameObject = MakeGameObject(name, parent);
    return *static_cast<UI::CanvasRenderer*>(AddComponentByClassID(gameObject, UI::CanvasRenderer::kClassID));
}

Camera& UITest::MakeCamera(const char* name)
{
    GameObject* gameObject = CreateGameObject(name);
    m_GameObjects.push_back(gameObject->GetInstanceID());
    return *static_cast<Camera*>(AddComponentByClassID(*gameObject, Camera::kClassID));
}

Mesh& UITest::MakeMesh(uint32_t subMeshes)
{
    Mesh* mesh = uitestsupport::Produce<Mesh>();
    mesh->SetName("Quads");
    m_Objects.push_back(mesh);
    std::vector<Vector3f> positions;
    // Row k lies on the line y = k with x from 0 to k + 2. Two sub-meshes give 3 + 4 = 7 vertices,
    // and bounds from (0, 0) to (3, 1).
    for (uint32_t k = 0; k < subMeshes; ++k)
        for (uint32_t v = 0; v < k + 3; ++v)
            positions.push_back(Vector3f(float(v), float(k), 0.0f));
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetSubMeshCount(subMeshes);
    uint32_t first = 0;
    for (uint32_t k = 0; k < subMeshes; ++k)
    {
        std::vector<int32_t> triangles;
        // A fan around the row's first vertex. For k = 1, first is 3 and the triangles are (3, 4,
        // 5) and (3, 5, 6). The indices count from the start of the whole vertex array, so first
        // must advance by k + 3 after each row.
        for (uint32_t t = 0; t <= k; ++t)
        {
            triangles.push_back(int32_t(first));
            triangles.push_back(int32_t(first + t + 1));
            triangles.push_back(int32_t(first + t + 2));
        }
        mesh->SetTrianglesChecked(triangles.data(), uint32_t(triangles.size()), k, 0, true);
        first += k + 3;
    }
    mesh->RecalculateBounds();
    return *mesh;
}

Material& UITest::MakeMaterial()
{
    Material* material = Material::NewForShader(GetErrorShader(), 0);
    m_Objects.push_back(material);
    return *material;
}

Texture2D& UITest::MakeTexture(int32_t format)
{
    Texture2D* texture = uitestsupport::Produce<Texture2D>();
    texture->Allocate(4, 2, static_cast<TextureFormat>(format), 0, 1, -1, nullptr);
    m_Objects.push_back(texture);
    return *texture;
}
