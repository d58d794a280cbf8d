/*
 * Registers the abstract audio component base with the object system, passing no hooks.
 */
#include "Runtime/Audio/AudioBehaviour.h"

IMPLEMENT_ABSTRACT_OBJECT_CLASS(AudioBehaviour, nullptr, nullptr, nullptr)
