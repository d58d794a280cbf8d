// The garage palette on llvmpipe: the palette buttons set both shader values on the widget's
// material copy and the palette material and move the marker; a tap on a frame cleared to a
// known colour hands that colour to the menu once the frame is over, which paints the chosen part
// with it and remembers whether the special palette painted the special part.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/BikeAppearance.h"
#include "Game/Rider/PartColourSet.h"
#include "Game/UI/ColourPicker.h"
#include "Game/UI/MainMenu.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Tests/Game/GameLoopTestEnvironment.h"
#include "Tests/Game/ShaderlessMaterial.h"
#include "Tests/ManagedGameObjectsForTests.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/UI/UIWidget.h"

namespace
{
namespace Palette = GameNames::Palette;

// The game's scripts over the player loop, with the mesh, camera, texture and material classes.
class GameUIGLESEnvironment : public GameLoopTestEnvironment
{
public:
    GameUIGLESEnvironment() : GameLoopTestEnvironment("GameUIGLESTests") {}
    void SetUp() override
    {
        InvokeMeshClassRegistrations();
        InvokeCameraClassRegistrations();
        InvokeGraphicsClassRegistrations();
        InvokeShadersClassRegistrations();
        GameLoopTestEnvironment::SetUp();
    }
};
// Registered during static initialisation, before the tests are run; googletest deletes the
// environment.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new GameUIGLESEnvironment);

constexpr int32_t kFrameSize = 64;
// Exact in eight bits: 51, 204, 102, 255 and 255, 0, 153, 255.
const float kFrameColour[4] = {0.2f, 0.8f, 0.4f, 1.0f};
// Differs from kFrameColour in red, green and blue, so a read from the wrong part of the frame
// shows in each of them.
const float kCornerColour[4] = {1.0f, 0.0f, 0.6f, 1.0f};
// The slot the special part (the ninth part name) paints.
constexpr int32_t kSpecialSlot = GameNames::Appearance::kPartSlots[8];

// Wires a menu, a bike, a marker and a palette around one picker, on a device whose target can be
// cleared to known pixels. SelectPalette acts at once on the materials and the marker. A tap works
// in two steps: OnTap notes the position, and the end of the frame reads the pixel there. The
// colour then shows in the menu's appearance and the special mark in m_Store.
class ColourPickerGLESTest : public GLESTextureTest
{
protected:
    void SetUp() override
    {
        GLESTextureTest::SetUp();
        // The current device is kept so that TearDown can put it back. The fixture's own device
        // takes its place because the target that the tap reads is bound on that one.
        m_Previous = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(&Device());
        SetPlayerPreferenceStore(&m_Store);
        GameDataManager::s_Instance = Managed::New<GameDataManager>();
        GameDataManager::s_Instance->appearanceSetup = Managed::New<PartVertexMap>();

        // The picker is never handed the menu, the marker or the spots. Their objects carry the
        // names from GameNames and exist before its Start is called.
        m_Menu = MakeObject(GameNames::Controls::kMenuObject).AddComponentOfType<MainMenu>().Get();
        BikeAppearance& appearance = *MakeObject("Bike").AddComponentOfType<BikeAppearance>();
        appearance.mesh = VornaEngine::Mesh::Create();
        appearance.colours = Managed::New<PartColourSet>();
        m_Menu->appearance = &appearance;
        m_Marker = &MakeObject(Palette::kMarkerObject);
        // Spot k lies at (k, 2k, 0), so the marker's position tells which palette was chosen:
        // palette 3 puts it at x 3, y 6.
        for (int32_t k = 0; k < ColourPicker::kPaletteCount; ++k)
            MakeObject(Palette::kMarkerSpots[k]).GetTransform()->SetLocalPosition(VornaEngine::Vector3{float(k), 2.0f * float(k), 0.0f});

        VornaEngine::GameObject& palette = MakeObject("Palette");
        m_Widget = palette.AddComponentOfType<UIWidget>().Get();
        // A material apart from paletteMaterial, reached through the widget's draw call, so a case
        // can tell which of the two was written.
        m_Copy = MakeMaterial();
        UIDrawCall& drawCall = *MakeObject("PaletteDrawCall").AddComponentOfType<UIDrawCall>();
        drawCall.dynamicMaterial = m_Copy;
        m_Widget->ownDrawCall = &drawCall;
        m_Picker = palette.AddComponentOfType<ColourPicker>().Get();
        m_Picker->paletteMaterial = MakeMaterial();
        m_Picker->Start();
    }
    void TearDown() override
    {
        DestroyManagedGameObjects(m_Objects);
        // The materials belong to no object in m_Objects, so they are destroyed on their own.
        for (Managed::Ref<VornaEngine::Material>& material : m_Materials)
            VornaEngine::Object::DestroyImmediateDefault(material.Get());
        m_Materials.clear();
        GameDataManager::s_Instance = nullptr;
        // A call still pending when the case ends is dropped here, so it cannot run during a later
        // case.
        GetDelayedCallManager().ClearAll();
        Managed::CollectGarbage();
        SetPlayerPreferenceStore(nullptr);
        // The surface is deleted while the device that made it is still installed and before the
        // base fixture is torn down.
        ReleaseTarget();
        InstallGfxDevice(m_Previous);
        GLESTextureTest::TearDown();
    }
    VornaEngine::GameObject& MakeObject(const char* name)
    {
        return MakeManagedGameObject(m_Objects, name);
    }
    Managed::Ref<VornaEngine::Material> MakeMaterial()
    {
        Managed::Ref<VornaEngine::Material> material = MakeShaderlessMaterial();
        m_Materials.push_back(material);
        return material;
    }
    static float Value(VornaEngine::Material& material, const char* property)
    {
        return material.GetFloatByName(System::String::New(property).Get());
    }
    void ReleaseTarget()
    {
        // The default target is made current first, so the surface is not bound when it is
        // deleted. The null test lets this run before the first tap as well.
        Device().GetFramebuffer().MakeTargetCurrent(FramebufferGLES::kTargetDefault, false);
        if (m_Target != nullptr)
            Device().DeleteSurface(&m_Target);
    }
    // A tap on the palette of a frame cleared to kFrameColour (its upper left quarter to
    // kCornerColour), read once the frame is over.
    void TapClearedFrame(int32_t x, int32_t y)
    {
        // The position is set before OnTap, which copies it into tapX and tapY at that moment.
        UICamera::SetLastEventPosition(VornaEngine::Vector2{float(x), float(y)});
        m_Picker->OnTap();
        ReleaseTarget();
        m_Target = BindClearedTarget(kFrameSize, kFrameColour);
        // The rectangle counts from the lower left: x 0 to 31 and y 32 to 63. A tap at (10, 50)
        // falls inside it, while (40, 20) and (10, 10) fall on the rest of the frame.
        Device().SetScissorRect(GfxRectInt{0, kFrameSize / 2, kFrameSize / 2, kFrameSize / 2});
        Device().Clear(GfxClearFlags::Color, kCornerColour, 1.0f, 0);
        // The scissor would otherwise go on limiting later clears and draws to the corner.
        Device().DisableScissor();
        // This completes the tap: the pixel is read and handed to the menu, so a case can check
        // the result as soon as this returns.
        PlayerEndOfFrame(false);
    }
    int32_t SpecialPreference()
    {
        // The fallback of -1 tells a preference that was never written from a stored 0 or 1.
        return m_Store.GetInt(GameNames::Appearance::kSpecialPartKey, -1);
    }

    GfxDevice* m_Previous = nullptr;
    RenderSurfaceBase* m_Target = nullptr;
    InMemoryPlayerPreferenceStore m_Store;
    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Objects;
    std::vector<Managed::Ref<VornaEngine::Material>> m_Materials;
    MainMenu* m_Menu = nullptr;
    VornaEngine::GameObject* m_Marker = nullptr;
    UIWidget* m_Widget = nullptr;
    Managed::Ref<VornaEngine::Material> m_Copy;
    ColourPicker* m_Picker = nullptr;
};

TEST_F(ColourPickerGLESTest, PaletteButtonsSetBothShaderValuesOnBothMaterialsAndMoveTheMarker)
{
    const struct
    {
        int32_t palette;
        float first;
        float second;
        bool special;
    } rows[] = {{0, 0.0f, 1.0f, false}, {3, 0.75f, 0.0f, true}, {5, 0.198f, 0.0f, false}, {7, 0.06f, 0.0f, false}};
    for (const auto& row : rows)
    {
        m_Picker->SelectPalette(row.palette);
        for (VornaEngine::Material* material : {m_Copy.Get(), m_Picker->paletteMaterial.Get()})
        {
            EXPECT_EQ(Value(*material, Palette::kHueShiftProperty), row.first) << row.palette;
            EXPECT_EQ(Value(*material, Palette::kGreyProperty), row.second) << row.palette;
        }
        const VornaEngine::Vector3 spot = m_Marker->GetTransform()->GetLocalPosition();
        EXPECT_EQ(spot.x, float(row.palette));
        EXPECT_EQ(spot.y, 2.0f * float(row.palette));
        EXPECT_EQ(m_Picker->specialPalette, row.special) << row.palette;
    }
    // Before its panel has drawn it the widget has no material copy: the palette material still
    // takes the values.
    m_Widget->ownDrawCall = nullptr;
    m_Picker->SelectPalette(1);
    EXPECT_EQ(Value(*m_Picker->paletteMaterial, Palette::kHueShiftProperty), 0.642f);
    // The copy keeps 0.06 from palette 7, the last row above, so the 0.642 went to the palette
    // material alone.
    EXPECT_EQ(Value(*m_Copy, Palette::kHueShiftProperty), 0.06f);
}

TEST_F(ColourPickerGLESTest, ATapHandsTheTappedPixelOfTheDrawnFrameToTheMenu)
{
    m_Menu->pickedOption = System::String::New(GameNames::Appearance::kSpecialPart);
    m_Picker->SelectPalette(3);
    // The point lies outside the corner, so the frame colour is expected: 0.2, 0.8 and 0.4 times
    // 255 give 51, 204 and 102.
    TapClearedFrame(40, 20);
    const VornaEngine::Color picked = m_Picker->pickedColour;
    // Rounded, because a channel such as 51 / 255 has no exact float value.
    EXPECT_EQ(std::lround(picked.r * 255.0f), 51);
    EXPECT_EQ(std::lround(picked.g * 255.0f), 204);
    EXPECT_EQ(std::lround(picked.b * 255.0f), 102);
    EXPECT_EQ(picked.a, 1.0f);
    const VornaEngine::Color32 painted = m_Menu->appearance->colours->Slot(kSpecialSlot);
    EXPECT_EQ(painted.r, 51);
    EXPECT_EQ(painted.g, 204);
    EXPECT_EQ(painted.b, 102);
    EXPECT_EQ(painted.a, 255);
    // The preference becomes 1 here because both conditions hold: palette 3 is the special one and
    // the picked option is the special part.
    EXPECT_EQ(SpecialPreference(), 1);

    // Any other palette passes false: the special part is no longer marked. Screen positions
    // count from the lower left, as the read does.
    m_Picker->SelectPalette(2);
    TapClearedFrame(10, 50);
    EXPECT_EQ(SpecialPreference(), 0);
    // These are the corner's channels, 255, 0 and 153. A read that counted from the top would have
    // found the frame colour instead.
    EXPECT_EQ(m_Menu->appearance->colours->Slot(kSpecialSlot).r, 255);
    EXPECT_EQ(m_Menu->appearance->colours->Slot(kSpecialSlot).g, 0);
    EXPECT_EQ(m_Menu->appearance->colours->Slot(kSpecialSlot).b, 153);
}

TEST_F(ColourPickerGLESTest, TheSpecialPaletteMarksOnlyTheSpecialPart)
{
    m_Menu->pickedOption = System::String::New(GameNames::Appearance::kPartNames[0]);
    m_Picker->SelectPalette(3);
    TapClearedFrame(10, 10);
    // The result is 0 and not -1: painting an ordinary part writes the preference too.
    EXPECT_EQ(SpecialPreference(), 0);
    const VornaEngine::Color32 tyres = m_Menu->appearance->colours->Slot(GameNames::Appearance::kPartSlots[0]);
    // Green 204 is the frame colour's, so the part itself is still painted as usual.
    EXPECT_EQ(tyres.g, 204);
}

TEST_F(ColourPickerGLESTest, NothingIsReadBeforeTheFrameIsOver)
{
    m_Menu->pickedOption = System::String::New(GameNames::Appearance::kSpecialPart);
    UICamera::SetLastEventPosition(VornaEngine::Vector2{3.0f, 4.0f});
    // No end of frame follows this tap, so only the position may have changed.
    m_Picker->OnTap();
    EXPECT_EQ(m_Picker->tapX, 3.0f);
    EXPECT_EQ(m_Picker->tapY, 4.0f);
    // 45 is the green this slot holds before anything has been painted.
    EXPECT_EQ(m_Menu->appearance->colours->Slot(kSpecialSlot).g, 45);
    EXPECT_EQ(SpecialPreference(), -1);
}

TEST_F(ColourPickerGLESTest, APaletteBeyondTheEightRaisesTheIndexError)
{
    // Valid numbers run from 0 to 7, so 8 and -1 are the nearest ones outside at either end.
    EXPECT_THROW(m_Picker->SelectPalette(8), Managed::Thrown<System::IndexOutOfRangeException>);
    EXPECT_THROW(m_Picker->SelectPalette(-1), Managed::Thrown<System::IndexOutOfRangeException>);
}
}
