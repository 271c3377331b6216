/*
 * Drives the monitor window through fakes. A Display built from a DisplayContext lays out one row
 * per shown item: fixed items in index order, then mounted drives, then the further network, disk
 * and temperature items. It places and sizes the window in twips. On the virtual scheduler it
 * refreshes every 900 ms, opens a bar's balloon after the pointer rests there 1000 ms, closes the
 * balloon 500 ms after the pointer leaves, and checks the pointer every 100 ms for translucency.
 * Each test sets the fake readings before calling load(), which builds the Display. ItemHistories
 * belongs to the fixture, so figures carry over reloads and into the closed-window sampler.
 */
#include "monitor/Display.h"
#include "items/MonitoredItems.h"
#include "monitor/ClosedWindowHistory.h"
#include "monitor/FakeDisplayView.h"
#include "monitor/RecordingBalloonView.h"
#include "platform/ProcessorValueNames.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/MemorySettingsStore.h"
#include "platform/fake/VirtualScheduler.h"
#include "support/FakeReadings.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

constexpr std::uint64_t kGiB = 1073741824;
// Short name for the kNoRow entries in the expected row maps.
constexpr std::int16_t N = Display::kNoRow;

// A monitor window that is open or not, for the sampler that reads while it is closed.
class FakeMonitorWindow : public MonitorWindowHandle {
public:
    // Read through monitorOpen; the closed-window sampler adds figures only while this is false,
    // as the last test shows.
    bool open = false;
    bool monitorOpen() const override { return open; }
};

class DisplayTest : public testing::Test, protected test::FakeReadings {
protected:
    MemorySettingsStore store;
    Settings settings{store};
    VirtualScheduler scheduler;
    MenuEntries entries;
    SharedValues shared;
    // Built from the FakeReadings members; later tests change those members and the display reads
    // the new values, as the refresh tests check.
    SystemReadings system = readings();
    FakeDisplayView view;
    RecordingBalloonView balloons;
    // The clock runs on the same virtual scheduler, so TopProcesses' once-a-second limit follows
    // advance() too.
    FakeClock clock{scheduler, 45000};
    // Histories live in the fixture rather than in the Display, so display.reset() and a reload
    // keep every figure read so far.
    ItemHistories histories{clock};
    std::unique_ptr<Display> display;
    // Left null, the display has no process table, and its balloons carry no Largest or Most
    // active line.
    TopProcesses* top = nullptr;

    // Defaults for every test: balloons on, no battery, memory load 40 of 1024 MiB, and one 100
    // GiB filesystem at "/" with 25 GiB free, which the C: row shows as 75.
    void SetUp() override {
        shared.ntFamily = true;
        shared.memState = std::make_unique<CMemState>(memory);
        shared.transparentLevel = 75;
        entries.setChecked(MenuEntry::mnuMonitorBalloon, true);
        power.status.batteryFlag = battery_flag::kNoBattery;
        counters.next = CpuCounterReading{1, 0, 0};
        // 1536 of 2048 MiB free matches the virtual memory row's 25 checked later.
        memory.wide =
            MemoryStatus{40, 1024ull << 20, 600ull << 20, 0, 0, 2048ull << 20, 1536ull << 20};
        disks.drives["/"] = {100 * kGiB, 25 * kGiB};
    }
    void show(int index) { shared.choices.setShown(ItemId::fixed(index), true); }
    // Mounts a filesystem whose id is the mount point plus "-id", gives it a size, and marks the
    // drive item for the letter as shown.
    void addDrive(char letter, std::string mountPoint, std::uint64_t totalGiB,
                  std::uint64_t freeGiB) {
        mounts.filesystems->push_back({mountPoint + "-id", mountPoint});
        disks.drives[mountPoint] = {totalGiB * kGiB, freeGiB * kGiB};
        shared.choices.setShown(*ItemId::drive(letter), true);
    }
    // Builds a fresh Display over the fixture's fakes and loads it, so settings written before the
    // call take effect; fake state left by an earlier Display in the same test stays.
    void load() {
        display = std::make_unique<Display>(
            view, balloons,
            DisplayContext{settings, scheduler, entries, shared, system, histories, top});
        display->load();
    }
    // Maps each of the eight fixed item ordinals to its row index, with kNoRow for a hidden item;
    // further drive and extra rows are skipped.
    std::vector<std::int16_t> fixedRows() const {
        std::vector<std::int16_t> map(8, Display::kNoRow);
        const auto rows = display->rows();
        for (std::size_t row = 0; row < rows.size(); ++row)
            if (rows[row].kind == ItemKind::Fixed)
                map[static_cast<std::size_t>(rows[row].ordinal)] = static_cast<std::int16_t>(row);
        return map;
    }
    // Rests the pointer on a row's bar until its balloon delay has passed.
    void restOnBar(int row) {
        view.pointAtBar(row);
        display->barMouseMove(row);
        scheduler.advance(1000);
    }
    // Gives nullptr unless exactly one balloon shows, so a check through it also proves that any
    // earlier balloon was hidden.
    const BalloonContent* openBalloon() const {
        return balloons.shown.size() == 1 ? &balloons.shown.begin()->second : nullptr;
    }
};

// Height 135 above the first row plus 300 plus 420 gives 855 for one row; the value 75 is the C:
// drive's 75 GiB used out of 100 GiB. mnuDisplay stays disabled while the window is loaded.
TEST_F(DisplayTest, OnlyTheCDriveGivesOneRowAndTheHeightBelowItsCaption) {
    show(kCDrive);
    load();
    EXPECT_EQ(fixedRows(), (std::vector<std::int16_t>{N, N, N, N, N, N, N, 0}));
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0].caption, "C: drive disk usage:");
    EXPECT_EQ(view.rows[0].label, (TwipsRect{120, 135, 1935, 240}));
    EXPECT_EQ(view.rows[0].bar, (TwipsRect{2070, 120, 1815, 255}));
    EXPECT_EQ(view.window.height, 135 + 300 + 420);
    EXPECT_EQ(view.window.width, 4020);
    EXPECT_EQ(view.rows[0].value, 75);
    EXPECT_FALSE(entries.enabled(MenuEntry::mnuDisplay));
}

struct LayoutCase {
    const char* name;
    std::vector<int> shown;
    bool battery;
    std::vector<std::int16_t> rows;
    std::vector<std::string> captions;
};

// The battery row appears only while a battery is present, so "no battery now" leaves it out even
// though it is shown.
TEST_F(DisplayTest, RowsFollowTheShownItemsInIndexOrder) {
    const LayoutCase cases[] = {
        {"CPU hidden",
         {kPhysicalMemory, kCDrive},
         false,
         {N, 0, N, N, N, N, N, 1},
         {"Physical memory usage:", "C: drive disk usage:"}},
        {"no battery now",
         {kCpuActivity, kBatteryStatus},
         false,
         {0, N, N, N, N, N, N, N},
         {"CPU activity:"}},
        {"battery present",
         {kVirtualMemory, kBatteryStatus},
         true,
         {N, N, 0, N, N, N, 1, N},
         {"Virtual memory usage:", "Battery status:"}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Choices and recorded rows are cleared between cases, so one case's rows cannot carry
        // into the next.
        shared.choices = {};
        view.rows.clear();
        for (int index : c.shown)
            show(index);
        power.status = c.battery ? SystemPowerStatus{1, battery_flag::kHigh, 80, -1, -1}
                                 : SystemPowerStatus{1, battery_flag::kNoBattery, 255, -1, -1};
        load();
        EXPECT_EQ(fixedRows(), c.rows);
        ASSERT_EQ(view.rows.size(), c.captions.size());
        for (std::size_t row = 0; row < c.captions.size(); ++row) {
            EXPECT_EQ(view.rows[static_cast<int>(row)].caption, c.captions[row]);
            // Each row's label sits 270 twips below the one before it, starting at 135.
            EXPECT_EQ(view.rows[static_cast<int>(row)].label.top, 135 + 270.0 * row);
        }
        // For two rows this is 135 + 270 + 300 + 420 = 1125.
        EXPECT_EQ(view.window.height, 135 + 270.0 * (c.captions.size() - 1) + 300 + 420);
        // Dropped without unload, so the next case's load starts from the same stored settings.
        display.reset();
    }
}

// Every other bar runs from green to red; the battery bar is reversed, so a full battery shows
// green.
TEST_F(DisplayTest, TheBatteryBarRunsFromRedToGreen) {
    show(kCpuActivity);
    show(kBatteryStatus);
    power.status = {0, battery_flag::kLow, 30, 600, 3600};
    load();
    EXPECT_EQ(view.rows[0].colours.start, Display::kGreen);
    EXPECT_EQ(view.rows[0].colours.end, Display::kRed);
    EXPECT_EQ(view.rows[1].colours.start, Display::kRed);
    EXPECT_EQ(view.rows[1].colours.end, Display::kGreen);
}

TEST_F(DisplayTest, FurtherDrivesGetRowsAfterTheFixedItemsWhenShown) {
    show(kCpuActivity);
    addDrive('D', "/home", 200, 50);
    addDrive('E', "/srv", 10, 5);
    // E is mounted but hidden, so it gets no row, while D's 150 of 200 GiB used shows as 75.
    shared.choices.setShown(*ItemId::drive('E'), false);
    load();
    EXPECT_EQ(display->rows(),
              (std::vector<ItemId>{ItemId::fixed(kCpuActivity), *ItemId::drive('D')}));
    EXPECT_EQ(view.rows[1].caption, "D: drive disk usage:");
    EXPECT_EQ(view.rows[1].value, 75);
}

// With nothing shown, load unloads at once: the window closes, mnuDisplay is enabled again, no
// MainLeft is written, and no mount watch is left running.
TEST_F(DisplayTest, NothingShownUnloadsAtOnceWithoutStoringAPosition) {
    load();
    EXPECT_TRUE(display->unloaded());
    EXPECT_TRUE(view.closed);
    EXPECT_TRUE(entries.enabled(MenuEntry::mnuDisplay));
    EXPECT_EQ(store.read("Korvane", "Settings", "MainLeft"), std::nullopt);
    EXPECT_EQ(mountChanges.watching, 0);
}

// The fake work area ends at 11040, so a 855-twip window standing on it gets top 10185, which is
// stored as text along with FirstTimePosition "Yes".
TEST_F(DisplayTest, FirstShowingSitsAtTheBottomLeftOfTheWorkAreaAndStoresIt) {
    show(kCDrive);
    load();
    EXPECT_EQ(view.window.left, 0);
    EXPECT_EQ(view.window.top, 11040 - 855);
    EXPECT_EQ(settings.text(keys::MainLeft), "0");
    EXPECT_EQ(settings.text(keys::MainTop), "10185");
    EXPECT_EQ(settings.text(keys::FirstTimePosition), "Yes");
}

// The frame is known only once the window is shown; a taller one than guessed keeps a
// window standing on the bottom there, and leaves a stored place where it was.
TEST_F(DisplayTest, AFrameLearntAfterShowingKeepsTheBottomOrTheStoredTop) {
    show(kCDrive);
    load();
    // A frame 60 twips taller gives height 915, and the window standing on the bottom moves up to
    // 11040 - 915 = 10125.
    view.frameSize.captionAndTop += 60;
    display->frameChanged();
    EXPECT_EQ(view.window.height, 915);
    EXPECT_EQ(view.window.top, 11040 - 915);

    display.reset();
    // With FirstTimePosition "False" the stored MainTop of 2000 is used, and the taller frame
    // leaves it there.
    settings.writeText(keys::FirstTimePosition, "False");
    settings.writeText(keys::MainTop, "2000");
    load();
    view.frameSize.captionAndTop += 60;
    display->frameChanged();
    EXPECT_EQ(view.window.top, 2000);
}

struct MovedCase {
    const char* name;
    TwipsPoint movedTo;
    TwipsPoint expected; // after the frame grew by 60 twips
};

// After the frame learnt at showing, the place the window has now decides, not the one
// it was given at the load.
TEST_F(DisplayTest, AFrameChangeAfterTheUserMovedTheWindowKeepsItsNewPlace) {
    show(kCDrive);
    // A window within 15 twips of the bottom still counts as standing on it and moves up with the
    // frame; one dragged elsewhere keeps its place.
    const MovedCase cases[] = {
        {"dragged up", {3000, 2000}, {3000, 2000}},
        {"dragged along the bottom", {5010, 11040 - 855}, {5010, 11040 - 915}},
        {"a pixel off the bottom", {5010, 11040 - 855 - 15}, {5010, 11040 - 915}},
    };
    for (const MovedCase& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        // This call, with the frame unchanged, is the one learnt at showing; only the second call,
        // after the move, is checked.
        display->frameChanged(); // learnt after showing, as guessed
        view.moveTo(c.movedTo.x, c.movedTo.y);
        view.frameSize.captionAndTop += 60;
        display->frameChanged();
        EXPECT_EQ(view.window.left, c.expected.x);
        EXPECT_EQ(view.window.top, c.expected.y);
        // The frame is restored so the next case starts from the original guess.
        view.frameSize.captionAndTop -= 60;
        display.reset();
    }
}

TEST_F(DisplayTest, FirstTimePositionFalseLeavesTheStoredPlace) {
    show(kCDrive);
    settings.writeText(keys::FirstTimePosition, "False");
    settings.writeText(keys::MainLeft, "3000");
    settings.writeText(keys::MainTop, "2000");
    load();
    EXPECT_EQ(view.window.left, 3000);
    EXPECT_EQ(view.window.top, 2000);
    view.moveTo(4500, 2500);
    // Destroying without unload stores nothing, so the move to 4500 is not saved.
    display.reset(); // no unload: nothing stored
    EXPECT_EQ(settings.text(keys::MainLeft), "3000");
}

struct PlaceCase {
    const char* name;
    int previousRows;
    const char* mainTop;
    double expectedTop;
};

TEST_F(DisplayTest, MoreRowsThanLastTimeMoveTheWindowUpIntoTheWorkArea) {
    show(kCpuActivity);
    show(kPhysicalMemory); // two rows: height 135 + 270 + 300 + 420 = 1125
    // 10500 + 1125 = 11625 runs past 11040, so the window moves up to 9915. With the same row
    // count as last time it stays where it was. At 9000 it fits, so it stays. A 1000-twip work
    // area cannot hold it, so the top is clamped at 0.
    const PlaceCase cases[] = {
        {"more rows, bottom below the work area", 1, "10500", 11040 - 1125},
        {"same rows as last time", 2, "10500", 10500},
        {"more rows, inside", 1, "9000", 9000},
        {"never above the top", 0, "10500", 0},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        view.work.height = c.previousRows == 0 ? 1000 : 11040;
        // Set before each load; every load records its own two rows here.
        shared.previousLayoutRows = c.previousRows;
        settings.writeText(keys::MainTop, c.mainTop);
        load();
        EXPECT_EQ(view.window.top, c.expectedTop);
        EXPECT_EQ(shared.previousLayoutRows, 2);
        display.reset();
    }
}

TEST_F(DisplayTest, APlaceOnAScreenThatIsGoneGivesTheDefaultPlace) {
    show(kCDrive);
    // 20000 lies beyond the fake's screen, so the stored place is dropped for the default
    // bottom-left one.
    settings.writeText(keys::MainLeft, "20000"); // on a second screen, unplugged since
    settings.writeText(keys::MainTop, "500");
    load();
    EXPECT_EQ(view.window.left, 0);
    EXPECT_EQ(view.window.top, 11040 - 855);
}

struct BatteryCaptionCase {
    SystemPowerStatus power;
    const char* caption;
};

TEST_F(DisplayTest, RefreshEvery900MsWithTheBatteryCaptionByChargeState) {
    show(kCpuActivity);
    show(kPhysicalMemory);
    show(kVirtualMemory);
    show(kBatteryStatus);
    power.status = {1, battery_flag::kHigh, 90, -1, -1};
    load();
    // At load, physical memory shows its load of 40 and virtual memory 25.
    EXPECT_EQ(view.rows[1].value, 40);
    EXPECT_EQ(view.rows[2].value, 25);

    const BatteryCaptionCase cases[] = {
        {{0, battery_flag::kLow, 20, 600, -1}, "Battery status (unplugged):"},
        {{1, battery_flag::kCharging, 50, -1, -1}, "Battery status (charging):"},
        {{1, battery_flag::kHigh, 100, -1, -1}, "Battery status:"},
    };
    for (const BatteryCaptionCase& c : cases) {
        power.status = c.power;
        // Each step adds 25 idle out of 100 system time, which keeps the CPU row at 75 through
        // every refresh.
        counters.next =
            CpuCounterReading{1, counters.next->idleTime + 25, counters.next->systemTime + 100};
        // One millisecond short of the 900 ms refresh, the caption still belongs to the previous
        // case.
        scheduler.advance(899);
        EXPECT_NE(view.rows[3].caption, c.caption) << "not yet refreshed";
        scheduler.advance(1);
        EXPECT_EQ(view.rows[3].caption, c.caption);
        EXPECT_EQ(view.rows[3].value, c.power.batteryLifePercent);
        EXPECT_EQ(view.rows[0].value, 75);
    }
    memory.wide->memoryLoad = 55;
    // Once the battery is gone, its row keeps the last caption and value, 100, while other rows go
    // on refreshing.
    power.status.batteryFlag = battery_flag::kNoBattery; // removed: the row keeps its last
    scheduler.advance(900);
    EXPECT_EQ(view.rows[1].value, 55);
    EXPECT_EQ(view.rows[3].caption, "Battery status:");
    EXPECT_EQ(view.rows[3].value, 100);
}

TEST_F(DisplayTest, ARefreshReadsOnlyWhatItsRowsShow) {
    show(kCpuActivity);
    show(kVirtualMemory);
    power.status = {1, battery_flag::kHigh, 90, -1, -1}; // present, but its row is hidden
    load();
    // Two refreshes within 1800 ms read memory twice, but the hidden battery row never reads
    // power, even though a battery is present.
    const int memoryReads = memory.reads, powerReads = power.reads;
    scheduler.advance(1800);
    EXPECT_EQ(memory.reads, memoryReads + 2);
    EXPECT_EQ(power.reads, powerReads);
}

TEST_F(DisplayTest, AFigureThatCannotBeReadLeavesTheBar) {
    show(kCDrive);
    load();
    // With no drive entries the disk read fails, and the bar keeps its last 75.
    disks.drives.clear();
    scheduler.advance(900);
    EXPECT_EQ(view.rows[0].value, 75);
}

TEST_F(DisplayTest, ABalloonAfterOneSecondOnABarAtItsUpperLeftCorner) {
    show(kCpuActivity);
    show(kPhysicalMemory);
    values.set(RegistryRoot::LocalMachine, kCentralProcessorKey, "ProcessorNameString",
               RegistryValue::ofText("Test CPU 3000"));
    processes.counts = ProcessCounts{1234, 5678};
    load();
    view.pointAtBar(1);
    display->barMouseMove(1);
    scheduler.advance(999);
    EXPECT_TRUE(balloons.shown.empty());
    scheduler.advance(1);
    ASSERT_NE(openBalloon(), nullptr);
    EXPECT_EQ(openBalloon()->title, "Physical Memory");
    // 40 % of 1024 MB is 409.6, shown rounded as 410.
    EXPECT_EQ(openBalloon()->message, "410 of\r\n1,024 MB") << "40 % of 1,024 MB";
    EXPECT_EQ(openBalloon()->tip, (TwipsPoint{view.barRect(1).left, view.barRect(1).top}));
    EXPECT_EQ(display->balloonRow(), 1);

    // Resting on another bar replaces the balloon; openBalloon proves that only the new one is
    // left.
    restOnBar(0);
    ASSERT_NE(openBalloon(), nullptr) << "the memory balloon gave way";
    EXPECT_EQ(openBalloon()->title, "CPU Activity");
    EXPECT_EQ(openBalloon()->message,
              "Test CPU 3000\r\n1,234 active processes\r\n5,678 active threads");
}

// The CPU's balloon names the busiest programs from the second reading of the process
// table on, physical memory's the largest; the table is read only while such a balloon
// shows.
TEST_F(DisplayTest, TheCpuAndMemoryBalloonsNameWhoUsesTheComputer) {
    TopProcesses processTop(processes, clock);
    top = &processTop;
    show(kCpuActivity);
    show(kPhysicalMemory);
    processes.counts = ProcessCounts{2, 3};
    processes.table =
        ProcessUsages{1000, {{1, "firefox", 100, 2150ull << 20}, {2, "Xorg", 0, 120ull << 20}}};
    load();
    // Five seconds without a balloon make no table reads.
    scheduler.advance(5000);
    EXPECT_EQ(processes.tableReads, 0) << "no balloon, no reading";
    restOnBar(1);
    ASSERT_NE(openBalloon(), nullptr);
    // The memory balloon can name the largest processes from its first table reading.
    EXPECT_EQ(openBalloon()->message, "410 of\r\n1,024 MB\r\nLargest: firefox 2.1 GB, Xorg 120 MB");
    processes.table =
        ProcessUsages{2000, {{1, "firefox", 530, 2150ull << 20}, {2, "Xorg", 50, 120ull << 20}}};
    // The CPU balloon comes more than a second later, so the table is read again. Firefox used 430
    // of the 1000 ticks in between, 43 %, and Xorg 50, 5 %.
    restOnBar(0);
    ASSERT_NE(openBalloon(), nullptr);
    EXPECT_EQ(openBalloon()->title, "CPU Activity");
    EXPECT_NE(openBalloon()->message.find("\r\nMost active: firefox 43 %, Xorg 5 %"),
              std::string::npos)
        << openBalloon()->message;
}
TEST_F(DisplayTest, TheSameRowChangesTheOpenBalloonInPlace) {
    show(kPhysicalMemory);
    load();
    restOnBar(0);
    const std::int16_t id = display->balloonId();
    memory.wide->memoryLoad = 50;
    scheduler.advance(900);
    restOnBar(0);
    // The balloon keeps its id and only its text changes: load 50 of 1024 MB gives 512.
    EXPECT_EQ(display->balloonId(), id);
    EXPECT_EQ(balloons.shown.at(id).message, "512 of\r\n1,024 MB");
}

struct ItemBalloonCase {
    const char* name;
    int item;
    SystemPowerStatus power;
    std::optional<BalloonText> expected;
};

TEST_F(DisplayTest, BalloonContentsByItem) {
    // 3909 s is 1:05:09 and 10800 s is 3:00:00. Without a full-charge time only the remaining line
    // is shown. A remaining time of -1 gives no balloon, and neither does the resources item. The
    // C: drive reports 75 of 100 GB used.
    const ItemBalloonCase cases[] = {
        {"battery",
         kBatteryStatus,
         {0, battery_flag::kHigh, 36, 3909, 10800},
         BalloonText{"Battery Status", "1:05:09 remaining of\r\n3:00:00 full-charge\r\n"
                                       "(approximately) available"}},
        {"battery without full time",
         kBatteryStatus,
         {0, battery_flag::kHigh, 36, 59, -1},
         BalloonText{"Battery Status", "0:00:59 remaining"}},
        {"battery time unknown", kBatteryStatus, {1, battery_flag::kCharging, 36, -1, -1}, {}},
        {"resources", kSystemResources, {}, {}},
        {"C: drive", kCDrive, {}, BalloonText{"C:  Drive", "75 of\r\n100 GB"}},
    };
    for (const ItemBalloonCase& c : cases) {
        SCOPED_TRACE(c.name);
        shared.choices = {};
        show(c.item);
        power.status = c.power;
        // Set in each case before load, which reads the resources.
        resources.levels[0] = 80;
        load();
        restOnBar(0);
        if (c.expected) {
            ASSERT_NE(openBalloon(), nullptr);
            EXPECT_EQ((BalloonText{openBalloon()->title, openBalloon()->message}), *c.expected);
        } else {
            EXPECT_TRUE(balloons.shown.empty());
        }
        display.reset();
    }
}

TEST_F(DisplayTest, AFurtherDriveBalloonInGigabytes) {
    addDrive('D', "/home", 1500, 300);
    load();
    restOnBar(0);
    ASSERT_NE(openBalloon(), nullptr);
    EXPECT_EQ(openBalloon()->title, "D:  Drive");
    // 1500 GiB with 300 free gives 1,200 used, written with a thousands separator.
    EXPECT_EQ(openBalloon()->message, "1,200 of\r\n1,500 GB");
}

TEST_F(DisplayTest, TheBalloonClosesHalfASecondAfterThePointerLeft) {
    show(kCDrive);
    entries.setChecked(MenuEntry::mnuOnTop, true);
    load();
    restOnBar(0);
    ASSERT_NE(openBalloon(), nullptr);
    scheduler.advance(500);
    EXPECT_NE(openBalloon(), nullptr) << "the pointer is still inside";
    // The pointer is moved 300 twips right of the window. onTop is cleared to check that closing
    // the balloon sets it again.
    view.cursor = {view.window.right() + 300, view.window.top};
    view.onTop = false;
    // The balloon closes 500 ms after the pointer left, not 500 ms after it opened: the earlier
    // 500 ms with the pointer inside did not count.
    scheduler.advance(499);
    EXPECT_NE(openBalloon(), nullptr);
    scheduler.advance(1);
    EXPECT_TRUE(balloons.shown.empty());
    EXPECT_EQ(display->balloonId(), -1);
    EXPECT_TRUE(view.onTop) << "closing re-applies the on-top state";
    // With the balloon gone, Timer3 stops.
    EXPECT_FALSE(display->Timer3().enabled());
}

TEST_F(DisplayTest, CaptionsBackgroundDeactivationAndTheOptionStopBalloons) {
    show(kCDrive);
    load();
    restOnBar(0);
    // Moving over the captions hides the balloon at once, and deactivating the window does too.
    display->otherMouseMove();
    EXPECT_TRUE(balloons.shown.empty());
    restOnBar(0);
    display->deactivate();
    EXPECT_TRUE(balloons.shown.empty());

    // With the menu option unchecked, resting on a bar opens nothing.
    entries.setChecked(MenuEntry::mnuMonitorBalloon, false);
    restOnBar(0);
    EXPECT_TRUE(balloons.shown.empty());
}

TEST_F(DisplayTest, ABalloonClosedByTheUserIsForgotten) {
    show(kCDrive);
    load();
    restOnBar(0);
    // A balloon the user closes resets balloonId to -1, so the next rest on the same row opens a
    // new one.
    balloons.close(display->balloonId());
    EXPECT_EQ(display->balloonId(), -1);
    restOnBar(0);
    EXPECT_NE(openBalloon(), nullptr) << "a new balloon for the same row";
}

struct TranslucencyCase {
    int level;
    int alpha;
};

TEST_F(DisplayTest, OpacityFollowsThePointerWithTiesToEven) {
    show(kCDrive);
    shared.transparent = true;
    // Alpha is the level's share of 255, rounded half to even: 50 gives 127.5 and so 128, 30 gives
    // 76.5 and so 76, 90 gives 229.5 and so 230.
    const TranslucencyCase cases[] = {{75, 191}, {50, 128}, {30, 76}, {90, 230}};
    for (const TranslucencyCase& c : cases) {
        SCOPED_TRACE(c.level);
        shared.transparentLevel = static_cast<std::int16_t>(c.level);
        // A point far from the window, so the first tracking tick fades it.
        view.cursor = {15000, 100};
        load();
        EXPECT_EQ(view.opacity, 255) << "opaque until the first tick";
        scheduler.advance(100);
        EXPECT_EQ(view.opacity, c.alpha);
        EXPECT_FALSE(display->Timer4().enabled()) << "resting while the pointer is away";

        view.pointAtBar(0);
        // Entering makes the window opaque at once. The title bar counts as inside, so the next
        // tick keeps it opaque.
        display->pointerEntered();
        EXPECT_EQ(view.opacity, 255);
        view.cursor = {view.window.left + 10, view.window.top + 10}; // on the title bar
        scheduler.advance(100);
        EXPECT_EQ(view.opacity, 255);
        // Once the pointer is just outside, the fade comes only with the next full 100 ms tick.
        view.cursor = {view.window.left - 10, view.window.top};
        scheduler.advance(99);
        EXPECT_EQ(view.opacity, 255);
        scheduler.advance(1);
        EXPECT_EQ(view.opacity, c.alpha);
        display.reset();
        // The fake keeps its last opacity, so it is reset for the next case.
        view.opacity = 255;
    }
}

TEST_F(DisplayTest, TranslucencyOffOrTheTrayToggle) {
    show(kCDrive);
    load();
    scheduler.advance(1000);
    EXPECT_EQ(view.opacity, 255);
    EXPECT_FALSE(display->Timer4().enabled());

    // While translucency is off, neither time nor pointerEntered starts Timer4.
    display->pointerEntered();
    EXPECT_FALSE(display->Timer4().enabled()) << "no tracking while translucency is off";

    // Turning translucency on applies the given alpha at once; turning it off restores 255 and
    // stops tracking.
    display->transparencyToggled(true, 191);
    EXPECT_EQ(view.opacity, 191);
    view.cursor = {view.window.left + 10, view.window.top + 10};
    scheduler.advance(100);
    EXPECT_EQ(view.opacity, 255);
    display->transparencyToggled(false, 191);
    EXPECT_EQ(view.opacity, 255);
    EXPECT_FALSE(display->Timer4().enabled());
}

TEST_F(DisplayTest, AMountedDriveAddsARowAtTheBottomAndAnUnmountedOneRemovesIt) {
    show(kCpuActivity);
    // E is shown but not mounted, so the window starts with one row, yet it still watches for
    // mount changes.
    shared.choices.setShown(*ItemId::drive('E'), true);
    load();
    ASSERT_EQ(mountChanges.watching, 1);
    const double oneRow = view.window.height;

    addDrive('D', "/media/usb", 64, 16);
    // announce() makes the display read the mount table again. The new D row gets bar top 120 +
    // 270 = 390, and the window grows by one 270-twip row.
    mountChanges.announce();
    ASSERT_EQ(view.rows.size(), 2u);
    EXPECT_EQ(view.rows[1].caption, "D: drive disk usage:");
    EXPECT_EQ(view.rows[1].value, 75);
    EXPECT_EQ(view.rows[1].bar.top, 120 + 270);
    EXPECT_EQ(view.window.height, oneRow + 270);
    EXPECT_EQ(display->rows(),
              (std::vector<ItemId>{ItemId::fixed(kCpuActivity), *ItemId::drive('D')}));

    // Clearing the mount table removes the drive row, and the height goes back to one row.
    mounts.filesystems->clear();
    mountChanges.announce();
    EXPECT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.window.height, oneRow);
    EXPECT_EQ(display->rows(), (std::vector<ItemId>{ItemId::fixed(kCpuActivity)}));
}

TEST_F(DisplayTest, TheLastDriveRowStaysUntilTheWindowUnloads) {
    addDrive('D', "/media/usb", 64, 16);
    addDrive('E', "/media/disk", 10, 5);
    load();
    ASSERT_EQ(view.rows.size(), 2u);
    mounts.filesystems->erase(mounts.filesystems->begin());
    mountChanges.announce();
    EXPECT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0].caption, "E: drive disk usage:");
    EXPECT_FALSE(display->unloaded());

    // Removing the only row left unloads the window and stops the mount watch; the row itself
    // stays recorded in the view.
    mounts.filesystems->clear();
    mountChanges.announce();
    EXPECT_EQ(view.rows.size(), 1u) << "the last row is never removed";
    EXPECT_TRUE(display->unloaded());
    EXPECT_EQ(mountChanges.watching, 0);
}

struct RemapCase {
    const char* name;
    int restRow;
    bool mountD; // else D, the first drive, is unmounted
};

// A drive change forgets the row the pointer rests on and closes its balloon, which
// may now belong to another drive or to no row at all.
TEST_F(DisplayTest, ADriveChangeClosesTheBalloonOfARowThatMoved) {
    // In the first case the rows are CPU, D and E; D is unmounted while the pointer waits on row
    // 2, so row 2 no longer exists. In the second case only E shows at row 1 with its balloon
    // open; D is mounted ahead of it and takes row 1.
    const RemapCase cases[] = {
        {"the last row is gone within the delay", 2, false},
        {"the balloon's row shows another drive", 1, true},
    };
    for (const RemapCase& c : cases) {
        SCOPED_TRACE(c.name);
        mounts.filesystems->clear();
        shared.choices = {};
        show(kCpuActivity);
        if (!c.mountD)
            addDrive('D', "/media/usb", 64, 16);
        addDrive('E', "/media/disk", 10, 5);
        load();
        view.pointAtBar(c.restRow);
        display->barMouseMove(c.restRow);
        if (c.mountD) {
            scheduler.advance(1000);
            ASSERT_NE(openBalloon(), nullptr);
            mounts.filesystems->insert(mounts.filesystems->begin(),
                                       {"/media/usb-id", "/media/usb"});
            disks.drives["/media/usb"] = {64 * kGiB, 16 * kGiB};
            shared.choices.setShown(*ItemId::drive('D'), true);
        } else {
            mounts.filesystems->erase(mounts.filesystems->begin());
        }
        mountChanges.announce();
        EXPECT_TRUE(balloons.shown.empty());
        scheduler.advance(1000);
        // The rest row is forgotten, so the delay passing opens nothing.
        EXPECT_TRUE(balloons.shown.empty()) << "no balloon for the remembered row";
        // A new rest on row 1 opens the balloon of whichever drive the row now shows.
        restOnBar(1);
        ASSERT_NE(openBalloon(), nullptr);
        EXPECT_EQ(openBalloon()->title, c.mountD ? "D:  Drive" : "E:  Drive");
        // Reset between cases so that each one loads afresh with no balloon recorded.
        display.reset();
        view.rows.clear();
        balloons.shown.clear();
    }
}

TEST_F(DisplayTest, ARowWithoutAnItemGivesNoBalloon) {
    show(kCDrive);
    load();
    // Row 3 does not exist with a single row shown, so no item answers for it.
    display->barMouseMove(3);
    scheduler.advance(1000);
    EXPECT_TRUE(balloons.shown.empty());
}

TEST_F(DisplayTest, AnUnreadableMountTableKeepsTheDriveRows) {
    addDrive('D', "/media/usb", 64, 16);
    load();
    // An unreadable mount table leaves the drive rows as they are.
    mounts.filesystems.reset();
    mountChanges.announce();
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0].caption, "D: drive disk usage:");
    EXPECT_FALSE(display->unloaded());
    // The refresh still reads the drive: 32 of 64 GiB free gives 50.
    disks.drives["/media/usb"].freeToCaller = 32 * kGiB;
    scheduler.advance(900);
    EXPECT_EQ(view.rows[0].value, 50) << "the row still shows its drive";
}

TEST_F(DisplayTest, HomeMovesToTheBottomLeftAndEscapeUnloadsStoringThePlace) {
    show(kCDrive);
    settings.writeText(keys::MainLeft, "6000");
    settings.writeText(keys::MainTop, "3000");
    load();
    // Home moves the window from the stored place to the default bottom-left.
    display->KeyUp(KeyCode::Home);
    EXPECT_EQ(view.window.left, 0);
    EXPECT_EQ(view.window.top, 11040 - 855);

    view.moveTo(4515, 2250);
    restOnBar(0);
    // Escape stores the current place, hides the balloon, closes and unloads the window, enables
    // mnuDisplay again, stops Timer1 and stops the mount watch.
    display->KeyUp(KeyCode::Escape);
    EXPECT_TRUE(display->unloaded());
    EXPECT_TRUE(view.closed);
    EXPECT_TRUE(balloons.shown.empty());
    EXPECT_EQ(settings.text(keys::MainLeft), "4515");
    EXPECT_EQ(settings.text(keys::MainTop), "2250");
    EXPECT_TRUE(entries.enabled(MenuEntry::mnuDisplay));
    EXPECT_FALSE(display->Timer1().enabled());
    EXPECT_EQ(mountChanges.watching, 0);
}

TEST_F(DisplayTest, ActivationReappliesOnTopAndClosesTheBalloon) {
    show(kCDrive);
    entries.setChecked(MenuEntry::mnuOnTop, true);
    load();
    EXPECT_TRUE(view.onTop);
    restOnBar(0);
    entries.setChecked(MenuEntry::mnuOnTop, false);
    // Activation applies the menu's on-top state again, now off, and hides the balloon.
    display->activate();
    EXPECT_FALSE(view.onTop);
    EXPECT_TRUE(balloons.shown.empty());
}

// The network's counters and the CPU's sensor: 840 KiB received on a 1 Gb/s link in
// each 900 ms refresh, 54.4 °C against a critical mark of 100.
class DisplayExtraItemsTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // One interface, eth0, whose link speed of 1,000,000,000 bit/s is 125,000,000 bytes a
        // second.
        network.sample = NetworkSample{0, {{"eth0", 0, 0, 1'000'000'000}}};
        temperature.installed = true;
        // Sensor name, then 54.4 °C now, a high mark of 80 and a critical mark of 100, as the
        // balloon test shows.
        temperature.reading = TemperatureReading{"coretemp Package id 0", 54.4, 80, 100};
    }
    // What the next refresh's reading of the counters finds received on top.
    void receive(std::uint64_t bytes) { network.sample->interfaces[0].receivedBytes += bytes; }
    void showExtra(int extra) { shared.choices.setShown(ItemId::further(extra), true); }
};

TEST_F(DisplayExtraItemsTest, RowsAfterTheDrivesWithTheirFigureAndUnitOnTheBar) {
    show(kCpuActivity);
    addDrive('D', "/home", 64, 16);
    showExtra(kNetworkReceived);
    showExtra(kCpuTemperature);
    load();
    ASSERT_EQ(view.rows.size(), 4u);
    EXPECT_EQ(view.rows[2].caption, "Network received:");
    EXPECT_EQ(view.rows[3].caption, "CPU temperature:");
    EXPECT_EQ(
        display->rows(),
        (std::vector<ItemId>{ItemId::fixed(kCpuActivity), *ItemId::drive('D'),
                             ItemId::further(kNetworkReceived), ItemId::further(kCpuTemperature)}));
    // Network rows after the drive row show -1 until a rate exists. The temperature row shows 54,
    // from 54.4, with its unit on the bar.
    EXPECT_EQ(view.rows[2].value, -1) << "no rate before a second reading";
    EXPECT_EQ(view.rows[3].value, 54);
    EXPECT_EQ(view.rows[3].text, "54 °C");
    EXPECT_EQ(view.rows[1].text, "") << "a drive's bar shows its per cent";

    // 774144 bytes in 900 ms is 860160 B/s, or 840 KiB/s. Against 125,000,000 B/s that is 0.69 %,
    // rounded to 1.
    receive(774144);
    scheduler.advance(900);
    EXPECT_EQ(view.rows[2].value, 1) << "0.7 % of the link";
    EXPECT_EQ(view.rows[2].text, "840 KB/s");
}

TEST_F(DisplayExtraItemsTest, WithoutASensorTheTemperatureHasNoRow) {
    showExtra(kCpuTemperature);
    showExtra(kNetworkSent);
    // Without a sensor the temperature gets no row and is never read, while Network sent still
    // gets its row.
    temperature.installed = false;
    load();
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0].caption, "Network sent:");
    EXPECT_EQ(temperature.reads, 0);
}

TEST_F(DisplayExtraItemsTest, ADriveChangeMovesTheRowsAfterTheDrives) {
    show(kCpuActivity);
    showExtra(kNetworkSent);
    showExtra(kCpuTemperature);
    load();
    addDrive('D', "/media/usb", 64, 16);
    // The new drive row goes in after the fixed rows and ahead of the further items, which move
    // down one row each.
    mountChanges.announce();
    ASSERT_EQ(view.rows.size(), 4u);
    EXPECT_EQ(view.rows[1].caption, "D: drive disk usage:");
    EXPECT_EQ(view.rows[1].value, 75);
    EXPECT_EQ(view.rows[1].text, "");
    EXPECT_EQ(view.rows[2].caption, "Network sent:");
    EXPECT_EQ(view.rows[3].caption, "CPU temperature:");
    EXPECT_EQ(view.rows[3].text, "54 °C");
    EXPECT_EQ(
        display->rows(),
        (std::vector<ItemId>{ItemId::fixed(kCpuActivity), *ItemId::drive('D'),
                             ItemId::further(kNetworkSent), ItemId::further(kCpuTemperature)}));

    // With the drive gone, the further rows move back up under the CPU row.
    mounts.filesystems->clear();
    mountChanges.announce();
    ASSERT_EQ(view.rows.size(), 3u);
    EXPECT_EQ(view.rows[1].caption, "Network sent:");
    EXPECT_EQ(view.rows[2].caption, "CPU temperature:");
    EXPECT_EQ(display->rows(),
              (std::vector<ItemId>{ItemId::fixed(kCpuActivity), ItemId::further(kNetworkSent),
                                   ItemId::further(kCpuTemperature)}));
}

// A disk's share is of the highest rate seen so far: a disk tells no speed.
TEST_F(DisplayExtraItemsTest, DiskRowsShowTheirRatesAsSharesOfTheHighestSeen) {
    showExtra(kDiskRead);
    showExtra(kDiskWritten);
    diskCounters.sample = DiskSample{0, {{"sda", 0, 0}}};
    diskCounters.step = 900'000'000;
    load();
    ASSERT_EQ(view.rows.size(), 2u);
    EXPECT_EQ(view.rows[0].caption, "Disk read:");
    EXPECT_EQ(view.rows[1].caption, "Disk written:");
    EXPECT_EQ(view.rows[0].value, -1) << "no rate before a second reading";

    // 1548288 bytes read in 900 ms is 1.6 MB/s; it is the highest read rate so far, so the row
    // shows 100.
    diskCounters.sample->disks[0] = {"sda", 2 * 774144, 774144};
    scheduler.advance(900);
    EXPECT_EQ(view.rows[0].text, "1.6 MB/s");
    EXPECT_EQ(view.rows[0].value, 100);
    EXPECT_EQ(view.rows[1].text, "840 KB/s");

    // The next read rate is 840 KB/s, half the highest, so 50; nothing new was written, so 0.
    diskCounters.sample->disks[0].readBytes += 774144;
    scheduler.advance(900);
    EXPECT_EQ(view.rows[0].value, 50);
    EXPECT_EQ(view.rows[1].value, 0);
}

TEST_F(DisplayExtraItemsTest, BalloonsNameTheInterfacesTheDisksAndTheSensor) {
    showExtra(kNetworkReceived);
    showExtra(kDiskWritten);
    showExtra(kCpuTemperature);
    // wlan0 has no link speed, and its balloon line still appears, with 0 B.
    network.sample->interfaces.push_back({"wlan0", 0, 0, std::nullopt});
    diskCounters.sample = DiskSample{0, {{"nvme0n1", 0, 5 * 1048576}, {"sda", 0, 0}}};
    load();
    receive(3 * 1048576);
    restOnBar(0);
    ASSERT_NE(openBalloon(), nullptr);
    EXPECT_EQ(openBalloon()->title, "Network received");
    // The network balloon gives each interface's total received bytes: 3 MiB shows as 3.0 MB. The
    // disk balloon's 5.0 MB was already in the first sample.
    EXPECT_EQ(openBalloon()->message, "eth0: 3.0 MB received\r\nwlan0: 0 B received");
    restOnBar(1);
    ASSERT_NE(openBalloon(), nullptr);
    EXPECT_EQ(openBalloon()->title, "Disk written");
    EXPECT_EQ(openBalloon()->message, "nvme0n1: 5.0 MB written\r\nsda: 0 B written");
    restOnBar(2);
    ASSERT_NE(openBalloon(), nullptr);
    EXPECT_EQ(openBalloon()->title, "CPU Temperature");
    EXPECT_EQ(openBalloon()->message,
              "Sensor: coretemp Package id 0\r\nHigh: 80 °C\r\nCritical: 100 °C");
}

// One figure a refresh, each with its time: ten minutes kept, whatever the run's length;
// the balloon charts the last two minutes in the bar's colours with their lowest and
// highest.
TEST_F(DisplayExtraItemsTest, HistoryKeepsTenMinutesAndTheBalloonChartsTwo) {
    show(kPhysicalMemory);
    show(kBatteryStatus);
    power.status = {1, battery_flag::kHigh, 90, -1, -1};
    showExtra(kCpuTemperature);
    load();
    // A thousand refreshes at 900 ms far exceed ten minutes, yet only kPoints figures are kept.
    scheduler.advance(900 * 1000);
    EXPECT_EQ(display->history(ItemId::fixed(kPhysicalMemory), 100000).size(),
              ItemHistories::kPoints);
    // 600000 ms over 900 ms is 666.7, so 667 points cover ten minutes.
    EXPECT_EQ(ItemHistories::kPoints, 667u);

    memory.wide->memoryLoad = 55;
    temperature.reading->celsius = 71.6;
    scheduler.advance(900);
    memory.wide->memoryLoad = 40;
    scheduler.advance(900);
    const std::int64_t now = scheduler.now();
    const std::vector<HistoryPoint> last = display->history(ItemId::fixed(kPhysicalMemory), 3);
    EXPECT_EQ(last, (std::vector<HistoryPoint>{
                        {40, 40, now - 1800}, {55, 55, now - 900}, {40, 40, now}}));

    restOnBar(0);
    ASSERT_NE(openBalloon(), nullptr);
    ASSERT_TRUE(openBalloon()->chart);
    const BalloonChart& chart = *openBalloon()->chart;
    // 120000 ms over 900 ms is 133.3, so 134 points fall within two minutes.
    EXPECT_EQ(chart.percents.size(), 134u) << "two minutes at 900 ms";
    EXPECT_EQ(chart.spanMs, Display::kChartSpanMs);
    // restOnBar waits 1000 ms and the refresh comes at 900 ms, so the newest point is 100 ms old.
    EXPECT_EQ(chart.agesMs.back(), 100) << "the balloon opens 100 ms after the last refresh";
    EXPECT_EQ(chart.agesMs.front(), 100 + 900 * 133);
    EXPECT_EQ(chart.percents.back(), 40);
    EXPECT_EQ(chart.colours.start, Display::kGreen);
    // Over the chart the load was 40 except for one refresh at 55.
    EXPECT_EQ(chart.caption, "Last 2 minutes: min 40%, max 55%");

    // The battery's chart runs the other way, as its bar does.
    restOnBar(1);
    // Its balloon needs time left; without, the chart is not shown either.
    EXPECT_EQ(openBalloon(), nullptr);
    // With time left, the battery balloon opens, and its chart starts in red.
    power.status.batteryLifeTime = 3600;
    restOnBar(1);
    ASSERT_NE(openBalloon(), nullptr);
    EXPECT_EQ(openBalloon()->chart->colours.start, Display::kRed);

    restOnBar(2);
    ASSERT_NE(openBalloon(), nullptr);
    // The temperature chart gives its figures rounded: 54.4 becomes 54 and 71.6 becomes 72.
    EXPECT_EQ(openBalloon()->chart->caption, "Last 2 minutes: min 54 °C, max 72 °C");
    EXPECT_EQ(openBalloon()->chart->percents.back(), 72);
}

// A rate's chart is scaled to its peak and coloured by its share of the link: a small
// burst on a 1 Gb/s link stands full height, in the bar's low colour. The open balloon's
// text and caption follow each refresh, as its chart does.
TEST_F(DisplayExtraItemsTest, ARateChartsToItsPeakAndTheOpenBalloonFollowsTheFigures) {
    showExtra(kNetworkReceived);
    load();
    // 47 bytes in 900 ms is 52 B/s, and 9400 bytes in the next 900 ms is 10444 B/s, the 10.2 KB/s
    // peak. Scaled to that peak the chart reads 0 and 100. As shares of 125,000,000 B/s both round
    // to 0. The 9447 bytes received in all show as 9.2 KB.
    receive(47);
    scheduler.advance(900);
    receive(9400);
    restOnBar(0);
    ASSERT_NE(openBalloon(), nullptr);
    const BalloonChart* chart = &*openBalloon()->chart;
    EXPECT_EQ(chart->caption, "Last 2 minutes: min 52 B/s, peak 10.2 KB/s");
    EXPECT_EQ(chart->percents, (std::vector<std::int16_t>{0, 100}));
    EXPECT_EQ(chart->shares, (std::vector<std::int16_t>{0, 0}));
    EXPECT_EQ(openBalloon()->message, "eth0: 9.2 KB received");

    // 2 MiB in 900 ms is about 2.2 MB/s, the new peak at 100. Its share of the link is 1.86 %,
    // rounded to 2, and the total is 2.0 MB.
    receive(2 * 1048576);
    scheduler.advance(900);
    ASSERT_NE(openBalloon(), nullptr) << "the pointer still rests on the bar";
    chart = &*openBalloon()->chart;
    EXPECT_EQ(chart->caption, "Last 2 minutes: min 52 B/s, peak 2.2 MB/s");
    EXPECT_EQ(chart->percents.back(), 100);
    EXPECT_EQ(chart->shares.back(), 2);
    EXPECT_EQ(openBalloon()->message, "eth0: 2.0 MB received");
}

TEST_F(DisplayExtraItemsTest, TheOpenBalloonsChartGrowsInPlace) {
    show(kPhysicalMemory);
    load();
    restOnBar(0);
    const std::int16_t id = display->balloonId();
    const std::size_t before = balloons.shown.at(id).chart->percents.size();
    scheduler.advance(900);
    restOnBar(0);
    EXPECT_EQ(display->balloonId(), id);
    const std::size_t after = balloons.shown.at(id).chart->percents.size();
    EXPECT_GT(after, before);
    // After the refresh the same balloon holds every point within the chart span.
    EXPECT_EQ(after,
              histories.within(ItemId::fixed(kPhysicalMemory), Display::kChartSpanMs).size());
}

// The history outlives the window: opened again, its chart goes on where it stopped,
// with the figures read every 10 s while it was closed and none made up between.
TEST_F(DisplayExtraItemsTest, TheHistoryLastsWhileTheWindowIsClosed) {
    show(kPhysicalMemory);
    load();
    // 9000 ms gives the reading at load plus ten refreshes: 11 figures at load 40.
    scheduler.advance(9000);
    display->unload();
    display.reset();
    FakeMonitorWindow monitor;
    // While the monitor reports itself closed, the sampler adds a figure every 10 s: three at load
    // 70 in 30 s. Once it reports open, it adds none.
    ClosedWindowHistory closed({scheduler, settings, shared, system, monitor, histories});
    closed.start();
    memory.wide->memoryLoad = 70;
    scheduler.advance(30000);
    monitor.open = true;
    scheduler.advance(30000);
    EXPECT_EQ(histories.newest(ItemId::fixed(kPhysicalMemory), 1000).size(), 11u + 3u)
        << "ten at the window's pace, three while it was closed, none while it was open";

    load();
    restOnBar(0);
    ASSERT_NE(openBalloon(), nullptr);
    const BalloonChart& chart = *openBalloon()->chart;
    EXPECT_EQ(chart.caption, "Last 2 minutes: min 40%, max 70%");
    ASSERT_GE(chart.agesMs.size(), 3u);
    // After the reload, the two newest points are the reading at load and the refresh inside
    // restOnBar; the three before them are the closed-window figures, 10 s apart.
    const std::size_t closedFirst = chart.agesMs.size() - 3 - 2; // before the reopened refreshes
    EXPECT_EQ(chart.agesMs[closedFirst] - chart.agesMs[closedFirst + 1], 10000);
}

} // namespace
} // namespace korvane
