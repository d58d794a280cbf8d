#include "Runtime/ParticleSystem/Renderer/ParticleGeometryJob.h"

#include <new>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"

ParticleGeometryJob* ParticleGeometryJob::Create()
{
    void* memory = VORNA_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(ParticleGeometryJob), 16);
    ParticleGeometryJob* job = new (memory) ParticleGeometryJob();
    job->output = GeometryJobData{};
    return job;
}

void ParticleGeometryJob::Execute(void* record)
{
    // The device hands the job its output block, the record's first member.
    ParticleGeometryJob* job = static_cast<ParticleGeometryJob*>(record);
    if (job->output.vertexData != nullptr && job->shared.particles != nullptr)
    {
        job->PrepareParams();
        if (job->meshSetup.meshCount > 0)
            WriteMeshParticles(job->meshSetup, job->params, job->settings, *job->shared.particles, job->renderData,
                               static_cast<uint8_t*>(job->output.vertexData), static_cast<uint16_t*>(job->output.indexData));
        else
            GenerateParticleBillboards(job->params, job->settings, *job->shared.particles, job->renderData,
                                       static_cast<ParticleVertex*>(job->output.vertexData));
    }
    else if (job->output.indexData != nullptr && job->shared.particles == nullptr)
        WriteParticleQuadIndices(static_cast<uint16_t*>(job->output.indexData), job->output.indexCount / 6);
    // A system destroyed meanwhile left its particles and modules to the last reader.
    job->meshSetup.ReleaseMeshes();
    if (job->shared.particles != nullptr)
        job->shared.Release();
    job->renderData.Free();
    job->~ParticleGeometryJob();
    VORNA_FREE(kMemTempJobAlloc, job);
}
