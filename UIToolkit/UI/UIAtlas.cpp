/*
 * Resolves sprites, material, texture and pixel size for an atlas that may forward to another one.
 * Most public calls go through Final(), which follows the substitute chain to its last atlas, and
 * then work on that atlas's own fields. A name lookup first converts old stored records if the
 * sprite list is empty, then asks the name index, which is rebuilt when it disagrees with the
 * list. Changing the substitute, the pixel size or an already set material runs MarkChanged, which
 * walks the chain and makes fonts, sprites and labels take their atlas again. The registration at
 * the end exposes fields and methods to the managed runtime.
 */
#include "UIToolkit/UI/UIAtlas.h"

#include <algorithm>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Hashtable.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloStrings.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/UI/UIFont.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UISprite.h"

using VornaEngine::Mathf;

void UIAtlas::LegacySprite::Construct()
{
    name = System::String::New(UISpriteInfo::kDefaultName);
}

void UIAtlas::Construct()
{
    // Lookups and the upgrade use these three containers without a null test, so they must exist
    // before any other method runs.
    spriteInfos = Managed::New<SpriteList>();
    legacySprites = Managed::New<LegacyList>();
    nameToIndex = Managed::New<System::Collections::Hashtable>();
}

// --- The substitute chain ---

UIAtlas* UIAtlas::NextInWalk(UIAtlas* start, UIAtlas* current)
{
    UIAtlas* next = current->substituteAtlas.Get();
    if (!VornaEngine::Object::OperatorBool(next))
        return nullptr;
    // Retraces the walk from `start` up to `current`, which must lie on that walk. With stored
    // links A to B to C to B, the step from C finds B already passed and ends the walk.
    for (UIAtlas* passed = start;; passed = passed->substituteAtlas.Get())
    {
        // This test comes before the one for `current`, so an atlas that is its own substitute
        // also ends the walk.
        if (passed == next)
            return nullptr;
        if (passed == current)
            return next;
    }
}

// Never fails: without a live substitute it is this atlas, and in a stored loop it is the last
// atlas before the first repeat.
UIAtlas& UIAtlas::Final()
{
    UIAtlas* atlas = this;
    while (UIAtlas* next = NextInWalk(this, atlas))
        atlas = next;
    return *atlas;
}

bool UIAtlas::ChainContains(UIAtlas* other)
{
    if (!VornaEngine::Object::OperatorBool(other))
        return false;
    // The walk begins with this atlas itself, so an atlas counts as part of its own chain.
    for (UIAtlas* atlas = this; atlas != nullptr; atlas = NextInWalk(this, atlas))
        if (atlas == other)
            return true;
    return false;
}

bool UIAtlas::AreLinked(UIAtlas* a, UIAtlas* b)
{
    if (!VornaEngine::Object::OperatorBool(a) || !VornaEngine::Object::OperatorBool(b))
        return false;
    // Each chain is followed in its own direction only, so both are tried. Two atlases that merely
    // share a substitute, A to C and B to C, are not linked to each other.
    return a == b || a->ChainContains(b) || b->ChainContains(a);
}

void UIAtlas::SetSubstituteAtlas(UIAtlas* value)
{
    UIAtlas* rep = value == this ? nullptr : value;
    if (rep == substituteAtlas.Get())
        return;
    if (VornaEngine::Object::OperatorBool(rep))
    {
        // A direct back link is cut on the other atlas, which refreshes its own users in the
        // nested call. Only longer loops are refused, and then the present substitute stays as it
        // was.
        if (rep->substituteAtlas.Get() == this)
            rep->SetSubstituteAtlas(nullptr);
        else if (rep->ChainContains(this))
        {
            // A longer loop would make every walk along the chain endless.
            VornaEngine::Debug::LogErrorMessageWithContext(System::String::New(XeloToolkitTexts::kSubstituteLoop).Get(), this);
            return;
        }
    }
    // MarkChanged follows the substitute that is set at that moment. This call reaches the users
    // of the old chain; the one after the assignment reaches those of the new chain.
    if (VornaEngine::Object::OperatorBool(substituteAtlas.Get()))
        MarkChanged();
    substituteAtlas = rep;
    // A forwarding atlas gives up its own material, so clearing the substitute later leaves it
    // without one until SetDrawMaterial is called.
    if (rep != nullptr)
        atlasMaterial = nullptr;
    MarkChanged();
}

// --- Material, texture and pixel size ---

void UIAtlas::SetDrawMaterial(VornaEngine::Material* value)
{
    UIAtlas& final = Final();
    if (!final.atlasMaterial)
    {
        // Nothing drew with the atlas yet, so nobody refreshes; the answer is taken from the new
        // material's shader on first use.
        final.premultipliedCache = -1;
        final.atlasMaterial = value;
        return;
    }
    final.MarkChanged();
    // Reset after the first refresh, so that an answer cached from the old material during that
    // refresh cannot outlive it.
    final.premultipliedCache = -1;
    final.atlasMaterial = value;
    final.MarkChanged();
}

// The answer is kept on the final atlas: -1 not yet asked, 0 no, 1 yes. A missing material or
// shader is cached as no, which is why SetDrawMaterial resets the cache even when it sets the
// first material.
bool UIAtlas::GetUsesPremultipliedAlpha()
{
    UIAtlas& final = Final();
    if (final.premultipliedCache != -1)
        return final.premultipliedCache == 1;
    bool premultiplied = false;
    if (VornaEngine::Object::OperatorBool(final.atlasMaterial.Get()))
    {
        Managed::Ref<VornaEngine::Shader> shader = final.atlasMaterial->GetShader();
        if (VornaEngine::Object::OperatorBool(shader.Get()))
            premultiplied = System::String::ToUTF8(shader->GetName().Get()).find(XeloToolkitTexts::kPremultipliedMarker) != core::string::npos;
    }
    final.premultipliedCache = premultiplied ? 1 : 0;
    return premultiplied;
}

Managed::Ref<UIAtlas::SpriteList> UIAtlas::GetAllSprites()
{
    UIAtlas& final = Final();
    if (final.spriteInfos->GetCount() == 0)
        final.UpgradeOwnLegacySprites();
    // This is the atlas's own list and not a copy, so a caller that edits it edits the atlas.
    return final.spriteInfos;
}

// The list must not be null, since the next lookup reads its count directly. Users are not
// refreshed here.
void UIAtlas::SetAllSprites(SpriteList* value)
{
    Final().spriteInfos = value;
}

Managed::Ref<VornaEngine::Texture> UIAtlas::GetAtlasTexture()
{
    UIAtlas& final = Final();
    if (!VornaEngine::Object::OperatorBool(final.atlasMaterial.Get()))
        return nullptr;
    return final.atlasMaterial->GetMainTexture();
}

float UIAtlas::GetPixelSize()
{
    return Final().pixelSize;
}

void UIAtlas::SetPixelSize(float value)
{
    UIAtlas& final = Final();
    const float clamped = Mathf::ClampFloat(value, 0.25f, 4.0f);
    // Compared after clamping, so setting 10 on an atlas already at 4 changes nothing and spares
    // the refresh.
    if (clamped == final.pixelSize)
        return;
    final.pixelSize = clamped;
    final.MarkChanged();
}

// --- Lookups ---

Managed::Ref<UISpriteInfo> UIAtlas::FindSprite(System::String* spriteName)
{
    return Final().FindOwnSprite(spriteName);
}

Managed::Ref<UISpriteInfo> UIAtlas::FindOwnSprite(System::String* spriteName)
{
    if (XeloStrings::IsEmpty(spriteName))
        return nullptr;
    // The upgrade has to come before the count comparison below, so that freshly converted sprites
    // get into the index.
    if (spriteInfos->GetCount() == 0)
        UpgradeOwnLegacySprites();
    SpriteList& list = *spriteInfos;
    if (list.GetCount() == 0)
        return nullptr;
    // Equal counts are taken to mean a current index. Sprites with the same name share one entry,
    // so a list of three with two equal names gives an index of two and is indexed again on every
    // lookup.
    if (nameToIndex->GetCount() != list.GetCount())
        RebuildNameIndex();
    if (System::Object* entry = nameToIndex->GetItem(spriteName))
    {
        const int32_t index = Managed::UnboxAs<int32_t>(entry);
        if (index >= 0 && index < list.GetCount())
            return list[index];
        // The position lies outside the list, so the index is stale. After the rebuild each
        // position comes from the list itself and needs no range test; a name that is gone gives
        // null.
        RebuildNameIndex();
        System::Object* again = nameToIndex->GetItem(spriteName);
        return again != nullptr ? list[Managed::UnboxAs<int32_t>(again)] : nullptr;
    }
    // A sprite renamed in place leaves the counts equal but its new name unindexed. The scan finds
    // it and rebuilds the index, so the next lookup of that name is direct.
    for (int32_t i = 0; i < list.GetCount(); ++i)
    {
        UISpriteInfo* sprite = list[i].Get();
        if (sprite != nullptr && !XeloStrings::IsEmpty(sprite->name.Get()) && XeloStrings::SameText(sprite->name.Get(), spriteName))
        {
            Managed::Ref<UISpriteInfo> found = list[i];
            RebuildNameIndex();
            return found;
        }
    }
    return nullptr;
}

void UIAtlas::RebuildNameIndex()
{
    nameToIndex->Clear();
    SpriteList& list = *spriteInfos;
    // Setting an item replaces an earlier one with the same key, so among equal names the last
    // position wins.
    for (int32_t i = 0; i < list.GetCount(); ++i)
        nameToIndex->SetItem(list[i]->name.Get(), Managed::Box(i).Get());
}

Managed::Ref<System::String> UIAtlas::PickSpriteByPrefix(System::String* prefix)
{
    // An exact name wins outright, without a random draw.
    if (FindSprite(prefix))
        return prefix;
    Managed::Ref<SpriteList> sprites = GetAllSprites();
    int32_t count = 0;
    for (int32_t i = 0; i < sprites->GetCount(); ++i)
        if (XeloStrings::StartsWith((*sprites)[i]->name.Get(), prefix))
            ++count;
    if (count == 0)
        return nullptr;
    // The draw counts matches, not list positions. With three matches and a pick of 1, the first
    // match lowers it to 0 and the second is returned; sprites that don't match leave it alone,
    // because the prefix is tested first.
    int32_t pick = VornaEngine::Random::RandomRangeInt(0, count);
    for (int32_t i = 0; i < sprites->GetCount(); ++i)
        if (XeloStrings::StartsWith((*sprites)[i]->name.Get(), prefix) && pick-- == 0)
            return (*sprites)[i]->name;
    return nullptr;
}

void UIAtlas::SortByName()
{
    std::sort(spriteInfos->begin(), spriteInfos->end(), [](const Managed::Ref<UISpriteInfo>& a, const Managed::Ref<UISpriteInfo>& b) {
        // Strictly less, as std::sort requires; sprites with equal names may end up in either
        // order.
        return XeloStrings::CultureCompare(a->name.Get(), b->name.Get()) < 0;
    });
}

Managed::Ref<UIAtlas::NameList> UIAtlas::GetSpriteNames()
{
    return GetSpriteNamesMatching(nullptr);
}

Managed::Ref<UIAtlas::NameList> UIAtlas::GetSpriteNamesMatching(System::String* match)
{
    Managed::Ref<NameList> names = Managed::New<NameList>();
    Final().CollectNames(*names, match);
    return names;
}

void UIAtlas::CollectNames(NameList& names, System::String* match)
{
    if (spriteInfos->GetCount() == 0)
        UpgradeOwnLegacySprites();
    SpriteList& list = *spriteInfos;
    // True for the null text GetSpriteNames passes, and it then keeps both loops over the match
    // text from touching it.
    const bool all = XeloStrings::IsEmpty(match);
    if (!all)
    {
        // The whole list is searched for an equal name before any partial match is collected, so
        // such a sprite is returned alone wherever it stands.
        for (int32_t i = 0; i < list.GetCount(); ++i)
        {
            System::String* name = list[i]->name.Get();
            if (!XeloStrings::IsEmpty(name) && XeloStrings::SameTextIgnoringCase(name, match))
            {
                names.Add(list[i]->name);
                return;
            }
        }
    }
    for (int32_t i = 0; i < list.GetCount(); ++i)
    {
        System::String* name = list[i]->name.Get();
        if (XeloStrings::IsEmpty(name))
            continue;
        bool matches = true;
        // Every space-separated word of the match text (empty pieces dropped).
        for (int32_t start = 0; !all && matches && start < match->GetLength();)
        {
            int32_t end = start;
            while (end < match->GetLength() && match->GetChars()[end] != u' ')
                ++end;
            if (end > start)
                matches = XeloStrings::ContainsIgnoringCase(name, match->GetChars() + start, end - start);
            start = end + 1;
        }
        if (matches)
            names.Add(list[i]->name);
    }
}

// --- Refreshing users ---

void UIAtlas::MarkChanged()
{
    MarkChangedWalk(this);
}

void UIAtlas::MarkChangedWalk(UIAtlas* start)
{
    // Recursing before the own refresh handles the end of the chain first: for A to B to C the
    // order is C, B, A. `start` is passed on unchanged so that NextInWalk can recognise a loop.
    if (UIAtlas* next = NextInWalk(start, this))
        next->MarkChangedWalk(start);
    RefreshUsers();
}

void UIAtlas::RefreshUsers()
{
    // Fonts anywhere, assets and inactive ones included, take the atlas again (dropping what
    // they resolved from it); sprites and labels over a related atlas take theirs again too.
    Managed::Ref<System::Array> fonts = VornaEngine::Resources::FindObjectsOfTypeAll(UIFont::StaticClass().GetTypeObject());
    // A null result counts as no objects, here and in the two searches below.
    for (int32_t i = 0; fonts && i < fonts->GetLength(); ++i)
    {
        auto* font = static_cast<UIFont*>(fonts->GetRef(i));
        Managed::Ref<UIAtlas> atlas = font->GetAtlas();
        if (AreLinked(atlas.Get(), this))
        {
            font->SetAtlas(nullptr);
            font->SetAtlas(atlas.Get());
        }
    }
    Managed::Ref<System::Array> sprites = VornaEngine::Object::FindObjectsOfType<UISprite>();
    for (int32_t i = 0; sprites && i < sprites->GetLength(); ++i)
    {
        auto* sprite = static_cast<UISprite*>(sprites->GetRef(i));
        Managed::Ref<UIAtlas> atlas = sprite->GetAtlas();
        if (AreLinked(atlas.Get(), this))
        {
            sprite->SetAtlas(nullptr);
            sprite->SetAtlas(atlas.Get());
        }
    }
    // Labels reach the atlas through their font, so they follow the fonts, which have taken the
    // atlas again by now. A label without a live bitmap font is passed over.
    Managed::Ref<System::Array> labels = VornaEngine::Object::FindObjectsOfType<UILabel>();
    for (int32_t i = 0; labels && i < labels->GetLength(); ++i)
    {
        auto* label = static_cast<UILabel*>(labels->GetRef(i));
        Managed::Ref<UIFont> font = label->GetBitmapFont();
        if (VornaEngine::Object::OperatorBool(font.Get()) && AreLinked(font->GetAtlas().Get(), this))
        {
            label->SetBitmapFont(nullptr);
            label->SetBitmapFont(font.Get());
        }
    }
}

// --- The old stored form ---

bool UIAtlas::UpgradeLegacySprites()
{
    UIAtlas& final = Final();
    return final.UpgradeOwnLegacySprites();
}

bool UIAtlas::UpgradeOwnLegacySprites()
{
    // Conversion needs a material, whose texture gives the size for the pixel rectangles. Without
    // one the old records stay, and a later call tries again; false means nothing was converted.
    if (spriteInfos->GetCount() > 0 || legacySprites->GetCount() == 0 || !VornaEngine::Object::OperatorBool(atlasMaterial.Get()))
        return false;
    Managed::Ref<VornaEngine::Texture> texture = atlasMaterial->GetMainTexture();
    const bool hasTexture = VornaEngine::Object::OperatorBool(texture.Get());
    const int32_t tw = hasTexture ? texture->GetWidth() : 512;
    const int32_t th = hasTexture ? texture->GetHeight() : 512;
    for (int32_t i = 0; i < legacySprites->GetCount(); ++i)
    {
        LegacySprite& old = *(*legacySprites)[i];
        VornaEngine::Rect o = old.wholeRect;
        VornaEngine::Rect in = old.innerRect;
        // Records already in pixels are used as they are. Both rectangles must be in pixels before
        // the trims and insets below are worked out.
        if (legacyCoordinates == TexCoords)
        {
            o = XeloMath::UVToPixelRect(o, tw, th, true);
            in = XeloMath::UVToPixelRect(in, tw, th, true);
        }
        Managed::Ref<UISpriteInfo> sprite = Managed::New<UISpriteInfo>();
        sprite->name = old.name;
        sprite->SetArea(Mathf::RoundToInteger(o.GetXMin()), Mathf::RoundToInteger(o.GetYMin()), Mathf::RoundToInteger(o.width),
                        Mathf::RoundToInteger(o.height));
        // Trims are fractions of the whole rectangle, now in pixels: 0.25 of a width of 64 gives
        // 16.
        sprite->trimLeft = Mathf::RoundToInteger(old.trimLeft * o.width);
        sprite->trimRight = Mathf::RoundToInteger(old.trimRight * o.width);
        sprite->trimBottom = Mathf::RoundToInteger(old.trimBottom * o.height);
        sprite->trimTop = Mathf::RoundToInteger(old.trimTop * o.height);
        // Insets are the gaps between the outer and inner edges. An outer x range of 10 to 74 with
        // an inner one of 18 to 70 gives 8 on the left and 4 on the right. As y runs down, the top
        // inset comes from the minima and the bottom one from the maxima.
        sprite->insetLeft = Mathf::RoundToInteger(in.GetXMin() - o.GetXMin());
        sprite->insetRight = Mathf::RoundToInteger(o.GetXMax() - in.GetXMax());
        sprite->insetBottom = Mathf::RoundToInteger(o.GetYMax() - in.GetYMax());
        sprite->insetTop = Mathf::RoundToInteger(in.GetYMin() - o.GetYMin());
        spriteInfos->Add(sprite);
    }
    // Emptying the old list makes the conversion final, so later calls return at the first test.
    legacySprites->Clear();
    return true;
}

VORNA_CLASS_BEGIN(UIAtlas::LegacySprite, "", "LegacySprite", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NESTED_IN(UIAtlas);
    VORNA_FIELD(name).Public();
    VORNA_FIELD(wholeRect).Public();
    VORNA_FIELD(innerRect).Public();
    VORNA_FIELD(rotated).Public();
    VORNA_FIELD(trimLeft).Public();
    VORNA_FIELD(trimRight).Public();
    VORNA_FIELD(trimTop).Public();
    VORNA_FIELD(trimBottom).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_hasTrim", GetHasTrim);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIAtlas, "", "UIAtlas", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Atlas");
    VORNA_FIELD(atlasMaterial).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(spriteInfos).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(pixelSize).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(substituteAtlas).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(legacyCoordinates).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(legacySprites).Attribute<VornaEngine::SerializeField>();
    // Both caches are left out of the stored data: a loaded atlas starts with -1 and an empty
    // index and works them out again on first use.
    VORNA_FIELD(premultipliedCache).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(nameToIndex).Flags(Managed::kFieldNotSerialized);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_drawMaterial", GetDrawMaterial);
    VORNA_NAMED_METHOD("set_drawMaterial", SetDrawMaterial);
    VORNA_NAMED_METHOD("get_usesPremultipliedAlpha", GetUsesPremultipliedAlpha);
    VORNA_NAMED_METHOD("get_allSprites", GetAllSprites);
    VORNA_NAMED_METHOD("set_allSprites", SetAllSprites);
    VORNA_NAMED_METHOD("get_atlasTexture", GetAtlasTexture);
    VORNA_NAMED_METHOD("get_pixelSize", GetPixelSize);
    VORNA_NAMED_METHOD("set_pixelSize", SetPixelSize);
    VORNA_NAMED_METHOD("get_substituteAtlas", GetSubstituteAtlas);
    VORNA_NAMED_METHOD("set_substituteAtlas", SetSubstituteAtlas);
    VORNA_METHOD(FindSprite);
    VORNA_METHOD(PickSpriteByPrefix);
    VORNA_METHOD(RebuildNameIndex);
    VORNA_METHOD(SortByName);
    VORNA_METHOD(GetSpriteNames);
    // Registered under the same name as the method without parameters, so managed callers see two
    // overloads.
    VORNA_NAMED_METHOD("GetSpriteNames", GetSpriteNamesMatching);
    VORNA_METHOD(ChainContains);
    VORNA_METHOD(AreLinked);
    VORNA_METHOD(MarkChanged);
    VORNA_METHOD(UpgradeLegacySprites);
VORNA_CLASS_END
