// The game's generated assets, made once per build and shared by every scene that asks for them:
// the UI atlas every game sprite is drawn from, the game's two dynamic fonts, its string table and
// its sounds (the music also listed in the resources under the paths the game loads it by).
#pragma once

class AudioClip;
class ContentBuild;
class GameObject;
class SceneContent;
class UIAtlas;
namespace TextRenderingPrivate
{
class Font;
}

// Every generated asset the game's scenes and the game's loads by path need; once per build,
// before the scenes.
bool AddGameAssets(ContentBuild& build);
// An object of the scene (under the parent, or at its root) holding the game's UI atlas, which
// lists every sprite the game names and draws with the atlas material; null after a logged error.
UIAtlas* AddGameAtlasObject(SceneContent& scene, GameObject* parent);
// The game's dynamic font (regular or bold); null after a logged error.
TextRenderingPrivate::Font* GetGameFont(ContentBuild& build, bool bold);
// The game's sound clip of that name (a GameNames::Music path or a GameNames::Sounds name), for
// the audio sources of the scenes; null after a logged error.
AudioClip* GetGameSound(ContentBuild& build, const char* name);
