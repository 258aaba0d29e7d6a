// Cost of one computeBowShape call at the element limit.
#include <benchmark/benchmark.h>

#include "bow_shape.h"

namespace {

void BM_ComputeBowShapeAtTheLimit(benchmark::State& state)
{
    double dr = 7.89125;
    double bow = 15;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dr);
        benchmark::DoNotOptimize(bow);
        BowShape shape = computeBowShape(maxElem, dr, bow);
        benchmark::DoNotOptimize(shape);
    }
}
BENCHMARK(BM_ComputeBowShapeAtTheLimit);

}  // namespace
