// Script components as image filters: a component whose class has "OnRenderImage" joins the
// image effects of its game object's camera while it is enabled (the method's attributes
// "ImageEffectOpaque" and "ImageEffectTransformsToLDR" give its stage and its LDR switch), and the
// filter calls the method with the managed source and destination.
#pragma once

class GameBehaviour;
struct ImageFilter;

// The component's filter entry.
ImageFilter ScriptImageFilterOf(GameBehaviour& behaviour);
// Installs the script components' hooks and the camera's awake-time registration.
void InstallScriptImageEffects();
