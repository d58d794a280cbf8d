// What a particle system shares with the geometry jobs that draw it: the live particles and the
// modules that shape them at render time. Whoever drops the last reference to the particles
// frees them all, so a system may be destroyed while a job still reads them.
#pragma once

class ParticleArrays;
class ColorModule;
class ColorBySpeedModule;
class InitialModule;
class RotationModule;
class RotationBySpeedModule;
class SizeModule;
class SizeBySpeedModule;
class UVModule;

struct ParticleSharedModules
{
    ParticleArrays* particles = nullptr;
    ColorModule* colorModule = nullptr;
    ColorBySpeedModule* colorBySpeedModule = nullptr;
    InitialModule* initialModule = nullptr;
    RotationModule* rotationModule = nullptr;
    RotationBySpeedModule* rotationBySpeedModule = nullptr;
    SizeModule* sizeModule = nullptr;
    SizeBySpeedModule* sizeBySpeedModule = nullptr;
    UVModule* uvModule = nullptr;

    // A reader (a geometry job) takes one more reference and keeps this copy.
    ParticleSharedModules AddReference() const;
    // Drops one reference; the last frees the modules and then the particles. True then.
    bool Release() const;
};
