#pragma once
// System readings set by a test, each counting how it was used.

#include "platform/CpuCounters.h"
#include "platform/DiskCounters.h"
#include "platform/DiskSpace.h"
#include "platform/MemoryStatus.h"
#include "platform/MountChanges.h"
#include "platform/MountTable.h"
#include "platform/NetworkCounters.h"
#include "platform/PowerStatus.h"
#include "platform/ProcessTable.h"
#include "platform/ResourceMeter.h"
#include "platform/TemperatureSensor.h"

#include <map>

namespace korvane {

class FakeCpuCounters : public CpuCounters {
public:
    std::optional<CpuCounterReading> next; // what the next read answers
    int reads = 0;
    std::optional<CpuCounterReading> read() override {
        ++reads;
        return next;
    }
};

class FakeMemoryStatus : public MemoryStatusSource {
public:
    std::optional<MemoryStatus> wide;
    int reads = 0;
    std::optional<MemoryStatus> read() override {
        ++reads;
        return wide;
    }
};

class FakePowerStatus : public PowerStatusSource {
public:
    SystemPowerStatus status;
    int reads = 0;
    SystemPowerStatus read() override {
        ++reads;
        return status;
    }
};

class FakeDiskSpace : public DiskSpace {
public:
    std::map<std::string, DiskBytes> drives; // by path; any other path cannot be read
    std::optional<DiskBytes> read(const std::string& path) override {
        const auto found = drives.find(path);
        return found == drives.end() ? std::nullopt : std::optional<DiskBytes>(found->second);
    }
};

class FakeMountTable : public MountTable {
public:
    std::optional<std::vector<LocalFilesystem>> filesystems = std::vector<LocalFilesystem>{};
    std::optional<std::vector<LocalFilesystem>> fixedFilesystems() override { return filesystems; }
};

// A test announces a change with `announce`; it reaches the watcher while one lives.
class FakeMountChanges : public MountChanges {
public:
    int watching = 0;
    std::unique_ptr<Watch> watch(std::function<void()> changed) override {
        changed_ = std::move(changed);
        return std::make_unique<Watching>(*this);
    }
    void announce() {
        if (watching > 0)
            changed_();
    }

private:
    struct Watching : Watch {
        explicit Watching(FakeMountChanges& owner) : owner_(owner) { ++owner_.watching; }
        ~Watching() override { --owner_.watching; }
        FakeMountChanges& owner_;
    };
    std::function<void()> changed_;
};

class FakeProcessTable : public ProcessTable {
public:
    std::optional<ProcessCounts> counts;
    std::optional<ProcessUsages> table;
    int tableReads = 0;
    std::optional<ProcessCounts> count() override { return counts; }
    std::optional<ProcessUsages> usages() override {
        ++tableReads;
        return table;
    }
};

class FakeResourceMeter : public ResourceMeter {
public:
    std::optional<int> levels[3];
    std::optional<int> level(ResourceHeap heap) override { return levels[static_cast<int>(heap)]; }
};

// Each read answers `sample` and then moves its time on by `step` nanoseconds.
class FakeNetworkCounters : public NetworkCounters {
public:
    std::optional<NetworkSample> sample = NetworkSample{};
    std::int64_t step = 900'000'000;
    int reads = 0;
    std::optional<NetworkSample> read() override {
        ++reads;
        const auto answer = sample;
        if (sample)
            sample->monotonicNanoseconds += step;
        return answer;
    }
};

// Each read answers `sample` and then moves its time on by `step` nanoseconds.
class FakeDiskCounters : public DiskCounters {
public:
    std::optional<DiskSample> sample = DiskSample{};
    std::int64_t step = 1'000'000'000;
    int reads = 0;
    std::optional<DiskSample> read() override {
        ++reads;
        const auto answer = sample;
        if (sample)
            sample->monotonicNanoseconds += step;
        return answer;
    }
};

// A sensor that is `installed` answers `reading`, which may be empty for a while.
class FakeTemperatureSensor : public TemperatureSensor {
public:
    bool installed = false;
    std::optional<TemperatureReading> reading;
    int reads = 0;
    bool present() override { return installed; }
    std::optional<TemperatureReading> read() override {
        ++reads;
        return installed ? reading : std::nullopt;
    }
};

} // namespace korvane
