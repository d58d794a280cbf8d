/*
 * Paints one part-colour set per garage item from a fixed scheme of paints. MakeCharacterColours
 * builds the items afresh through MakeGarageItems, reads just their card colours, and has
 * PaintColour turn each part's paint into a colour. Card and shade vary with the item; rubber,
 * metal and chain are the same in every set.
 */
#include "Tools/ContentBuilder/Scenes/GameDataCharacterColours.h"

#include <iterator>

#include "Game/GameNames.h"
#include "Game/Rider/PartColourSet.h"
#include "Game/UI/GarageItem.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Tools/ContentBuilder/Scenes/GameDataGarageContent.h"

namespace gamedatacharactercolours
{
// What each part (GameNames::Appearance::kPartNames order) is painted in: the card colour, its
// shade (as the menu shades the card: a third darker), dark rubber, bright metal or the chain's grey.
enum class Paint
{
    Card,
    Shade,
    Dark,
    Metal,
    Chain
};
// Entry k paints the slot kPartSlots[k], so a reordering of the parts has to be repeated here; the
// assert after the table catches a changed count, not a changed order.
constexpr Paint kPartPaints[] = {Paint::Dark,  Paint::Shade, Paint::Card,  Paint::Card,  Paint::Metal, Paint::Shade,
                                 Paint::Dark,  Paint::Metal, Paint::Metal, Paint::Dark,  Paint::Chain, Paint::Shade,
                                 Paint::Metal, Paint::Shade, Paint::Metal, Paint::Metal, Paint::Dark};
static_assert(std::size(kPartPaints) == std::size(GameNames::Appearance::kPartNames));
constexpr float kShade = 1.3f;

VornaEngine::Color32 PaintColour(Paint paint, const VornaEngine::Color& card)
{
    switch (paint)
    {
    case Paint::Card:
        return VornaEngine::Color32::FromColor(card);
    case Paint::Shade:
        // Dividing by 1.3 keeps about 77 % of each channel: a red of 0.86 becomes about 0.66.
        // Alpha is set to 1 instead of divided, so the part stays opaque.
        return VornaEngine::Color32::FromColor(VornaEngine::Color{card.r / kShade, card.g / kShade, card.b / kShade, 1.0f});
    case Paint::Dark:
        return VornaEngine::Color32{30, 30, 30, 255};
    case Paint::Metal:
        return VornaEngine::Color32{200, 200, 205, 255};
    case Paint::Chain:
        return VornaEngine::Color32{110, 110, 110, 255};
    }
    return VornaEngine::Color32{0, 0, 0, 255};
}
}

Managed::Ref<System::Array> MakeCharacterColours()
{
    using namespace gamedatacharactercolours;
    namespace Appearance = GameNames::Appearance;
    Managed::Ref<System::Array> items = MakeGarageItems();
    Managed::Ref<System::Array> sets = System::Array::NewOf<Managed::Ref<PartColourSet>>(items->GetLength());
    for (int32_t i = 0; i < items->GetLength(); ++i)
    {
        // Each item needs a set of its own: a shared one would end up in the last item's colours
        // for all.
        Managed::Ref<PartColourSet> set = Managed::New<PartColourSet>();
        for (size_t part = 0; part < std::size(kPartPaints); ++part)
            set->Slot(Appearance::kPartSlots[part]) = PaintColour(kPartPaints[part], items->At<GarageItem>(i).colour);
        sets->SetRef(i, set.Get());
    }
    return sets;
}
