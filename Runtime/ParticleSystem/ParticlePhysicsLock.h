// The 2D engine keeps process-wide time-of-impact counters, so the particle jobs' 2D casts and
// overlap tests take turns through this one lock.
#pragma once

#include "Runtime/Threads/Mutex.h"

Mutex& GetParticle2DQueryLock();
