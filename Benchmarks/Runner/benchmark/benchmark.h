#pragma once
// The part of Google Benchmark's interface that the benchmarks here use, for the builds that
// have no Google Benchmark (Debian packages it for Linux only): the Windows build runs the same
// benchmark sources under Wine with this runner. Each benchmark runs for at least half a second
// of real time a repetition; the figures are real and processor time per iteration and the
// counters, rates per second of processor time, as the library prints them. Options: --benchmark_filter=SUBSTRING,
// --benchmark_repetitions=N.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace benchmark {

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

class Counter {
public:
    enum Flags { kDefaults = 0, kIsRate = 1, kInvert = 2 };
    Counter(double value = 0.0, int flags = kDefaults) : value(value), flags(flags) {}
    double value;
    int flags;
};

class State {
public:
    State(std::vector<std::int64_t> ranges, std::int64_t iterations)
        : mRanges(std::move(ranges)), mMaxIterations(iterations) {}

    std::int64_t range(std::size_t i = 0) const { return i < mRanges.size() ? mRanges[i] : 0; }
    std::int64_t iterations() const { return mMaxIterations; }
    void SetLabel(const std::string& label) { mLabel = label; }
    void SetItemsProcessed(std::int64_t items) { mItems = items; }

    std::map<std::string, Counter> counters;

    // The loop's variable is never used: a type with its own destructor draws no warning for it.
    struct Value {
        ~Value() {}
    };
    struct Iterator {
        std::int64_t left;
        bool operator!=(const Iterator&) const { return left > 0; }
        void operator++() { --left; }
        Value operator*() const { return Value{}; }
    };
    Iterator begin() { return Iterator{mMaxIterations}; }
    Iterator end() { return Iterator{0}; }

    const std::string& label() const { return mLabel; }
    std::int64_t items() const { return mItems; }

private:
    std::vector<std::int64_t> mRanges;
    std::int64_t mMaxIterations;
    std::string mLabel;
    std::int64_t mItems = 0;
};

namespace internal {

class Benchmark {
public:
    Benchmark(std::string name, void (*function)(State&)) : mName(std::move(name)), mFunction(function) {}
    Benchmark* ArgNames(std::vector<std::string> names) {
        mArgNames = std::move(names);
        return this;
    }
    Benchmark* ArgsProduct(const std::vector<std::vector<std::int64_t>>& lists);
    Benchmark* Unit(TimeUnit unit) {
        mUnit = unit;
        return this;
    }

    const std::string& name() const { return mName; }
    void (*function() const)(State&) { return mFunction; }
    const std::vector<std::vector<std::int64_t>>& argSets() const { return mArgSets; }
    const std::vector<std::string>& argNames() const { return mArgNames; }
    TimeUnit unit() const { return mUnit; }

private:
    std::string mName;
    void (*mFunction)(State&);
    std::vector<std::string> mArgNames;
    std::vector<std::vector<std::int64_t>> mArgSets;
    TimeUnit mUnit = kNanosecond;
};

Benchmark* Register(const char* name, void (*function)(State&));

} // namespace internal

template <class T>
inline void DoNotOptimize(T const& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}
template <class T>
inline void DoNotOptimize(T& value) {
    asm volatile("" : "+r,m"(value) : : "memory");
}
inline void ClobberMemory() { asm volatile("" : : : "memory"); }

} // namespace benchmark

#define THRUMVANE_BENCHMARK_JOIN2(a, b) a##b
#define THRUMVANE_BENCHMARK_JOIN(a, b) THRUMVANE_BENCHMARK_JOIN2(a, b)
#define BENCHMARK(function)                                                                                    \
    [[maybe_unused]] static ::benchmark::internal::Benchmark* THRUMVANE_BENCHMARK_JOIN(benchmark_, __LINE__) = \
        ::benchmark::internal::Register(#function, function)
