// The scene's filter shader: the layer collision matrix, the colliders' ignore lists, the
// don't-collide mark (word2 bit 4), triggers and continuous collision turned into the kit's
// pair decision. It runs inside the step on job-system workers and only reads.
#pragma once

#include "Platform/PhysX/PxBase.h"

physx::PxFilterFlags PhysicsSimulationFilterShader(physx::PxFilterObjectAttributes attributes0, physx::PxFilterData data0,
                                                   physx::PxFilterObjectAttributes attributes1, physx::PxFilterData data1,
                                                   physx::PxPairFlags& pairFlags, const void* constantBlock,
                                                   physx::PxU32 constantBlockSize);
