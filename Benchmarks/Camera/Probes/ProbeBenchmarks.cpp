// Light probes on a 9 x 9 x 9 grid of probes cut into 3,072 tetrahedra (six per grid cube along
// its diagonal), every probe with baked SH:
// - a 32³ proxy volume's coefficients on 4 workers, in jobs of 64 probes, against one plain loop
//   interpolating the same positions with a running hint (checked value for value);
// - 100,000 positions walked with the previous position's cell as hint against walks from cell 0
//   (checked cell for cell, ties on shared faces aside).
// The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchJobQueue.h"
#include "Benchmarks/BenchmarkSpeedup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/Cameras/Probes/LightProbeProxyVolume.h"
#include "Runtime/Camera/Cameras/Probes/LightProbes.h"
#include "Runtime/Camera/Cameras/Lights/LightingInputs.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Runtime/Camera/RenderLoops/LightProbeFixture.h"

namespace
{
// Builds one probe grid with linked tetrahedra and times two ways of using it. MakeGridProbes
// fills positions, coefficients and cells; ProbeBenchScene publishes them through the lightmap
// settings, and GetScene shares that scene between both benchmarks. The volume benchmark reaches
// the probes through LightingInputs, while the walk benchmark calls FindTetrahedron on the data
// directly. Both run their two variants once and compare the results before the timed loop.
constexpr int32_t kGrid = 9;

// x varies fastest, then y, then z: ProbeAt(1, 2, 3) = 1 + 9 * (2 + 27) = 262. The loops that push
// the probes in MakeGridProbes must keep this order, or the cells would name the wrong probes.
int32_t ProbeAt(int32_t x, int32_t y, int32_t z)
{
    return x + kGrid * (y + kGrid * z);
}

void MakeGridProbes(LightProbes& probes)
{
    LightProbeData& data = probes.m_Data;
    for (int32_t z = 0; z < kGrid; ++z)
        for (int32_t y = 0; y < kGrid; ++y)
            for (int32_t x = 0; x < kGrid; ++x)
            {
                data.m_Positions.push_back(Vector3f(float(x), float(y), float(z)));
                data.m_HullRays.push_back(Vector3f(0, 0, 0));
                SphericalHarmonicsL2 sh;
                // Gives neighbouring probes different but repeatable values from 0 to 0.16: probe
                // (1, 2, 3) with k = 4 gets 18 % 17 = 1, so 0.01.
                for (int32_t k = 0; k < SphericalHarmonicsL2::kFloatCount; ++k)
                    sh.sh[k] = 0.01f * float((x + 2 * y + 3 * z + k) % 17);
                probes.m_BakedCoefficients.push_back(sh);
            }
    // The six orders in which the axes can be stepped from a cube's low corner to its high corner;
    // each path is one tetrahedron, so 8 * 8 * 8 * 6 = 3,072 cells. Cutting all cubes along the
    // same diagonal direction makes the triangles on a shared square match, which the neighbour
    // search below depends on.
    const std::array<std::array<int32_t, 3>, 6> orders = {{{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
    for (int32_t z = 0; z + 1 < kGrid; ++z)
        for (int32_t y = 0; y + 1 < kGrid; ++y)
            for (int32_t x = 0; x + 1 < kGrid; ++x)
                for (const std::array<int32_t, 3>& order : orders)
                {
                    int32_t corner[3] = {x, y, z};
                    int32_t path[2];
                    // Two steps are enough, as the third would reach the far corner that all six
                    // cells share. In cube (0, 0, 0) the order {1, 2, 0} passes probes 9 and 90,
                    // giving the cell 0, 9, 90, 91.
                    for (int32_t step = 0; step < 2; ++step)
                    {
                        ++corner[order[size_t(step)]];
                        path[step] = ProbeAt(corner[0], corner[1], corner[2]);
                    }
                    data.m_Tetrahedra.push_back(
                        probetest::MakeInnerCell(data, ProbeAt(x, y, z), path[0], path[1], ProbeAt(x + 1, y + 1, z + 1), {-1, -1, -1, -1}));
                }
    // Neighbours across shared faces; faces on the grid's hull have none (-1).
    std::map<std::array<int32_t, 3>, std::vector<std::pair<int32_t, int32_t>>> faces;
    for (size_t c = 0; c < data.m_Tetrahedra.size(); ++c)
        for (int32_t opposite = 0; opposite < 4; ++opposite)
        {
            std::array<int32_t, 3> key;
            for (int32_t k = 0, n = 0; k < 4; ++k)
                if (k != opposite)
                    key[size_t(n++)] = data.m_Tetrahedra[c].indices[k];
            // Two cells may list the same three probes in different orders; sorting gives them one
            // key.
            std::sort(key.begin(), key.end());
            faces[key].push_back({int32_t(c), opposite});
        }
    // Neighbour slot k holds the cell across the face opposite vertex k. A face found in just one
    // cell lies on the hull and keeps its -1.
    for (const auto& face : faces)
        if (face.second.size() == 2)
        {
            data.m_Tetrahedra[size_t(face.second[0].first)].neighbours[face.second[0].second] = face.second[1].first;
            data.m_Tetrahedra[size_t(face.second[1].first)].neighbours[face.second[1].second] = face.second[0].first;
        }
}

// Class registration comes first because the settings object and the game object are produced by
// class. The settings receive the address of the probes member, so the scene must stay where it is
// for as long as they are in use.
struct ProbeBenchScene
{
    ProbeBenchScene()
    {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeGraphicsClassRegistrations();
        InvokeCameraClassRegistrations();
        LightmapSettings::StaticRegisterClassID();
        StartRegisteredClassesForTests();
        MakeGridProbes(probes);
        lightmaps = static_cast<LightmapSettings*>(Object::Produce(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        lightmaps->Reset();
        lightmaps->SetLightProbes(&probes);
        SetManagerInContext(kLightmapSettingsSlot, lightmaps);
        volumeObject = CreateGameObject("Volume");
    }

    LightProbes probes;
    LightmapSettings* lightmaps = nullptr;
    GameObject* volumeObject = nullptr;
};

// Built on first use and never deleted, so the manager registered in the context stays valid until
// the process ends.
ProbeBenchScene& GetScene()
{
    static ProbeBenchScene* s_Scene = new ProbeBenchScene();
    return *s_Scene;
}

void BM_ProxyVolumeCoefficients(benchmark::State& state)
{
    ProbeBenchScene& scene = GetScene();
    BenchJobQueue queue(4);
    LightProbeProxyVolume volume;
    volume.m_GameObject = scene.volumeObject;
    volume.m_BoundsMode = kProxyVolumeBoundsCustom;
    // Centred on 4, this box spans 0.25 to 7.75 and so stays within the probe grid, which runs
    // from 0 to 8.
    volume.m_CustomBoundsSize = Vector3f(7.5f, 7.5f, 7.5f);
    volume.m_CustomBoundsCenter = Vector3f(4, 4, 4);
    volume.m_ResolutionMode = 1;
    volume.m_CustomResolution[0] = volume.m_CustomResolution[1] = volume.m_CustomResolution[2] = 32;
    // Needed before plainLoop as well, which reads the local bounds and the object-to-world matrix
    // from the volume.
    volume.UpdateBounds();
    volume.UpdateResolution();
    volume.EnsureTextures();

    // The same grid positions and the same walk, one loop on the calling thread.
    LightingInputs inputs;
    inputs.Init(scene.lightmaps, nullptr);
    const int32_t n = 32;
    std::vector<float> plain(size_t(n * n * n) * 3 * 4);
    auto plainLoop = [&] {
        // Widens the box so that the first and last texel centres fall on its faces: 3.75 * 32 /
        // 31 = 3.871 puts min at 0.129, and half a texel of 0.121 further is 0.25.
        const Vector3f extents = volume.m_LocalBounds.m_Extent * (float(n) / float(n - 1));
        const Vector3f min = volume.m_LocalBounds.m_Center - extents;
        int32_t hint = -1;
        size_t out = 0;
        for (int32_t z = 0; z < n; ++z)
            for (int32_t y = 0; y < n; ++y)
                for (int32_t x = 0; x < n; ++x)
                {
                    const Vector3f p = volume.m_ObjectToWorld.MultiplyPoint3(
                        Vector3f(min.x + (float(x) + 0.5f) * 2.0f * extents.x / float(n), min.y + (float(y) + 0.5f) * 2.0f * extents.y / float(n),
                                 min.z + (float(z) + 0.5f) * 2.0f * extents.z / float(n)));
                    LightProbeSample sample;
                    InterpolateLightProbes(inputs, p, hint, sample);
                    // The next texel is usually in the same cell or close to it, so the walk stays
                    // short.
                    hint = sample.tetrahedronIndex;
                    SphericalHarmonicsL2 sh;
                    ComputeProbeSH(inputs, sample, sh);
                    for (int32_t c = 0; c < 3; ++c)
                    {
                        const float* k = sh.sh + 9 * c;
                        // Nine coefficients per channel are reduced to four values. The order has
                        // to match the volume's texels, because the check compares them one by
                        // one.
                        plain[out++] = k[0] - k[6], plain[out++] = k[3], plain[out++] = k[1], plain[out++] = k[2];
                    }
                }
        benchmark::DoNotOptimize(plain.data());
    };
    auto onJobs = [&] {
        volume.UpdateCoefficients(false);
        benchmark::DoNotOptimize(volume.GetCurrentTexture()->GetPixelMemory());
    };
    onJobs();
    plainLoop();
    // Texel (x, y, z) of channel c lies at x + c·n + 4n·y + 4n²·z.
    const float* texels = reinterpret_cast<const float*>(volume.GetCurrentTexture()->GetPixelMemory());
    // i counts texels in the order plainLoop wrote them. For i = 33 and c = 1, x = 1 and y = 1
    // give texel 1 + 32 + 128 = 161, compared with plain[400] onwards.
    for (int32_t i = 0; i < n * n * n; ++i)
        for (int32_t c = 0; c < 3; ++c)
        {
            const int32_t x = i % n, y = (i / n) % n, z = i / (n * n);
            const float* texel = texels + size_t(x + c * n + 4 * n * y + 4 * n * n * z) * 4;
            // Each job starts its walk from the volume's hint, so cells may differ at ties: the
            // interpolated values do not.
            for (int32_t v = 0; v < 4; ++v)
                if (std::fabs(texel[v] - plain[size_t(i * 12 + c * 4 + v)]) > 1e-4f)
                {
                    state.SkipWithError("the job texels differ from the plain loop");
                    return;
                }
        }
    for (auto _ : state)
        onJobs();
    ReportSpeedup(state, onJobs, plainLoop, 5);
}

void BM_HintedProbeWalk(benchmark::State& state)
{
    ProbeBenchScene& scene = GetScene();
    const LightProbeData& data = scene.probes.m_Data;
    const int32_t count = 100000;
    // A path through the grid, each position close to the previous one.
    std::vector<Vector3f> positions;
    for (int32_t i = 0; i < count; ++i)
    {
        // Neighbouring positions are less than 0.005 apart in cubes of size 1, and each coordinate
        // stays between 0.5 and 7.5, inside the grid.
        const float s = float(i) * 0.0007f;
        positions.push_back(Vector3f(4.0f + 3.5f * std::sin(s), 4.0f + 3.5f * std::cos(s * 1.3f), 4.0f + 3.5f * std::sin(s * 0.7f)));
    }
    std::vector<int32_t> hinted(static_cast<size_t>(count));
    std::vector<int32_t> fromZero(static_cast<size_t>(count));
    auto hintedWalk = [&] {
        int32_t hint = 0;
        Vector4f weights;
        float t = 0.0f;
        for (int32_t i = 0; i < count; ++i)
        {
            // hint goes in as the starting cell and comes back as the cell found, which the next
            // position then starts from.
            data.FindTetrahedron(positions[size_t(i)], hint, weights, t);
            hinted[size_t(i)] = hint;
        }
        benchmark::DoNotOptimize(hinted.data());
    };
    auto walksFromZero = [&] {
        Vector4f weights;
        float t = 0.0f;
        for (int32_t i = 0; i < count; ++i)
        {
            // Reset for each position, so the walk begins in the cube at the grid's low corner and
            // must cross the cells in between.
            int32_t hint = 0;
            data.FindTetrahedron(positions[size_t(i)], hint, weights, t);
            fromZero[size_t(i)] = hint;
        }
        benchmark::DoNotOptimize(fromZero.data());
    };
    hintedWalk();
    walksFromZero();
    // A position on a shared face may be found in either cell: only such rare ties may differ.
    int32_t differing = 0;
    for (int32_t i = 0; i < count; ++i)
        differing += hinted[size_t(i)] != fromZero[size_t(i)];
    // Allows up to 100 differing cells among the 100,000 positions.
    if (differing > count / 1000)
        state.SkipWithError("the hinted walk finds other cells");
    for (auto _ : state)
        hintedWalk();
    ReportSpeedup(state, hintedWalk, walksFromZero, 5);
}
} // namespace

BENCHMARK(BM_ProxyVolumeCoefficients)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintedProbeWalk)->Unit(benchmark::kMillisecond);
