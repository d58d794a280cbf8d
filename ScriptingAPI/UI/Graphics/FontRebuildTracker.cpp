/*
 * Texts are listed under the font they use, so that a rebuilt font texture refreshes just the
 * texts registered for that font. Register and Unregister keep the map, and the static handler is
 * hooked to the font event only while the map has an entry. When the event comes, the handler
 * looks up the font's list and refreshes each text in it.
 */
#include "ScriptingAPI/UI/Graphics/FontRebuildTracker.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/UI/Events/KeptForTheRun.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Graphics/Text.h"

namespace VornaEngine::UI
{
std::unordered_map<const Font*, FontRebuildTracker::Entry>& FontRebuildTracker::TextsByFont()
{
    static FontRebuildTracker& s_Tracker = KeptForTheRun(Managed::New<FontRebuildTracker>());
    return s_Tracker.m_TextsByFont;
}

Font* FontRebuildTracker::TrackedFontOf(Text* text)
{
    if (text == nullptr)
        Managed::ThrowNullReference();
    Font* font = text->GetFontAsset();
    // A font that is gone becomes a plain nullptr, so callers need only compare pointers.
    return VornaEngine::Object::OperatorBool(font) ? font : nullptr;
}

void FontRebuildTracker::Hook(bool on)
{
    static const Managed::Method& s_Handler = *StaticClass().FindMethod("HandleFontTextureRebuilt", 1, Managed::kSearchStaticOnly);
    // Each call makes a new delegate, so unhooking relies on managed delegates being equal when
    // their target and method are equal, not on their being the same object.
    Managed::Ref<System::MulticastDelegate> handler =
        System::MulticastDelegate::Create(Font::FontTextureRebuiltCallback::StaticClass(), nullptr, s_Handler);
    auto* callback = static_cast<Font::FontTextureRebuiltCallback*>(handler.Get());
    if (on)
        Font::AddStaticRebuildHandler(callback);
    else
        Font::RemoveStaticRebuildHandler(callback);
}

void FontRebuildTracker::Register(Text* text)
{
    Font* font = TrackedFontOf(text);
    if (font == nullptr)
        return;
    auto& byFont = TextsByFont();
    auto found = byFont.find(font);
    if (found == byFont.end())
    {
        // Tested before the new entry goes in: an empty map means this is the first font and
        // nothing is hooked yet.
        if (byFont.empty())
            Hook(true);
        found = byFont.emplace(font, Entry{font, Managed::New<TextList>()}).first;
    }
    // A text listed twice would be refreshed twice for one rebuild.
    if (!found->second.texts->Contains(Managed::Ref<Text>(text)))
        found->second.texts->Add(text);
}

void FontRebuildTracker::Unregister(Text* text)
{
    // The lookup uses the font the text has now, so a text must be unregistered before its font is
    // changed, or its old entry is not found.
    Font* font = TrackedFontOf(text);
    if (font == nullptr)
        return;
    auto& byFont = TextsByFont();
    const auto found = byFont.find(font);
    if (found == byFont.end())
        return;
    found->second.texts->Remove(Managed::Ref<Text>(text));
    if (found->second.texts->GetCount() != 0)
        return;
    // The entry goes with its last text. With two fonts of one text each, the first removal leaves
    // the handler hooked and the second unhooks it.
    byFont.erase(found);
    if (byFont.empty())
        Hook(false);
}

void FontRebuildTracker::HandleFontTextureRebuilt(Font* font)
{
    TextList* listed = TextsOf(font);
    if (listed == nullptr)
        return;
    // Held: a text may leave the list, and the list the tracker, while it refreshes.
    Managed::Ref<TextList> texts(listed);
    // The count is read at every step because a refresh may shorten the list.
    for (int32_t i = 0; i < texts->GetCount(); ++i)
        (*texts)[i]->RefreshAfterFontRebuild();
}

FontRebuildTracker::TextList* FontRebuildTracker::TextsOf(Font* font)
{
    auto& byFont = TextsByFont();
    const auto found = byFont.find(font);
    return found != byFont.end() ? found->second.texts.Get() : nullptr;
}

int32_t FontRebuildTracker::GetFontCount()
{
    return int32_t(TextsByFont().size());
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(FontRebuildTracker, "VornaEngine.UI", "FontRebuildTracker", GetUIAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(Register);
    VORNA_METHOD(Unregister);
    // Hook finds this method by name with one parameter, so it must stay registered under the name
    // used there.
    VORNA_METHOD(HandleFontTextureRebuilt);
VORNA_CLASS_END
