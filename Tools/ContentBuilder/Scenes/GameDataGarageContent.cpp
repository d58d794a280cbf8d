/*
 * Turns the look table and the card colours into managed arrays for the garage and the rider.
 * MakeGarageItems and MakeAppearanceRecords read the same kGarageLooks entry at the same index, so
 * item i and record i carry the same mesh and material keys. MakeGarageOrder names the items by
 * id, which is the index plus one. Each call builds a new array, and none depends on another
 * having run.
 */
#include "Tools/ContentBuilder/Scenes/GameDataGarageContent.h"

#include "Game/Audio/AppearanceLoader.h"
#include "Game/GameNames.h"
#include "Game/UI/GarageItem.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace gamedatagaragecontent
{
namespace Setup = GameNames::GameDataSetup;

// The name cards' colours, item by item: the riders' in warm to cool steps, the bikes' after them,
// the special bike gold.
constexpr VornaEngine::Color kCardColours[Setup::kGarageItemCount] = {
    {0.86f, 0.36f, 0.30f, 1.0f}, {0.85f, 0.56f, 0.31f, 1.0f}, {0.85f, 0.82f, 0.31f, 1.0f}, {0.55f, 0.78f, 0.33f, 1.0f},
    {0.29f, 0.69f, 0.62f, 1.0f}, {0.27f, 0.52f, 0.80f, 1.0f}, {0.45f, 0.36f, 0.78f, 1.0f}, {0.72f, 0.35f, 0.70f, 1.0f},
    {0.62f, 0.42f, 0.30f, 1.0f}, {0.80f, 0.20f, 0.22f, 1.0f}, {0.20f, 0.45f, 0.30f, 1.0f}, {0.18f, 0.20f, 0.32f, 1.0f},
    {0.82f, 0.66f, 0.45f, 1.0f}, {0.70f, 0.85f, 0.92f, 1.0f}, {0.78f, 0.80f, 0.82f, 1.0f}, {0.95f, 0.76f, 0.22f, 1.0f},
};
// Riders face the camera three quarters on; bikes show their drive side.
constexpr float kRiderYaw = 150.0f;
constexpr float kBikeYaw = 90.0f;

Managed::Ref<System::String> Text(const char* text)
{
    return System::String::New(text);
}
}

Managed::Ref<System::Array> MakeGarageItems()
{
    using namespace gamedatagaragecontent;
    // The array holds the items themselves, not references, so the loop fills each in place
    // through At and needs no SetRef.
    Managed::Ref<System::Array> items = System::Array::NewOf<GarageItem>(Setup::kGarageItemCount);
    for (int32_t i = 0; i < Setup::kGarageItemCount; ++i)
    {
        const Setup::GarageLook& look = Setup::kGarageLooks[i];
        GarageItem& item = items->At<GarageItem>(i);
        item.displayName = Text(look.displayName);
        item.iconSprite = Text(look.iconSprite);
        item.meshKey = Text(look.meshKey);
        item.materialKey = Text(look.materialKey);
        item.animationName = Text(look.previewClip);
        // The preview clip tells riders from bikes: the rider clip gives a yaw of 150, any other
        // clip 90.
        item.previewYaw = look.previewClip == Setup::kRiderPreviewClip ? kRiderYaw : kBikeYaw;
        // Colours pair with looks by index alone, so moving a look means moving its colour too.
        // MakeCharacterColours paints the bike's frame parts from this value as well.
        item.colour = kCardColours[i];
    }
    return items;
}

Managed::Ref<System::Array> MakeGarageOrder()
{
    Managed::Ref<System::Array> order = System::Array::NewOf<int32_t>(GameNames::GameDataSetup::kGarageItemCount);
    for (int32_t i = 0; i < GameNames::GameDataSetup::kGarageItemCount; ++i)
        order->At<int32_t>(i) = i + 1;
    return order;
}

Managed::Ref<System::Array> MakeAppearanceRecords()
{
    using namespace gamedatagaragecontent;
    Managed::Ref<System::Array> records = System::Array::NewOf<Managed::Ref<AppearanceRecord>>(Setup::kGarageItemCount);
    for (int32_t i = 0; i < Setup::kGarageItemCount; ++i)
    {
        const Setup::GarageLook& look = Setup::kGarageLooks[i];
        // Unlike the items, each record is an object of its own, allocated here and put into the
        // array by reference.
        Managed::Ref<AppearanceRecord> record = Managed::New<AppearanceRecord>();
        record->riderVariant = Text(look.riderVariant);
        record->meshKey = Text(look.meshKey);
        record->materialKey = Text(look.materialKey);
        records->SetRef(i, record.Get());
    }
    return records;
}
