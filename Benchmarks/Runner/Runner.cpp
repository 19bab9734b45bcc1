// The runner behind Benchmarks/Runner/benchmark/benchmark.h, with its main.
#include "benchmark/benchmark.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include "Platform/Win32/Win32.h"
#else
#include <ctime>
#endif

namespace benchmark {
namespace internal {

namespace {

// Registers benchmarks, picks an iteration count for each and prints one line per measurement.
// Register fills a function-local static list, which exists by its first use even when
// registration happens during static initialisation. For each benchmark main expands the argument
// sets, filters on the full name, and passes what Measure returns to Print. Real time decides when
// a run is long enough, while rate counters are divided by processor time.
std::vector<Benchmark*>& Registry() {
    static std::vector<Benchmark*> registry;
    return registry;
}

constexpr double kMinSeconds = 0.5;

// The calling thread's processor time: rates are per second of it, as the library's are, so a
// busy machine that takes the processor away now and then does not change them.
double ThreadSeconds() {
#if defined(_WIN32)
    FILETIME created, exited, kernel, user;
    // A failed query gives 0, and Measure falls back to real time when the difference isn't
    // positive.
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0.0;
    // FILETIME counts units of 100 ns in two 32-bit halves, hence the shift and the factor 1e-7.
    auto seconds = [](const FILETIME& t) {
        return double((std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
#else
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
#endif
}

struct Run {
    double seconds; // real time
    double cpuSeconds;
    std::int64_t iterations;
    std::map<std::string, Counter> counters;
    std::string label;
};

// Repeats the whole function with a growing iteration count and keeps just the last run. The
// clocks surround the call, so setup inside the function counts too.
Run Measure(const Benchmark& benchmark, const std::vector<std::int64_t>& args) {
    std::int64_t iterations = 1;
    for (;;) {
        State state(args, iterations);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadSeconds();
        benchmark.function()(state);
        const double cpuSeconds = ThreadSeconds() - cpuStart;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The iteration limit ends the search for a function that returns at once and would never
        // reach the minimum time.
        if (seconds >= kMinSeconds || iterations >= (std::int64_t(1) << 40))
            return Run{seconds, cpuSeconds > 0.0 ? cpuSeconds : seconds, iterations, state.counters, state.label()};
        // Aim a little past the minimum, as the library does.
        const double factor = seconds > 0.0 ? std::min(10.0, 1.4 * kMinSeconds / seconds) : 10.0;
        // A run of 1000 iterations in 0.1 s gives a factor of 7 and so 7000 next. The + 1
        // guarantees progress when truncation would repeat the count: 1 iteration in 0.49 s scales
        // to 1.43, and 2 are run.
        iterations = std::max(iterations + 1, std::int64_t(double(iterations) * factor));
    }
}

// Builds names such as IdleEditor/x11:1; arguments without a name appear as bare numbers. The
// command-line filter matches against this text.
std::string Name(const Benchmark& benchmark, const std::vector<std::int64_t>& args) {
    std::string name = benchmark.name();
    for (std::size_t i = 0; i < args.size(); ++i) {
        name += "/";
        if (i < benchmark.argNames().size())
            name += benchmark.argNames()[i] + ":";
        name += std::to_string(args[i]);
    }
    return name;
}

void Print(const std::string& name, const Run& run, TimeUnit unit) {
    // Both tables are indexed by the TimeUnit value, so their order must match the enumeration.
    static const double kScale[] = {1e9, 1e6, 1e3, 1.0};
    static const char* const kUnit[] = {"ns", "us", "ms", "s"};
    const double perIteration = run.seconds / double(run.iterations) * kScale[unit];
    const double cpuPerIteration = run.cpuSeconds / double(run.iterations) * kScale[unit];
    std::printf("%-60s %12.1f %s %12.1f %s %12lld", name.c_str(), perIteration, kUnit[unit], cpuPerIteration,
                kUnit[unit], static_cast<long long>(run.iterations));
    for (const auto& [counter, value] : run.counters) {
        double v = value.value;
        // The rate is taken before the inversion. For ns_per_frame, 1e8 frames give a value of
        // 0.1; over 0.5 s that is 0.2, inverted to 5 ns.
        if (value.flags & Counter::kIsRate)
            v /= run.cpuSeconds;
        if (value.flags & Counter::kInvert)
            v = v != 0.0 ? 1.0 / v : 0.0;
        std::printf(" %s=%.6g", counter.c_str(), v);
    }
    if (!run.label.empty())
        std::printf(" %s", run.label.c_str());
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

Benchmark* Benchmark::ArgsProduct(const std::vector<std::vector<std::int64_t>>& lists) {
    // Starts from one empty prefix, so the last list varies fastest: {1,2} and {0,1} give 1/0,
    // 1/1, 2/0, 2/1. An empty list yields no sets at all.
    std::vector<std::vector<std::int64_t>> product{{}};
    for (const auto& list : lists) {
        std::vector<std::vector<std::int64_t>> next;
        for (const auto& prefix : product)
            for (std::int64_t value : list) {
                next.push_back(prefix);
                next.back().push_back(value);
            }
        product = std::move(next);
    }
    // Appends, so chained calls add up, as with the 8 and 4 sets of BM_Process.
    mArgSets.insert(mArgSets.end(), product.begin(), product.end());
    return this;
}

Benchmark* Register(const char* name, void (*function)(State&)) {
    // The objects are never deleted, so the returned pointer stays valid for chained settings
    // while the list grows.
    Registry().push_back(new Benchmark(name, function));
    return Registry().back();
}

} // namespace internal
} // namespace benchmark

int main(int argc, char** argv) {
    using namespace benchmark::internal;
    std::string filter;
    int repetitions = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_filter=", 19) == 0)
            filter = argv[i] + 19;
        else if (std::strncmp(argv[i], "--benchmark_repetitions=", 24) == 0)
            repetitions = std::max(1, std::atoi(argv[i] + 24));
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    for (const Benchmark* benchmark : Registry()) {
        std::vector<std::vector<std::int64_t>> sets = benchmark->argSets();
        // One empty set makes a benchmark without arguments run once.
        if (sets.empty())
            sets.push_back({});
        for (const auto& args : sets) {
            const std::string name = Name(*benchmark, args);
            // A plain, case-sensitive substring test, not a regular expression.
            if (!filter.empty() && name.find(filter) == std::string::npos)
                continue;
            // Each repetition searches for its iteration count afresh and prints its own line;
            // nothing is averaged.
            for (int r = 0; r < repetitions; ++r)
                Print(name, Measure(*benchmark, args), benchmark->unit());
        }
    }
    return 0;
}
