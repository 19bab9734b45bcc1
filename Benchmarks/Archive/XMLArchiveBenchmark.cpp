// Writing, scanning and reading an archive of the size of a settings text (every value type,
// nested objects, sequences), and scanning one of many elements.
#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "Tests/DizeZizaVod/Support/ArchiveTestObjects.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

// Serialises the object as one complete archive. BeginWrite, the object under the name "all" and
// EndWrite must all be done before the text is taken: the result is copied from the stream while
// the archive still exists, so nothing done at its destruction could reach it. The scan and read
// benchmarks look up the same name.
std::string Write(ArchiveTest::Everything& all) {
    std::ostringstream out;
    Serialization::XMLArchive archive(out, "T", true);
    archive.BeginWrite();
    all.WriteObject(archive, "all");
    archive.EndWrite();
    return out.str();
}

std::string SettingsSizedText() {
    ArchiveTest::Everything all(2);
    ArchiveTest::Fill(all, 0);
    return Write(all);
}

void WriteSettingsSized(benchmark::State& state) {
    ArchiveTest::Everything all(2);
    ArchiveTest::Fill(all, 0);
    // Filling the object stays outside the loop; the stream, the archive and the resulting string
    // are made anew in each iteration and count towards the time.
    for (auto _ : state)
        benchmark::DoNotOptimize(Write(all));
}
BENCHMARK(WriteSettingsSized);

void ScanSettingsSized(benchmark::State& state) {
    // Built once before timing starts, and it outlives every archive that is handed a pointer into
    // it.
    const std::string text = SettingsSizedText();
    for (auto _ : state) {
        Serialization::XMLArchive archive(text.data(), text.size());
        archive.BeginRead();
        benchmark::DoNotOptimize(archive.HasNode("all"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ScanSettingsSized);

void ReadSettingsSized(benchmark::State& state) {
    const std::string text = SettingsSizedText();
    for (auto _ : state) {
        Serialization::XMLArchive archive(text.data(), text.size());
        archive.BeginRead();
        // A fresh target per iteration, so its construction is timed too. The argument matches the
        // one the text was written with.
        ArchiveTest::Everything back(2);
        back.ReadObject(archive, "all");
        benchmark::DoNotOptimize(back.i);
    }
}
BENCHMARK(ReadSettingsSized);

// A flat object of n attributes: scanning stays linear in the text.
void ScanManyElements(benchmark::State& state) {
    std::string text = "<obj_archive type=\"T\">\n";
    for (std::int64_t k = 0; k < state.range(0); ++k)
        text += "<att name=\"" + std::to_string(k) + "\" type=\"f\">0.5000000000000000</att>\n";
    text += "</obj_archive>\n";
    for (auto _ : state) {
        Serialization::XMLArchive archive(text.data(), text.size());
        archive.BeginRead();
        // The name "0" is the first element of the text, and it exists at every size because the
        // range starts at 64.
        benchmark::DoNotOptimize(archive.HasNode("0"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
// With the library's default multiplier of 8 the sizes are 64, 512, 4096, 32768 and 65536.
BENCHMARK(ScanManyElements)->Range(64, 65536);

} // namespace
