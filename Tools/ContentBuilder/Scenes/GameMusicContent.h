// The music objects of a scene that may start a run: the scene's own two looping music sources
// with their VolumeManager ("MusicSources", lead and delayed source on children of their own),
// and the game's persistent music player ("Music": the MusicPlayer with its delayed and lead
// sources), whose later copies remove themselves when a scene with one loads. Every source is 2D
// and waits for the scripts to play it; the clips are loaded by path at start.
#pragma once

class SceneContent;

bool AddMusicSources(SceneContent& scene);
bool AddMusicPlayerObject(SceneContent& scene);
