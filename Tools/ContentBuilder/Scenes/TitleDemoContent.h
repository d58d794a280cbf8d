// The title's menu demo: behind the main view, a second rider (the game's garage rider model)
// replays the recorded demo runs (DemoRecordingContent.h) on a stage across the title camera's
// view, dressed by its character selector as a garage item's character after each run: the
// item's rider look and the bike in the item's part colours (GameDataCharacterColours.h). The
// characters' meshes and materials are resources under GameNames::Characters' folders.
#pragma once

class SceneContent;

// Runs after the title's menu: the selector reads the menu's garage items. False after a logged
// error.
bool AddTitleDemo(SceneContent& scene);
