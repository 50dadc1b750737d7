// evaluate on typical macro arguments.
#include "expr/Expression.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// V1 and V2 are set once, outside the loop. The position restarts at 1 on every iteration so each
// run reads the same text, and both the result and the position go through DoNotOptimize so the
// call is not dropped.
void evaluateRepeatedly(benchmark::State& state, const std::string& text) {
    ExpressionContext context;
    context.variables[1] = 3;
    context.variables[2] = 0.25;
    for (auto _ : state) {
        int16_t position = 1;
        benchmark::DoNotOptimize(evaluate(text, position, context));
        benchmark::DoNotOptimize(position);
    }
}

BENCHMARK_CAPTURE(evaluateRepeatedly, Number, std::string{"30"});
BENCHMARK_CAPTURE(evaluateRepeatedly, Coordinates, std::string{"120, 45"});
BENCHMARK_CAPTURE(evaluateRepeatedly, VariableAndFunction,
                  std::string{"V1*2+@SIN(V2)"}); // goal: under 100 ns
// The context outlives the iterations, so this assignment makes V1 grow by 3·sin(0.25), about
// 0.74, on every run.
BENCHMARK_CAPTURE(evaluateRepeatedly, Assignment, std::string{"V1=V1+@SIN(V2)*3"});
BENCHMARK_CAPTURE(evaluateRepeatedly, Nested, std::string{"(@PI/4)*100 + @ARCCOS(0.5)^2 - 7%3"});

} // namespace

BENCHMARK_MAIN();
