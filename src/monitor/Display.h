#pragma once
// The monitor window: one row per shown monitored item, each a caption and a bar with
// the item's figure, refreshed every 900 ms. Resting the pointer on a bar opens a
// balloon about the item; the window remembers its place, turns translucent while the
// pointer is away, stays on top when the tray option says so, and follows filesystems
// being mounted and unmounted with its drive rows.

#include "core/KeyCode.h"
#include "items/ItemCatalogue.h"
#include "items/ItemSampler.h"
#include "metrics/BatteryReading.h"
#include "metrics/CpuSampler.h"
#include "metrics/CpuSamplerFactory.h"
#include "metrics/ExtraReadings.h"
#include "metrics/ItemHistory.h"
#include "metrics/MetricFigures.h"
#include "metrics/SystemReadings.h"
#include "metrics/TopProcesses.h"
#include "monitor/Balloon.h"
#include "monitor/DisplayView.h"
#include "monitor/ItemBalloons.h"
#include "platform/DiskSpace.h"
#include "platform/MountChanges.h"
#include "platform/PlatformValues.h"
#include "platform/ProcessTable.h"
#include "platform/ResourceMeter.h"
#include "platform/Scheduler.h"
#include "settings/Settings.h"
#include "state/ItemHistories.h"
#include "state/SharedValues.h"
#include "state/TrayMenu.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

// The readings the window shows.
// What the window shares with the rest of the program; the start-up has created the
// memory state.
struct DisplayContext {
    Settings& settings;
    Scheduler& scheduler;
    MenuEntries& entries;
    SharedValues& shared;
    SystemReadings& system;
    ItemHistories& histories; // kept while the window is closed
    // Who uses the computer, for the CPU and memory balloons; none without it.
    TopProcesses* top = nullptr;
};

class Display {
public:
    static constexpr std::int16_t kNoRow = 99;
    static constexpr double kWidth = 4020; // outer, twips
    static constexpr std::uint32_t kGreen = kBarGreen;
    static constexpr std::uint32_t kRed = kBarRed;
    static constexpr int kRefreshInterval = 900; // ms
    // Each item's figures of the last ten minutes; its balloon charts the last two.
    static constexpr std::int32_t kChartSpanMs = 120000;

    static TwipsRect labelRect(int row) { return {120, 135 + 270.0 * row, 1935, 240}; }
    static TwipsRect barRect(int row) { return {2070, 120 + 270.0 * row, 1815, 255}; }
    static const BalloonLook& balloonLook();

    Display(DisplayView& view, BalloonView& balloonView, DisplayContext context);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Builds the rows and places the window; unloads at once when no row is shown.
    void load();
    void unload();
    bool unloaded() const { return unloaded_; }
    void Refresh();
    void driveChange();
    void KeyUp(KeyCode key);
    void activate();
    void deactivate();
    void barMouseMove(int row);
    // Over a caption or the background.
    void otherMouseMove();
    // The pointer came into the client area.
    void pointerEntered();
    // The tray toggle of translucency; `alpha` is the translucent window's.
    void transparencyToggled(bool on, int alpha);
    // The window manager's frame became known or changed.
    void frameChanged();

    // The item each row shows, by row.
    std::vector<ItemId> rows() const;
    // The figures an item has kept, the oldest first.
    std::vector<HistoryPoint> history(ItemId id, std::size_t count) const;
    int lastRow() const { return lastRow_; }
    std::int16_t balloonId() const { return balloonId_; }
    int balloonRow() const { return balloonRow_; }
    Timer& Timer1() { return *timer1_; }
    Timer& Timer3() { return *timer3_; }
    Timer& Timer4() { return *timer4_; }

private:
    void addRow(const std::string& caption, BarColours colours);
    void removeLastRow();
    void resize();
    void place();
    void setFigure(int row, const CatalogueItem& item, const ItemReading& reading);
    std::optional<BalloonChart> chartFor(const CatalogueItem& item) const;
    void refreshOpenBalloon();
    void balloonDelayElapsed();
    std::optional<BalloonText> balloonFor(const CatalogueItem& item, int row);
    BalloonText withTopLine(BalloonText text, TopList list);
    void closeBalloon();
    void forgetBalloon(std::int16_t id);
    bool pointerInClient() const;
    void applyOnTop();
    void trackTranslucency();
    void applyTranslucency();

    DisplayView& view_;
    Balloon balloon_;
    DisplayContext context_;
    std::unique_ptr<CpuSampler> cpu_;
    ItemCatalogue catalogue_;
    ExtraReadings extras_;
    ItemSampler sampler_;
    std::unique_ptr<Timer> timer1_;
    std::unique_ptr<Timer> timer2_;
    std::unique_ptr<Timer> timer3_;
    std::unique_ptr<Timer> timer4_;
    std::unique_ptr<Watch> mountWatch_;
    std::vector<CatalogueItem> rows_; // by row
    std::vector<int> barValues_;      // by row
    int lastRow_ = -1;
    int tailRows_ = 0; // the rows of the drives and of the items after them
    double height_ = 0;
    std::int16_t balloonId_ = -1;
    int balloonRow_ = kNoRow;
    int pointerRow_ = kNoRow;
    bool insideBorder_ = false;
    bool translucencyTracked_ = false;
    bool placed_ = false;
    TwipsPoint placedAt_{}; // the outer top left given at the load
    bool frameLearnt_ = false;
    bool unloaded_ = false;
};

} // namespace korvane
