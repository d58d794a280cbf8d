// The engine the audio benchmarks share: the core, transform, misc and audio classes, a time
// manager, and an audio manager started on the loopback output (made once per process).
#pragma once

class AudioManager;

AudioManager* StartBenchmarkAudio();
