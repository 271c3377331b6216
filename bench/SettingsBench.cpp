#include "core/NumberFormat.h"
#include "platform/linux/IniSettingsFile.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path benchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
    return std::filesystem::path(::mkdtemp(pattern.data())) / "Korvane";
}

// A settings file of typical size: every key of the table.
void writeEveryKey(korvane::Settings& settings) {
    int value = 0;
    for (const auto& key : korvane::settingKeys())
        settings.writeInteger(key, ++value);
}

// A cached read of one key from a settings file of typical size.
void BM_SettingsRead(benchmark::State& state) {
    const auto folder = benchFolder();
    korvane::IniSettingsFile store(folder);
    korvane::Settings settings(store);
    writeEveryKey(settings);
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.text(korvane::keys::SyncTop));
    std::filesystem::remove_all(folder.parent_path());
}
BENCHMARK(BM_SettingsRead);

// One crash-safe write (lock, re-read, write, fsync, rename).
void BM_SettingsWrite(benchmark::State& state) {
    const auto folder = benchFolder();
    korvane::IniSettingsFile store(folder);
    korvane::Settings settings(store);
    writeEveryKey(settings);
    int value = 0;
    for (auto _ : state)
        settings.writeInteger(korvane::keys::LevelCPU, ++value % 100);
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
