/*
 * Times three costs of a sampled curve: moving one of its points and resampling, and looking up a
 * position or a rotation by distance along it. All three start from the same seven-point path. The
 * two lookups read through a reference into that path, so it stays alive for the whole loop.
 */
#include "platform/bezier/BezierPath.h"

#include <benchmark/benchmark.h>

namespace {

tv::BezierPath playerPath() {
    return *tv::BezierPath::create(
        {{0, 0, 0}, {0, 0, 3}, {1, 0, 5}, {2, 0, 8}, {3, 0, 11}, {2, 0, 13}, {2, 0, 16}});
}

// What a drag event costs: move the bend point, resample the path.
void BM_BezierRebuild(benchmark::State& state) {
    tv::BezierPath path = playerPath();
    float bend = 0.0f;
    for (auto _ : state) {
        // Shifts the bend a little on each pass so that a rebuild has new input; past 6 it jumps
        // back to -6.
        bend = bend > 6.0f ? -6.0f : bend + 0.01f;
        path.movePoint(3, {bend, 0.0f, 8.0f});
        path.rebuild();
        benchmark::DoNotOptimize(path.vertexPath().length());
    }
}
BENCHMARK(BM_BezierRebuild);

void BM_PointAtDistance(benchmark::State& state) {
    const tv::BezierPath path = playerPath();
    const tv::VertexPath& vp = path.vertexPath();
    float d = 0.0f;
    for (auto _ : state) {
        // The distance is never reset, so it runs past the path's end and relies on Loop.
        d += 0.37f;
        benchmark::DoNotOptimize(vp.pointAtDistance(d, tv::EndOfPath::Loop));
    }
}
BENCHMARK(BM_PointAtDistance);

void BM_RotationAtDistance(benchmark::State& state) {
    const tv::BezierPath path = playerPath();
    const tv::VertexPath& vp = path.vertexPath();
    float d = 0.0f;
    for (auto _ : state) {
        d += 0.37f;
        benchmark::DoNotOptimize(vp.rotationAtDistance(d, tv::EndOfPath::Loop));
    }
}
BENCHMARK(BM_RotationAtDistance);

} // namespace
