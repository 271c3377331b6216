#include "monitor/IconFigures.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/VirtualScheduler.h"
#include "support/CountingCpuSampler.h"
#include "support/FakeReadings.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using CountingSampler = test::CountingCpuSampler;

class RecordingIconView : public IconFiguresView {
public:
    int pixels = 22; // 20 pixels to fill: one per 5 %
    std::vector<IconFigureValues> drawn;
    int programIcons = 0;
    int iconPixels() override { return pixels; }
    void showIconFigures(const IconFigureValues& figures) override { drawn.push_back(figures); }
    void showProgramIcon() override { ++programIcons; }
};

class MonitorWindow : public MonitorWindowHandle {
public:
    bool open = false;
    bool monitorOpen() const override { return open; }
};

class IconFiguresTest : public testing::Test, protected test::FakeReadings {
protected:
    VirtualScheduler scheduler;
    FakeClock clock{scheduler, makeDate(2026, 12, 14, 9, 0, 0)};
    AlertBalloonHandle alerts;
    TrayState state{scheduler, alerts};
    CountingSampler* cpu = nullptr;
    SystemReadings system = readings();
    MonitorWindow monitor;
    ItemHistories histories{clock};
    RecordingIconView view;
    IconFigures figures{{scheduler, state, system, monitor, histories}, view};

    void SetUp() override {
        auto sampler = std::make_unique<CountingSampler>();
        cpu = sampler.get();
        state.cpu = std::move(sampler);
        setMemory(40);
    }
    void setMemory(int load) { memory.wide = MemoryStatus{static_cast<std::uint32_t>(load)}; }
};

TEST_F(IconFiguresTest, NothingIsReadOrDrawnWhileTheOptionIsOff) {
    scheduler.advance(60000);
    figures.switchTo(false);
    EXPECT_EQ(cpu->queries, 0);
    EXPECT_EQ(memory.reads, 0);
    EXPECT_TRUE(view.drawn.empty());
    EXPECT_EQ(view.programIcons, 0);
    EXPECT_FALSE(figures.timer().enabled());
}

// Drawn at once, then read every 900 ms and drawn only when a bar moves by a device
// pixel; a figure that cannot be read keeps its bar.
TEST_F(IconFiguresTest, TheIconIsDrawnAgainOnlyWhenABarMovesByAPixel) {
    cpu->value = 10;
    figures.switchTo(true);
    ASSERT_EQ(view.drawn, (std::vector<IconFigureValues>{{10, 40}}));
    EXPECT_EQ(figures.timer().interval(), IconFigures::kInterval);
    const struct {
        std::int32_t cpu;
        std::optional<int> memory; // none: unreadable
        int pixels;
        std::optional<IconFigureValues> drawn;
    } ticks[] = {
        {12, 41, 22, std::nullopt},             // under a pixel each
        {13, 41, 22, IconFigureValues{13, 41}}, // the CPU's bar up a pixel
        {13, std::nullopt, 22, std::nullopt},   // memory unreadable: kept
        {13, 43, 22, IconFigureValues{13, 43}}, // the memory's bar up a pixel
        {-1, 43, 22, IconFigureValues{0, 43}},  // no CPU figure shows 0, as everywhere
        {0, 43, 44, IconFigureValues{0, 43}},   // the tray draws the icon larger
    };
    for (const auto& tick : ticks) {
        cpu->value = tick.cpu;
        if (tick.memory)
            setMemory(*tick.memory);
        else
            memory.wide.reset();
        view.pixels = tick.pixels;
        const std::size_t before = view.drawn.size();
        scheduler.advance(IconFigures::kInterval - 1);
        EXPECT_EQ(view.drawn.size(), before) << "not before the tick";
        scheduler.advance(1);
        if (tick.drawn) {
            ASSERT_EQ(view.drawn.size(), before + 1) << tick.cpu;
            EXPECT_EQ(view.drawn.back(), *tick.drawn);
        } else {
            EXPECT_EQ(view.drawn.size(), before) << tick.cpu;
        }
    }
    EXPECT_EQ(cpu->queries, 7);
    EXPECT_EQ(view.programIcons, 0);
}

TEST_F(IconFiguresTest, SwitchedOffTheProgramIconComesBackAndNothingIsRead) {
    cpu->value = 30;
    figures.switchTo(true);
    scheduler.advance(1800);
    figures.switchTo(false);
    EXPECT_EQ(view.programIcons, 1);
    const int queries = cpu->queries;
    const int reads = memory.reads;
    scheduler.advance(60000);
    EXPECT_EQ(cpu->queries, queries);
    EXPECT_EQ(memory.reads, reads);
    figures.switchTo(false);
    EXPECT_EQ(view.programIcons, 1) << "already off";
    const std::size_t drawn = view.drawn.size();
    figures.switchTo(true);
    EXPECT_EQ(view.drawn.size(), drawn + 1) << "the same figures, drawn again on the plain icon";
}

// The open monitor window reads the figures at the same pace: the icon takes them from
// the items' history while they are a tick old at most, and reads only the others.
TEST_F(IconFiguresTest, TheOpenMonitorWindowsFiguresAreTakenInsteadOfReadingAgain) {
    const ItemId cpuItem = ItemId::fixed(kCpuActivity);
    const ItemId memoryItem = ItemId::fixed(kPhysicalMemory);
    const struct {
        bool open;
        bool cpuPoint, memoryPoint; // read by the window just now
        int cpuQueries, memoryReads;
        IconFigureValues shown;
    } cases[] = {
        {true, true, true, 0, 0, {70, 55}},
        {true, true, false, 0, 1, {70, 40}},
        {true, false, true, 1, 0, {20, 55}},
        {false, true, true, 1, 1, {20, 40}},
    };
    for (const auto& c : cases) {
        cpu->value = 20;
        setMemory(40);
        monitor.open = c.open;
        scheduler.advance(10000); // the points of the case before are old
        if (c.cpuPoint)
            histories.add(cpuItem, 70, 70);
        if (c.memoryPoint)
            histories.add(memoryItem, 55, 55);
        cpu->queries = 0;
        memory.reads = 0;
        figures.switchTo(true);
        EXPECT_EQ(cpu->queries, c.cpuQueries);
        EXPECT_EQ(memory.reads, c.memoryReads);
        EXPECT_EQ(view.drawn.back(), c.shown);
        figures.switchTo(false);
    }
    // A point older than a tick is not taken.
    monitor.open = true;
    histories.add(cpuItem, 70, 70);
    histories.add(memoryItem, 55, 55);
    scheduler.advance(IconFigures::kInterval + 1);
    cpu->queries = 0;
    figures.switchTo(true);
    EXPECT_EQ(cpu->queries, 1);
    EXPECT_EQ(view.drawn.back(), (IconFigureValues{20, 40}));
}

} // namespace
} // namespace korvane
