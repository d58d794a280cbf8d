// A canvas fixture as a scene content function: an overlay canvas with a group (alpha 0.5)
// holding one element, and a nested canvas holding another. No scene of the game lists it yet;
// tests build it into a scene of their own.
#pragma once

class SceneContent;

bool AddCanvasFixture(SceneContent& scene);

constexpr const char* kCanvasFixtureRootName = "Fixture Canvas";
constexpr const char* kCanvasFixtureGroupName = "Fixture Group";
constexpr const char* kCanvasFixtureFirstElementName = "Fixture Element A";
constexpr const char* kCanvasFixtureNestedName = "Fixture Nested Canvas";
constexpr const char* kCanvasFixtureSecondElementName = "Fixture Element B";
constexpr float kCanvasFixtureGroupAlpha = 0.5f;
