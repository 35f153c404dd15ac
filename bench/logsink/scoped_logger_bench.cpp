#include <benchmark/benchmark.h>
#include <easylogging++.h>

#include "logger/scoped_logger.h"

namespace {

// Records go nowhere, so the numbers show the statement's own cost.
void silenceBackEnd() {
    el::Configurations quiet;
    quiet.setToDefault();
    quiet.setGlobally(el::ConfigurationType::ToFile, "false");
    quiet.setGlobally(el::ConfigurationType::ToStandardOutput, "false");
    el::Loggers::reconfigureLogger("default", quiet);
}

void BM_InfoStatementDisabled(benchmark::State& state) {
    silenceBackEnd();
    logging::ScopedLogger::enabled = false;
    int i = 0;
    for (auto _ : state) VK_LOG(Info) << "frame " << ++i << " evaluated in " << 1.5 << " ms";
    logging::ScopedLogger::enabled = true;
}
BENCHMARK(BM_InfoStatementDisabled);

void BM_InfoStatementEnabled(benchmark::State& state) {
    silenceBackEnd();
    int i = 0;
    for (auto _ : state) VK_LOG(Info) << "frame " << ++i << " evaluated in " << 1.5 << " ms";
}
BENCHMARK(BM_InfoStatementEnabled);

void BM_ErrorStatementWithBacktrace(benchmark::State& state) {
    silenceBackEnd();
    for (auto _ : state) VK_LOG(Error) << "failed";
}
BENCHMARK(BM_ErrorStatementWithBacktrace);

}  // namespace
