// The game's generated assets: the UI atlas's packing (every sprite the game names, inside the
// texture, apart from each other) and, read back from the game's own build, the drawn atlas
// texture and its material, the two fonts rendering glyphs, a string-table row in every language
// for every term the game looks up, and every sound opening in the sound layer and decoding as
// non-silent mono Ogg Vorbis.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Text/Font.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Assets/GameAssetsContent.h"
#include "Tools/ContentBuilder/Assets/GameAtlasContent.h"
#include "Tools/ContentBuilder/Assets/GameAtlasLooks.h"
#include "Tools/ContentBuilder/Assets/GameFontContent.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "Tools/ContentBuilder/Assets/UIToolkitShaderContent.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UISprite.h"

namespace
{
namespace Names = GameNames;

// Checks the packing on its own, with no build: the layout is computed afresh and each rule is
// tested on its rectangles.
TEST(GameAtlasLayoutTest, EverySpriteTheGameNamesIsPackedInsideTheTextureApartFromTheOthers)
{
    // The build tests below call the same function and compare the built game with its result, so
    // they rely on a second call giving the same rectangles in the same order.
    const std::vector<GameAtlasSprite> layout = LayOutGameAtlas();
    ASSERT_FALSE(layout.empty());
    // Used twice: a failed insert shows a name packed twice, and the count further down shows a
    // name the game uses that was never packed.
    std::set<std::string> packed;
    for (const GameAtlasSprite& sprite : layout)
    {
        const GameSpriteLook& look = *sprite.look;
        EXPECT_TRUE(packed.insert(look.name).second) << "twice: " << look.name;
        EXPECT_GE(sprite.x, 0) << look.name;
        EXPECT_GE(sprite.y, 0) << look.name;
        EXPECT_LE(sprite.x + look.width, Names::Atlas::kTextureSize) << look.name;
        EXPECT_LE(sprite.y + look.height, Names::Atlas::kTextureSize) << look.name;
        // A sliced sprite keeps a stretchable middle.
        EXPECT_LT(2 * look.inset, std::min(look.width, look.height)) << look.name;
    }
    // The check runs one way. A name in kAll without a sprite fails, while a packed sprite that
    // kAll does not list passes.
    for (const char* name : Names::Atlas::kAll)
        EXPECT_EQ(1u, packed.count(name)) << name;
    // The inner loop starts at i + 1, so a pair is compared once and a sprite never with itself.
    for (size_t i = 0; i < layout.size(); ++i)
        for (size_t j = i + 1; j < layout.size(); ++j)
        {
            const GameAtlasSprite& a = layout[i];
            const GameAtlasSprite& b = layout[j];
            // Two rectangles are apart when, on at least one axis, one ends a full padding before
            // the other begins. With a padding of 2, a sprite at x 0 and 10 wide allows a
            // neighbour at x 12 (0 + 10 + 2 <= 12) but not at 11, unless the two are already apart
            // in y.
            const bool apart = a.x + a.look->width + kGameAtlasPadding <= b.x || b.x + b.look->width + kGameAtlasPadding <= a.x ||
                               a.y + a.look->height + kGameAtlasPadding <= b.y || b.y + b.look->height + kGameAtlasPadding <= a.y;
            EXPECT_TRUE(apart) << a.look->name << " and " << b.look->name;
        }
}

// Runs on a fresh ContentBuild to which no game asset was added, so both getters have to take
// their failure path.
TEST(GameAssetsSeamTest, ABuildWithoutTheGamesAssetsAnswersNoFontOrSoundWithAnError)
{
    ContentBuild build;
    // Has to exist before the getters are called, since their errors are what the test counts.
    LogCapture log;
    EXPECT_EQ(nullptr, GetGameFont(build, true));
    EXPECT_EQ(nullptr, GetGameSound(build, Names::Sounds::kBikeImpact));
    // One message for each of the two calls: a getter that fails silently, or reports twice,
    // breaks the count.
    ASSERT_EQ(2u, log.messages.size());
    for (const std::string& message : log.messages)
        EXPECT_NE(std::string::npos, message.find("were not added to this build")) << message;
}

// Reads assets back out of one finished build, which the tests share. FindNamed looks among the
// loaded objects, ScriptsInLevel inside a level file.
class GameAssetsContentTest : public BuiltContentTest
{
protected:
    // The null stands where the GI tests pass the fixture name "gi": here the game's own content
    // is built.
    static void SetUpTestSuite() { StartOnBuild(nullptr); }

    // The loaded object of the class with that name.
    template<class T>
    static T* FindNamed(const char* name)
    {
        // The search goes by T's class ID, which is what makes the static_cast below valid. The
        // first object with the name wins, and null means none was found, so callers assert on the
        // result before using it.
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(T::kClassID, objects, true);
        for (Object* object : objects)
            if (std::strcmp(object->GetName(), name) == 0)
                return static_cast<T*>(object);
        return nullptr;
    }
    // The managed instances of the level file's script components of the class; the file's
    // objects lie at the first path IDs.
    template<class T>
    static std::vector<T*> ScriptsInLevel(const std::string& file)
    {
        // Path IDs 1 to 4095 are tried in turn, and one that yields no GameBehaviour is skipped. A
        // script component stored at 4096 or above would be missed without an error, so a level
        // that grows past that needs a higher limit.
        std::vector<T*> scripts;
        for (int64_t pathID = 1; pathID < 4096; ++pathID)
            if (GameBehaviour* behaviour = Load<GameBehaviour>(file.c_str(), pathID);
                behaviour != nullptr && behaviour->GetScriptClass() == &T::StaticClass() && behaviour->GetInstance() != nullptr)
                scripts.push_back(static_cast<T*>(behaviour->GetInstance()));
        return scripts;
    }
};

TEST_F(GameAssetsContentTest, TheAtlasTextureHoldsEachSpritesPixelsInsideItsRectangleAndItsMaterialDrawsItWithTheUIShader)
{
    // Texture and material are found by the names the builder gives them. The later checks
    // dereference both, hence the fatal assertions.
    Texture2D* texture = FindNamed<Texture2D>(kGameAtlasTextureName);
    ASSERT_NE(nullptr, texture);
    ASSERT_EQ(Names::Atlas::kTextureSize, texture->GetDataWidth());
    ASSERT_EQ(Names::Atlas::kTextureSize, texture->GetDataHeight());
    ASSERT_EQ(kTexFormatRGBA32, texture->GetTextureFormat());
    Material* material = FindNamed<Material>(kGameAtlasMaterialName);
    ASSERT_NE(nullptr, material);
    ASSERT_NE(nullptr, material->GetShader());
    EXPECT_STREQ(kUIColoredShaderName, material->GetShader()->GetName());
    // Instance IDs are compared, so the material must refer to this very texture object and not to
    // another with equal contents.
    EXPECT_EQ(texture->GetInstanceID(), material->GetTexture(ShaderPropertyName::Find("_MainTex")));

    // Its pixels are streamed from the file beside the assets, uploaded through the upload queue
    // as the global managers' assets loaded, and not kept in memory.
    const StreamingInfo& stream = texture->GetStreamData();
    const int32_t size = Names::Atlas::kTextureSize;
    EXPECT_STREQ("globalgamemanagers.assets.resS", stream.path.c_str());
    // Four bytes for each RGBA32 pixel and nothing more: a texture of 1024 would take 4,194,304
    // bytes, which leaves no room for smaller mip levels.
    ASSERT_EQ(uint32_t(size * size * 4), stream.size);
    EXPECT_EQ(nullptr, texture->GetTextureData());
    // The count comes first because indexing the map with a missing ID would insert an empty entry
    // instead of reporting that nothing was uploaded.
    ASSERT_EQ(1u, s_Device->uploads.count(texture->GetMainTextureID()));
    EXPECT_EQ(size, s_Device->uploads[texture->GetMainTextureID()].width);
    std::vector<char> pixels(stream.size);
    std::ifstream file(s_Folder + "/" + stream.path.c_str(), std::ios::binary);
    // The texture's pixels begin at its own offset in the streamed file, not necessarily at the
    // start.
    file.seekg(std::streamoff(stream.offset));
    // A missing file or a read that comes up short leaves the stream failed, so this one assertion
    // covers both.
    ASSERT_TRUE(file.read(pixels.data(), std::streamsize(pixels.size())));
    // Rows run from the bottom; sprite rectangles from the top.
    auto alpha = [&](int32_t x, int32_t y) { return uint8_t(pixels[(size_t(size - 1 - y) * size + size_t(x)) * 4 + 3]); };
    for (const GameAtlasSprite& sprite : LayOutGameAtlas())
    {
        // The loops go one pixel beyond the sprite on every side. For a sprite 10 wide, x runs
        // from -1 to 10, where 0 to 9 count as covered and -1 and 10 belong to the border ring.
        // The ring must be fully transparent, or filtering at a sprite's edge would pick up
        // foreign colour.
        int32_t covered = 0, border = 0;
        for (int32_t y = -1; y <= sprite.look->height; ++y)
            for (int32_t x = -1; x <= sprite.look->width; ++x)
            {
                const bool outside = x < 0 || y < 0 || x == sprite.look->width || y == sprite.look->height;
                const uint8_t a = alpha(sprite.x + x, sprite.y + y);
                (outside ? border : covered) += a != 0 ? 1 : 0;
            }
        // More than an eighth of the area must have some alpha: a 16 x 16 sprite needs at least 33
        // such pixels. That rules out an empty drawing yet still lets thin shapes pass.
        EXPECT_GT(covered, sprite.look->width * sprite.look->height / 8) << sprite.look->name;
        EXPECT_EQ(0, border) << sprite.look->name;
    }
}

TEST_F(GameAssetsContentTest, EveryScenesAtlasListsThePackedSpritesOverTheOneAtlasMaterialAndHoldsEverySpriteItsWidgetsName)
{
    Material* material = FindNamed<Material>(kGameAtlasMaterialName);
    ASSERT_NE(nullptr, material);
    const std::vector<GameAtlasSprite> layout = LayOutGameAtlas();
    // Counts the atlases met, because the checks inside the loops would pass unnoticed if no level
    // held one.
    int32_t atlases = 0;
    for (size_t scene = 0; scene < std::size(Names::DataFolder::kBuildList); ++scene)
    {
        // A scene's position in the build list is the number in its file name: the first scene is
        // level0.
        const std::string file = "level" + std::to_string(scene);
        for (UIAtlas* atlas : ScriptsInLevel<UIAtlas>(file))
        {
            ++atlases;
            ASSERT_TRUE(atlas->atlasMaterial) << file;
            // Compared by pointer, so the scenes share one material object and none carries a
            // copy.
            EXPECT_EQ(material, atlas->atlasMaterial->GetCachedPtr()) << file;
            ASSERT_TRUE(atlas->spriteInfos) << file;
            // Fatal, because the loop below uses the atlas's index to read the layout and would
            // run past its end if the counts differed.
            ASSERT_EQ(int32_t(layout.size()), atlas->spriteInfos->GetCount()) << file;
            for (int32_t i = 0; i < atlas->spriteInfos->GetCount(); ++i)
            {
                const UISpriteInfo& info = *atlas->spriteInfos->GetItem(i);
                // The order has to match as well as the contents: entry i of the atlas is compared
                // with sprite i of the layout.
                const GameAtlasSprite& sprite = layout[size_t(i)];
                EXPECT_EQ(sprite.look->name, System::String::ToUTF8(info.name.Get()));
                EXPECT_EQ(sprite.x, info.x);
                EXPECT_EQ(sprite.y, info.y);
                EXPECT_EQ(sprite.look->width, info.width);
                EXPECT_EQ(sprite.look->height, info.height);
                // The layout holds a single inset for a sprite, so the left and the top border
                // must both equal it.
                EXPECT_EQ(sprite.look->inset, info.insetLeft);
                EXPECT_EQ(sprite.look->inset, info.insetTop);
            }
        }
        for (UISprite* sprite : ScriptsInLevel<UISprite>(file))
        {
            // A widget without an atlas or without a sprite name shows nothing to look up and is
            // passed over.
            if (sprite->atlas && sprite->spriteName)
            {
                EXPECT_TRUE(sprite->atlas->FindSprite(sprite->spriteName.Get()))
                    << file << ": " << System::String::ToUTF8(sprite->spriteName.Get());
            }
        }
    }
    // The menus that are built so far hold one.
    EXPECT_GT(atlases, 0);
}

TEST_F(GameAssetsContentTest, BothFontsAreDynamicAndRenderAGlyphTheBoldOneWider)
{
    // Slot 0 is the regular font and slot 1 the bold one, in the order of the names below; the
    // last check depends on it.
    float widths[2] = {};
    const char* const names[] = {kGameFontName, kGameBoldFontName};
    for (int i = 0; i < 2; ++i)
    {
        Font* font = FindNamed<Font>(names[i]);
        ASSERT_NE(nullptr, font) << names[i];
        EXPECT_TRUE(font->IsDynamic());
        EXPECT_EQ(kGameFontSize, font->m_FontSize);
        EXPECT_GT(font->m_Ascent, 0.0f);
        const uint16_t text[] = {'W'};
        // A dynamic font draws glyphs on demand, so the W has to be cached before its rectangle is
        // asked for. The calls below repeat the same 0, 0 and 1.0f so that they refer to this
        // glyph.
        ASSERT_TRUE(font->CacheFontForText(text, 1, 0, 0, nullptr, 1.0f)) << names[i];
        Rectf vert, uv;
        bool flipped = false;
        ASSERT_TRUE(font->GetCharacterRenderInfo('W', 0, 0, 1.0f, vert, uv, flipped)) << names[i];
        EXPECT_GT(uv.width, 0.0f) << names[i];
        widths[i] = font->GetCharacterAdvance('W', 0, 0, 1.0f);
        EXPECT_GT(widths[i], 0.0f) << names[i];
    }
    // The wider advance shows that the two names lead to different faces and not to the same font
    // twice.
    EXPECT_GT(widths[1], widths[0]);
}

// Every term the game's scripts look up: the fixed ones and those composed from numbers.
std::vector<std::string> GameTerms()
{
    // The language test checks just what this function returns and what the scenes' labels show. A
    // script that looks up a new term needs it added here, or a missing row goes unnoticed.
    std::vector<std::string> terms = {Names::SelectScreens::kAllDoneTerm, Names::SelectScreens::kItemsLeftTerm, Names::SelectScreens::kItemLeftTerm,
                                      Names::SelectScreens::kItemsNeededTerm, Names::FrontMenu::kLockedNoticeTerm, Names::RunEnd::kBestTerm,
                                      Names::RunEnd::kScoreGoalTerm, Names::RunEnd::kSecondGoalTerm, Names::RunEnd::kNextUnlockTerm,
                                      Names::Pause::kNextLevelTerm, Names::Pause::kAttemptsTerm, Names::Pause::kReviewTitleTerm,
                                      Names::Pause::kReviewMessageTerm, Names::UIManager::kOppositeWordTerm,
                                      Names::UIManager::kDirectionNormalTerm, Names::UIManager::kDirectionReversedTerm,
                                      Names::UIManager::kObjectiveCountTerm, Names::UIManager::kObjectiveProgressTerm};
    // Takes any list that std::begin accepts, so the plain arrays of names can be appended whole.
    auto add = [&terms](const auto& list) { terms.insert(terms.end(), std::begin(list), std::end(list)); };
    for (const char* term : {Names::RidingScene::kContinueTerm, Names::RunMenu::kLevelsTerm, Names::RunMenu::kTitleTerm, Names::RunMenu::kOptionsTerm,
                             Names::RunMenu::kRestartTerm})
        terms.push_back(term);
    add(Names::RunMenu::kTabTerms);
    add(Names::Settings::kAudioModeTerms);
    add(Names::Challenges::kScoreTierTerms);
    add(Names::Challenges::kSecondTierTerms);
    add(Names::Hud::kTermListA);
    add(Names::Hud::kTermListB);
    for (const auto& language : Names::Languages::kCycle)
        terms.push_back(language.captionTerm);
    for (const auto& livery : Names::Garage::kLiveries)
        terms.push_back(livery.term);
    for (const auto& trick : Names::Tricks::kTrickNames)
        terms.push_back(trick.term);
    // These names are only the end of a term; the prefix is joined on as the script does it. The
    // std::string around the prefix is needed, since two character pointers cannot be added.
    for (const char* part : Names::Appearance::kPartNames)
        terms.push_back(std::string(Names::FrontMenu::kOptionTermPrefix) + part);
    // Each unlock has two terms, its key followed by the title suffix and by the text suffix.
    for (const auto& unlock : Names::Progress::kUnlocks)
        for (const char* suffix : {Names::Progress::kUnlockTitleSuffix, Names::Progress::kUnlockTextSuffix})
            terms.push_back(Names::Progress::kUnlockTermPrefix + std::string(unlock.key) + suffix);
    // Challenges are numbered from 1, so the count itself is included; the areas and levels below
    // follow the same rule.
    for (int n = 1; n <= LevelRecord::kChallengeCount; ++n)
        terms.push_back(Names::Challenges::kChallengeTermPrefix + std::to_string(n) + Names::Challenges::kChallengeTermSuffix);
    // An area adds its own name, and each of its levels adds a title, a level name, one term for
    // each challenge suffix and one for each hint step. Area 1, level 6 leads to terms such as
    // challenge_1_6_3 and hint_1_6_step2.
    for (int area = 1; area <= GameDataManager::kAreaCount; ++area)
    {
        const std::string a = std::to_string(area);
        terms.push_back(Names::LevelTitles::kAreaTermPrefix + a);
        for (int level = 1; level <= GameDataManager::kLevelsPerArea; ++level)
        {
            const std::string l = std::to_string(level);
            terms.push_back(Names::RunEnd::kTitlePrefix + a + Names::RunEnd::kTitleSeparator + l + Names::RunEnd::kTitleSuffix);
            terms.push_back(Names::LevelTitles::kLevelTermPrefix + a + Names::LevelTitles::kLevelTermMiddle + l + Names::LevelTitles::kLevelTermSuffix);
            for (const char* suffix : Names::RunEnd::kChallengeSuffixes)
                terms.push_back(Names::RunEnd::kChallengePrefix + a + Names::RunEnd::kChallengeSeparator + l + suffix);
            for (const char* suffix : Names::Hud::kHintStepSuffixes)
                terms.push_back(Names::Hud::kHintPrefix + a + Names::Hud::kHintMiddle + l + suffix);
        }
    }
    return terms;
}

TEST_F(GameAssetsContentTest, EveryTermTheGameLooksUpHasATextInEachOfTheSixLanguages)
{
    // The current language is shared state that outlives a test. It is cleared at the start as
    // well as at the end, because a failed ASSERT returns before the closing call.
    Localization::Clear();
    Managed::Ref<System::Array> languages = Localization::get_languageList();
    ASSERT_TRUE(languages);
    // The loop reads the language list and kCycle with one index, so they must agree in length
    // and, as the name check inside it shows, in order.
    ASSERT_EQ(int32_t(std::size(Names::Languages::kCycle)), languages->GetLength());
    const std::vector<std::string> terms = GameTerms();
    for (int32_t i = 0; i < languages->GetLength(); ++i)
    {
        const char* name = Names::Languages::kCycle[i].kitName;
        EXPECT_EQ(name, System::String::ToUTF8(static_cast<System::String*>(languages->GetRef(i))));
        TermLocalizer::SetCurrentLanguage(System::String::New(name).Get());
        // Reading the language back guards the term checks: had the switch not been taken, they
        // would test the previous language again and pass.
        ASSERT_EQ(name, System::String::ToUTF8(TermLocalizer::GetCurrentLanguage().Get()));
        for (const std::string& term : terms)
            EXPECT_FALSE(System::String::ToUTF8(TermLocalizer::GetTranslation(System::String::New(term.c_str()).Get()).Get()).empty())
                << term << " in " << name;
    }
    // The terms the scenes' localized labels show.
    for (size_t scene = 0; scene < std::size(Names::DataFolder::kBuildList); ++scene)
        for (LocalizedTerm* label : ScriptsInLevel<LocalizedTerm>("level" + std::to_string(scene)))
        {
            // The current language is still the last one of the loop above, so labels are checked
            // in that language alone. Labels without a term are skipped.
            if (label->term)
            {
                EXPECT_FALSE(System::String::ToUTF8(TermLocalizer::GetTranslation(label->term.Get()).Get()).empty())
                    << Names::DataFolder::kBuildList[scene] << " shows the term " << System::String::ToUTF8(label->term.Get())
                    << ", which has no row in the game's string table (GameLocalizationContent)";
            }
        }
    // The tokens the scripts replace are in the texts.
    for (const auto& [term, token] : {std::pair{Names::RunEnd::kBestTerm, Names::RunEnd::kScorePlaceholder},
                                      {Names::SelectScreens::kItemsLeftTerm, Names::RunEnd::kCountToken},
                                      {Names::UIManager::kObjectiveCountTerm, Names::UIManager::kObjectiveCountToken}})
        EXPECT_NE(std::string::npos, System::String::ToUTF8(TermLocalizer::GetTranslation(System::String::New(term).Get()).Get()).find(token)) << term;
    Localization::Clear();
}

// A level's challenge names and objective hints say what its records ask for: the trick of
// challenge 2 and how the stick starts it, the combo of challenge 3 (from level 6 on with its
// flip combo) or the course's piece it names (a knock-over cone, a gap's no-touch zone), the chain
// length or the score and the trick left out of challenge 4.
TEST_F(GameAssetsContentTest, ALevelsChallengeTextsDescribeTheChallengesItsRecordHolds)
{
    Localization::Clear();
    // The texts expected below are in the first language of the cycle.
    TermLocalizer::SetCurrentLanguage(System::String::New(Names::Languages::kCycle[0].kitName).Get());
    // The numbers in a key are area, level and challenge: challenge_1_2_4 is challenge 4 of area
    // 1, level 2, and hint_1_3_step2 explains challenge 2 of level 3. The texts are written out in
    // full, so a change to a level's record or to the wording has to be repeated here.
    const std::pair<const char*, const char*> expected[] = {
        {"challenge_1_1_1", "Reach the finish"},
        {"challenge_1_1_2", "Land three supermans"},
        {"hint_1_1_step2", "Superman: pull the stick back in the air"},
        {"challenge_1_1_3", "Land a superman + nothing combo"},
        {"hint_1_1_step3", "In one combo: superman, then nothing"},
        {"challenge_1_1_4", "Chain 2 tricks in one combo"},
        {"challenge_1_2_4", "Score 1155 without a nothing"},
        {"hint_1_3_step2", "Tailwhip: hold A and push the stick forward in the air"},
        {"challenge_2_1_4", "Chain 3 tricks in one combo"},
        {"hint_1_6_step2", "Tabletop: hold B and push the stick up and forward in the air"},
        {"challenge_1_6_3", "Knock a cone over, then land a tabletop"},
        {"hint_1_6_step3", "Ride into a cone at the run's edge; the next trick you land counts"},
        {"challenge_2_2_3", "Land a candybar over a gap, clean"},
        {"challenge_3_6_3", "Combos: candybar + tabletop, turndown + flip"},
        {"challenge_4_6_4", "Score 1575 with basic tricks only"},
        {"challenge_0_1_4", "Land two tricks in one jump"},
    };
    // The looked-up text is a std::string, so this compares characters and not pointers.
    for (const auto& [term, text] : expected)
        EXPECT_EQ(text, System::String::ToUTF8(TermLocalizer::GetTranslation(System::String::New(term).Get()).Get())) << term;
    Localization::Clear();
}

// The clip's stored bytes decoded: channels, rate and root-mean-square level.
struct Decoded
{
    // The zeros stay when the bytes cannot be read or opened, so a broken clip fails the caller's
    // channel check without an error code.
    int channels = 0;
    long rate = 0;
    size_t frames = 0;
    double rms = 0.0;
};

// Decodes the clip with vorbisfile directly, apart from the engine's sound layer, so the stored
// data can be held against what the clip claims about itself.
Decoded DecodeClip(const std::string& folder, const AudioClip& clip)
{
    const StreamedResource& resource = clip.GetResource();
    std::ifstream file(folder + "/" + resource.m_Source.c_str(), std::ios::binary);
    std::vector<char> bytes(size_t(resource.m_Size));
    file.seekg(std::streamoff(resource.m_Offset));
    file.read(bytes.data(), std::streamsize(bytes.size()));
    Decoded decoded;
    // Catches a file that did not open, a bad offset and a short read alike, since each leaves the
    // stream in a failed state.
    if (!file)
        return decoded;
    // Stands in for a file: the bytes and the position reached so far. The decoder keeps a pointer
    // to it, so it must live until ov_clear.
    struct Reader
    {
        const std::vector<char>* bytes;
        size_t at = 0;
    } reader{&bytes};
    // The other callbacks stay null. Without a seek function vorbisfile treats the source as a
    // plain stream read once from front to back, and without a close function it leaves the buffer
    // to this function.
    ov_callbacks callbacks = {};
    callbacks.read_func = [](void* out, size_t size, size_t count, void* source) -> size_t {
        Reader& r = *static_cast<Reader*>(source);
        // Never hands out more than is left: with 10 bytes remaining and a request for 4096 single
        // bytes, 10 are copied and 10 returned. The next call returns 0, which the decoder takes
        // as the end.
        const size_t n = std::min(size * count, r.bytes->size() - r.at);
        std::memcpy(out, r.bytes->data() + r.at, n);
        r.at += n;
        return n / size;
    };
    OggVorbis_File vorbis;
    // A failed open leaves nothing to free, so returning without ov_clear is right here.
    if (ov_open_callbacks(&reader, &vorbis, nullptr, 0, callbacks) != 0)
        return decoded;
    // The info belongs to the decoder and goes away with ov_clear, so its values are copied out at
    // once.
    const vorbis_info* info = ov_info(&vorbis, -1);
    decoded.channels = info->channels;
    decoded.rate = info->rate;
    double sum = 0.0;
    for (;;)
    {
        float** pcm = nullptr;
        int section = 0;
        // Gives the number of samples for one channel, 0 at the end and a negative value on an
        // error. Either of the last two ends the loop, so damaged data shows up as too few frames
        // when the caller compares lengths.
        const long got = ov_read_float(&vorbis, &pcm, 4096, &section);
        if (got <= 0)
            break;
        // Only the first channel is summed, which is the whole signal for the mono clips expected;
        // the caller checks the channel count separately.
        for (long i = 0; i < got; ++i)
            sum += double(pcm[0][i]) * pcm[0][i];
        decoded.frames += size_t(got);
    }
    ov_clear(&vorbis);
    // The root of the mean square: samples 0.5 and -0.5 sum to 0.5, their mean is 0.25 and the
    // level 0.5. A clip without frames gets 0 instead of a division by zero.
    decoded.rms = decoded.frames > 0 ? std::sqrt(sum / double(decoded.frames)) : 0.0;
    return decoded;
}

TEST_F(GameAssetsContentTest, EverySoundDecodesToNonSilentMonoAtTheGamesRateAndTheMusicLoadsByItsPath)
{
    // Kept apart from the full clip list because the music is also loaded by path at the end.
    std::vector<const char*> music = {Names::Music::kMenuTrack};
    // An area has two tracks, a lead and a delayed one, and both must exist.
    for (const auto& tracks : Names::Music::kAreaTracks)
        music.insert(music.end(), {tracks.lead, tracks.delayed});
    std::vector<const char*> clips = music;
    clips.insert(clips.end(), {Names::Sounds::kBikeRolling, Names::Sounds::kBodyScrape, Names::Sounds::kWheelSpin, Names::Sounds::kBikeStart,
                               Names::Sounds::kBikeImpact, Names::Sounds::kTrickWhoosh, Names::Sounds::kBikeSwitch, Names::Sounds::kUnlockChime,
                               Names::Sounds::kResultsReveal, Names::Sounds::kMenuTap, Names::Sounds::kPropHit, Names::Sounds::kCameraShutter});
    for (const char* name : clips)
    {
        AudioClip* clip = FindNamed<AudioClip>(name);
        ASSERT_NE(nullptr, clip) << name;
        EXPECT_EQ(1, clip->m_Channels) << name;
        EXPECT_EQ(Names::Sounds::kSampleRate, clip->m_Frequency) << name;
        // The engine's sound layer opened it as it loaded.
        EXPECT_EQ(SoundHandle::kLoadStateLoaded, clip->GetLoadState()) << name;
        // The channel count and rate are checked twice, once in the clip's fields above and once
        // in the decoded stream, because the two are stored separately and could disagree.
        const Decoded decoded = DecodeClip(s_Folder, *clip);
        EXPECT_EQ(1, decoded.channels) << name;
        EXPECT_EQ(Names::Sounds::kSampleRate, decoded.rate) << name;
        // The stated length may differ from the decoded one by a hundredth of a second, which at a
        // rate of 44100 would be 441 frames.
        EXPECT_NEAR(clip->m_Length, float(decoded.frames) / float(Names::Sounds::kSampleRate), 0.01f) << name;
        // A level of 0.01 lies 40 dB below full scale, so near-silent noise does not pass for a
        // sound.
        EXPECT_GT(decoded.rms, 0.01) << name;
    }
    for (const char* path : music)
    {
        AudioClip* clip = FindNamed<AudioClip>(path);
        ASSERT_NE(nullptr, clip) << path;
        // The same string is the clip's object name and its resource path. Equal pointers mean
        // that loading by path gives the clip already in memory and not a second one.
        EXPECT_EQ(clip, GetResourceManager()->Load(path, AudioClip::kClassID)) << path;
    }
}
}
