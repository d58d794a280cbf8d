// What the scene tour needs: the park notes (a text asset) in the resources container under
// "texts/park notes", the start scene's "Tour" with the SceneTour script, and the second build
// scene's one game object.
#pragma once

class ContentBuild;
class SceneContent;

constexpr const char* kParkNotesKey = "texts/park notes";
constexpr const char* kParkNotesText = "Vorna park notes\nRide the bowl before the rails.\n";
constexpr const char* kSecondSceneMarkerName = "Second Marker";

// After the global managers: the notes beside the global managers' assets, listed in the
// resources container.
bool AddParkNotes(ContentBuild& build);
bool AddSceneTour(SceneContent& scene);
bool AddSecondSceneMarker(SceneContent& scene);
