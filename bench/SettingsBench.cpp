#include "core/NumberFormat.h"
#include "core/Settings.h"
#include "platform/linux/IniSettingsFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path benchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
    return std::filesystem::path(::mkdtemp(pattern.data())) / "Korvane";
}

// A cached read of one key from a settings file of typical size.
void BM_SettingsRead(benchmark::State& state) {
    const auto folder = benchFolder();
    korvane::IniSettingsFile store(folder);
    korvane::Settings settings(store);
    for (int i = 0; i < 40; ++i)
        settings.writeInteger("Key" + std::to_string(i), i);
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.text("Key39", "0"));
    std::filesystem::remove_all(folder.parent_path());
}
BENCHMARK(BM_SettingsRead);

// One crash-safe write (lock, re-read, write, fsync, rename).
void BM_SettingsWrite(benchmark::State& state) {
    const auto folder = benchFolder();
    korvane::IniSettingsFile store(folder);
    korvane::Settings settings(store);
    for (int i = 0; i < 40; ++i)
        settings.writeInteger("Key" + std::to_string(i), i);
    int value = 0;
    for (auto _ : state)
        settings.writeInteger("Key0", ++value);
    std::filesystem::remove_all(folder.parent_path());
}
BENCHMARK(BM_SettingsWrite);

void BM_FormatNumber(benchmark::State& state) {
    double value = 1234567.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(korvane::formatNumber(value += 1.0, "###,###,###,##0"));
}
BENCHMARK(BM_FormatNumber);

} // namespace
