// The benchmarks read data/ relative to the working directory, as the
// program does: run them from the project folder (scripts/bench.sh does).
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
