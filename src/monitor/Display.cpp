/*
 * Runs the monitor window, one row of caption and bar per shown item. load builds the rows, places
 * the window and starts timer1, whose Refresh reads every row, sets the bars, feeds the item
 * histories and updates an open balloon. A bar hovered until timer2 ticks opens that row's
 * balloon, timer3 closes it once the pointer leaves the client area, and timer4 switches the
 * opacity as the pointer crosses the window's edge. Mount changes rebuild the drive rows through
 * driveChange, and unload, which acts only once, saves the place and stops everything.
 */
#include "monitor/Display.h"

#include "core/Conversions.h"
#include "core/NumberFormat.h"
#include "items/MonitoredItems.h"
#include "metrics/BatteryReading.h"
#include "metrics/ItemUnits.h"
#include "metrics/ProcessorDescription.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {
constexpr double kBelowLastLabel = 420;

int translucentAlpha(int level) {
    // The level is a per cent turned into an alpha from 0 to 255: 40 gives 102, 100 gives 255.
    return static_cast<int>(roundHalfEven(level / 100.0 * 255));
}
} // namespace

const BalloonLook& Display::balloonLook() {
    // Built on the first call and shared by every caller: bold titles, plain messages, in the same
    // face and size.
    static const BalloonLook look{{"Tahoma", 8.25, true}, {"Tahoma", 8.25, false}};
    return look;
}

Display::Display(DisplayView& view, BalloonView& balloonView, DisplayContext context)
    : view_(view), balloon_(balloonView), context_(context),
      catalogue_(context.system.mounts, context.settings.store()), extras_(context.system),
      sampler_({nullptr, context.system.memory, context.system.power, context.system.disks,
                context.system.resources, extras_}),
      timer1_(context.scheduler.createTimer()), timer2_(context.scheduler.createTimer()),
      timer3_(context.scheduler.createTimer()), timer4_(context.scheduler.createTimer()) {
    // timer1 refreshes, timer2 delays a balloon by a second, timer3 checks every 500 ms that the
    // pointer is still in, and timer4 follows the pointer every 100 ms for translucency.
    timer1_->setInterval(kRefreshInterval);
    timer2_->setInterval(1000);
    timer3_->setInterval(500);
    timer4_->setInterval(100);
    timer1_->onTick([this] { Refresh(); });
    timer2_->onTick([this] { balloonDelayElapsed(); });
    timer3_->onTick([this] {
        if (!pointerInClient())
            closeBalloon();
    });
    timer4_->onTick([this] { trackTranslucency(); });
    // A balloon closed by the user clears this window's record of it through forgetBalloon.
    balloon_.AfterHide = [this](std::int16_t id) { forgetBalloon(id); };
}

Display::~Display() = default;

void Display::load() {
    // The menu entry that opens this window stays off until unload turns it on again.
    context_.entries.setEnabled(MenuEntry::mnuDisplay, false);
    // The item sampler gets the CPU sampler as a raw pointer, so cpu_ has to stay alive while the
    // sampler reads.
    cpu_ = createCpuSampler(context_.system.counters);
    sampler_.setCpu(cpu_.get());
    catalogue_.readDrives();
    const bool batteryNow = readBattery(context_.system.power.read()).present;
    for (CatalogueItem& item : catalogue_.items(
             {context_.shared.windowsVersionIndex, true, context_.system.temperature.present()})) {
        // itemShown decides from the user's choice and whether a battery is present now.
        if (!itemShown(item.id, context_.shared.choices.shown(item.id), batteryNow))
            continue;
        addRow(item.captions.monitor, item.colours);
        // tailRows_ counts the rows that are not fixed items, the ones driveChange may add or
        // remove at the end.
        if (item.id.kind != ItemKind::Fixed)
            ++tailRows_;
        rows_.push_back(std::move(item));
    }
    // No row was added, so the window has nothing to show and closes at once.
    if (lastRow_ < 0) {
        unload();
        return;
    }
    resize();
    place();

    Refresh();
    timer1_->setEnabled(true);
    if (context_.shared.transparent && context_.shared.ntFamily) {
        // Starts opposite to where the pointer is, so for a pointer in the client area or outside
        // the window the first tick sees a change and sets the opacity.
        insideBorder_ = !pointerInClient();
        translucencyTracked_ = true;
        timer4_->setEnabled(true);
    }
    applyOnTop();
    mountWatch_ = context_.system.mountChanges.watch([this] { driveChange(); });
}

void Display::addRow(const std::string& caption, BarColours colours) {
    ++lastRow_;
    // Rows are numbered from 0 in creation order; the label and bar rectangles follow from the row
    // number.
    view_.createRow(lastRow_, labelRect(lastRow_), barRect(lastRow_));
    view_.setRowCaption(lastRow_, caption);
    view_.setBarColours(lastRow_, colours);
    // barValues_ keeps one slot per row, indexed like the rows.
    barValues_.resize(static_cast<std::size_t>(lastRow_) + 1);
}

void Display::removeLastRow() {
    view_.removeRow(lastRow_);
    --lastRow_;
    barValues_.resize(static_cast<std::size_t>(lastRow_) + 1);
}

// Down to 420 twips below the last caption's top, with the title bar on top.
void Display::resize() {
    // Example: with the last caption at 3000 twips and a frame of 300, the height is 3000 + 300 +
    // 420 = 3720.
    height_ = labelRect(lastRow_).top + view_.frame().captionAndTop + kBelowLastLabel;
    view_.setOuterSize(kWidth, height_);
}

void Display::place() {
    const TwipsRect work = view_.workArea();
    // The top that puts the window's bottom on the bottom edge of the work area.
    const double bottomTop = work.bottom() - height_;
    float left = static_cast<float>(work.left);
    float top = static_cast<float>(bottomTop);
    Settings& settings = context_.settings;
    settings.assignSingle(keys::MainLeft, left, singleText(left));
    settings.assignSingle(keys::MainTop, top, singleText(top));
    // A place remembered on a screen that is gone now would hide the window.
    if (!view_.onConnectedScreen({left, top, kWidth, height_})) {
        left = static_cast<float>(work.left);
        top = static_cast<float>(bottomTop);
    }
    const int rows = lastRow_ + 1;
    // Example: with a work area from 0 to 9000 and a height of 3000, a window that grew since the
    // last layout with its top at 7000 would end at 10000, so its top becomes 6000; a window
    // taller than the work area stops at its top.
    if (rows > context_.shared.previousLayoutRows && top + height_ > work.bottom())
        top = static_cast<float>(std::max(work.top, bottomTop));
    // Kept across loads, so the next layout can tell whether the window grew.
    context_.shared.previousLayoutRows = rows;
    view_.moveTo(left, top);
    placed_ = true;
    placedAt_ = {left, top};
    // The place is written on every load unless the stored flag reads as false; a missing or
    // unreadable flag counts as not false.
    if (toBool(settings.text(keys::FirstTimePosition)) != std::optional<bool>(false)) {
        settings.writeSingle(keys::MainLeft, left);
        settings.writeSingle(keys::MainTop, top);
        settings.writeText(keys::FirstTimePosition, kStoredYes);
    }
}

void Display::unload() {
    // A second call, from Escape, driveChange or load itself, does nothing.
    if (unloaded_)
        return;
    unloaded_ = true;
    // The place is saved only once place has run, taken from where the window stands now.
    if (placed_) {
        const TwipsRect window = view_.windowRect();
        context_.settings.writeSingle(keys::MainLeft, static_cast<float>(window.left));
        context_.settings.writeSingle(keys::MainTop, static_cast<float>(window.top));
    }
    if (balloonId_ != -1)
        balloon_.HideBalloon(balloonId_);
    balloonId_ = -1;
    for (Timer* timer : {timer1_.get(), timer2_.get(), timer3_.get(), timer4_.get()})
        timer->setEnabled(false);
    mountWatch_.reset();
    // cpu_ is empty when load has not run.
    if (cpu_)
        cpu_->Terminate();
    context_.entries.setEnabled(MenuEntry::mnuDisplay, true);
    view_.closeWindow();
}

void Display::Refresh() {
    const auto readings = sampler_.read(rows_);
    const BatteryReading& battery = sampler_.battery();
    // readings[row] relies on one reading per row, in the order of rows_.
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const CatalogueItem& item = rows_[row];
        if (item.id == ItemId::fixed(kBatteryStatus)) {
            if (!battery.present)
                continue;
            // The caption is chosen by the battery's current state.
            view_.setRowCaption(static_cast<int>(row), captionsOf(item, battery.state).monitor);
        }
        setFigure(static_cast<int>(row), item, readings[row]);
    }
    // Runs after the bars, so a memory balloon's text uses the new barValues_.
    refreshOpenBalloon();
}

// An open item balloon follows the new figures, its text as its chart.
void Display::refreshOpenBalloon() {
    OpenBalloon* open = balloonId_ == -1 ? nullptr : balloon_.OpenBalloons(balloonId_);
    // A row that driveChange removed may still be remembered; such a balloon is left as it is.
    if (!open || balloonRow_ < 0 || balloonRow_ >= static_cast<int>(rows_.size()))
        return;
    const CatalogueItem& item = rows_[static_cast<std::size_t>(balloonRow_)];
    if (const std::optional<BalloonText> text = balloonFor(item, balloonRow_))
        open->setBalloonMessage(text->message);
    open->setBalloonChart(chartFor(item));
}

// A figure that cannot be read leaves the bar as it was and is not kept. An item
// measured in a unit shows it on the bar, the others their per cent.
void Display::setFigure(int row, const CatalogueItem& item, const ItemReading& reading) {
    if (!reading.current)
        return;
    const std::int16_t figure = *reading.percent;
    // The per cent goes to barValues_ even when the bar shows a unit, since the memory balloons
    // read it from there.
    barValues_[row] = figure;
    view_.setBarValue(row, figure);
    view_.setBarText(row, item.unit == ItemUnit::Percent ? "" : reading.text);
    // Drives keep their figures by letter, so a drive that moves to another row keeps its
    // own.
    context_.histories.add(item.id, figure, static_cast<float>(reading.amount.value_or(figure)));
}

std::vector<ItemId> Display::rows() const {
    std::vector<ItemId> ids;
    for (const CatalogueItem& item : rows_)
        ids.push_back(item.id);
    return ids;
}

std::vector<HistoryPoint> Display::history(ItemId id, std::size_t count) const {
    return context_.histories.newest(id, count);
}

std::optional<BalloonChart> Display::chartFor(const CatalogueItem& item) const {
    const ItemUnit unit = item.unit;
    const auto text = [unit](double value) -> std::string {
        if (unit == ItemUnit::Celsius)
            return celsiusText(value);
        if (unit == ItemUnit::BytesPerSecond)
            return rateText(value);
        return valueText(static_cast<std::int16_t>(value));
    };
    const ItemHistories& histories = context_.histories;
    // Rates are scaled to their peak, everything else to 0 to 100 per cent.
    return historyChart(histories.within(item.id, kChartSpanMs), histories.nowMs(), kChartSpanMs,
                        item.colours, text,
                        unit == ItemUnit::BytesPerSecond ? ChartScale::Peak : ChartScale::Percent);
}

// The drive rows follow the drive list; the rows after them move with it.
void Display::driveChange() {
    const std::vector<FixedDrive> before = catalogue_.drives();
    if (!catalogue_.readDrives())
        return; // an unreadable mount table keeps the rows there are
    // The remembered row may be gone or show another drive now.
    if (catalogue_.drives() != before)
        closeBalloon();
    // Rows that are neither fixed nor further items are dropped here; the drives come back from
    // the new drive list.
    std::vector<CatalogueItem> fixed, tail;
    for (CatalogueItem& item : rows_)
        if (item.id.kind == ItemKind::Fixed)
            fixed.push_back(std::move(item));
        else if (item.id.kind == ItemKind::Further)
            tail.push_back(std::move(item));
    std::vector<CatalogueItem> drives;
    // Only drives chosen in the shared choices get a row.
    for (CatalogueItem& item : catalogue_.items({}))
        if (item.id.kind == ItemKind::Drive && context_.shared.choices.shown(item.id))
            drives.push_back(std::move(item));
    // The drives go before the further items, so the rows run fixed items, drives, further items.
    tail.insert(tail.begin(), drives.begin(), drives.end());

    const int rowsWanted = static_cast<int>(tail.size());
    // Example: two drive rows and one further row before and three drives now make four tail rows,
    // so one row is added at the end; row 0 is never removed below.
    for (; tailRows_ < rowsWanted; ++tailRows_)
        addRow("", kRisingBar);
    for (; tailRows_ > rowsWanted && lastRow_ > 0; --tailRows_)
        removeLastRow();
    // Captions are rewritten from the first row after the fixed items, since each tail row may now
    // hold another item.
    int next = static_cast<int>(fixed.size());
    for (const CatalogueItem& item : tail) {
        view_.setRowCaption(next, item.captions.monitor);
        // A drive's bar text may belong to the drive that held the row before; the Refresh below
        // sets it again.
        if (item.id.kind == ItemKind::Drive)
            view_.setBarText(next, "");
        ++next;
    }
    rows_ = std::move(fixed);
    rows_.insert(rows_.end(), tail.begin(), tail.end());
    if (next == 0) {
        unload();
        return;
    }
    resize();
    Refresh();
}

// The frame learnt right after showing keeps the place given at the load, where the
// window is still going; a later change (the user may have moved the window since)
// keeps where it stands now, which comes back in whole pixels.
void Display::frameChanged() {
    if (!placed_ || unloaded_)
        return;
    // 1440 twips to the inch over 72 pixels gives 20 twips, the largest pixel the check allows
    // for.
    constexpr double kLargestPixel = 20; // twips at 72 DPI
    const double bottom = view_.workArea().bottom();
    const TwipsRect now = view_.windowRect();
    const TwipsPoint at = frameLearnt_ ? TwipsPoint{now.left, now.top} : placedAt_;
    frameLearnt_ = true;
    // Example: a work area bottom of 9000, a height of 3000 and a top of 5990 leave 10 twips,
    // under one pixel, so the window counts as on the bottom and stays there after the resize.
    const bool onBottom = std::abs(at.y + height_ - bottom) < kLargestPixel;
    resize();
    if (onBottom)
        view_.moveTo(at.x, bottom - height_);
}

void Display::KeyUp(KeyCode key) {
    if (key == KeyCode::Escape) {
        unload();
    } else if (key == KeyCode::Home) {
        const TwipsRect work = view_.workArea();
        // Home puts the window back in the lower left corner of the work area.
        view_.moveTo(work.left, work.bottom() - height_);
    }
}

void Display::activate() {
    applyOnTop();
    closeBalloon();
}

void Display::deactivate() {
    closeBalloon();
}

void Display::barMouseMove(int row) {
    if (!pointerInClient()) {
        closeBalloon();
        return;
    }
    pointerRow_ = row;
    // The balloon comes when timer2 ticks, a second later, for the row last moved over.
    timer2_->setEnabled(true);
}

void Display::otherMouseMove() {
    closeBalloon();
}

void Display::balloonDelayElapsed() {
    timer2_->setEnabled(false);
    // Balloons on the bars are shown only while their menu entry is checked.
    if (pointerRow_ == kNoRow || !context_.entries.checked(MenuEntry::mnuMonitorBalloon))
        return;
    if (!pointerInClient()) {
        closeBalloon();
        return;
    }
    if (pointerRow_ < 0 || pointerRow_ >= static_cast<int>(rows_.size()))
        return;
    const CatalogueItem item = rows_[static_cast<std::size_t>(pointerRow_)];
    const std::optional<BalloonText> text = balloonFor(item, pointerRow_);
    if (!text) {
        // With no battery text, an open balloon is closed so that it does not keep describing the
        // battery.
        if (item.id == ItemId::fixed(kBatteryStatus))
            closeBalloon();
        return;
    }
    // A balloon already open on this row only gets new text and a new chart; another row's balloon
    // is hidden and a new one is shown at the upper left corner of this row's bar.
    if (OpenBalloon* open = balloon_.OpenBalloons(balloonId_); open && balloonRow_ == pointerRow_) {
        open->setBalloonMessage(text->message);
        open->setBalloonChart(chartFor(item));
    } else {
        balloonRow_ = pointerRow_;
        if (balloonId_ != -1)
            balloon_.HideBalloon(balloonId_);
        balloon_.setBalloonTitle(text->title);
        balloon_.setBalloonMessage(text->message);
        balloon_.setBalloonChart(chartFor(item));
        balloon_.SetXYAtControl(view_.barRect(balloonRow_), Balloon::Corner::UpperLeft);
        balloonId_ = balloon_.ShowBalloon();
        // Cleared so no further balloon follows until the pointer moves over a bar again.
        pointerRow_ = kNoRow;
    }
    // From now on timer3 closes the balloon once the pointer leaves the client area.
    timer3_->setEnabled(true);
}

std::optional<BalloonText> Display::balloonFor(const CatalogueItem& item, int row) {
    SystemReadings& system = context_.system;
    // Drive items are recognised by their letter, which followed by a colon heads their balloon.
    if (item.driveLetter)
        return driveBalloon(std::string(1, item.driveLetter) + ":",
                            system.disks.read(item.mountPoint));
    if (item.id.kind == ItemKind::Further) {
        switch (item.id.ordinal) {
        case kNetworkReceived:
        case kNetworkSent:
            return networkBalloon(item.statusName, extras_.network(),
                                  item.id == ItemId::further(kNetworkReceived));
        case kDiskRead:
        case kDiskWritten:
            return diskBalloon(item.statusName, extras_.disks(),
                               item.id == ItemId::further(kDiskRead));
        case kCpuTemperature:
            return temperatureBalloon(extras_.temperature());
        default:
            return std::nullopt;
        }
    }
    switch (item.id.ordinal) {
    case kCpuActivity:
        return withTopLine(
            cpuBalloon(processorDescription(system.platformValues), system.processes.count()),
            TopList::Busiest);
    case kPhysicalMemory:
        // The used per cent comes from the bar, so it is the figure last shown.
        return withTopLine(memoryBalloon("Physical Memory", barValues_[row],
                                         context_.shared.memState->TotalPhysical()),
                           TopList::Largest);
    case kVirtualMemory:
        return memoryBalloon("Virtual Memory", barValues_[row],
                             context_.shared.memState->TotalVirtual());
    case kBatteryStatus:
        return batteryBalloon(system.power.read());
    default: // the resources
        return std::nullopt;
    }
}

// The CPU's balloon names the busiest programs, physical memory's the largest.
BalloonText Display::withTopLine(BalloonText text, TopList list) {
    // Without a top-processes reader the text stays as it is.
    if (!context_.top)
        return text;
    // An empty line, as after a failed or first reading, adds nothing.
    if (const std::string line = context_.top->line(list); !line.empty())
        text.message.append(kLineBreak).append(line);
    return text;
}

void Display::closeBalloon() {
    timer2_->setEnabled(false);
    timer3_->setEnabled(false);
    if (balloonId_ != -1)
        balloon_.HideBalloon(balloonId_);
    balloonId_ = -1;
    balloonRow_ = kNoRow;
    pointerRow_ = kNoRow;
    applyOnTop();
}

void Display::forgetBalloon(std::int16_t id) {
    // A report for any other ID, an older balloon's, is ignored.
    if (id != balloonId_)
        return;
    balloonId_ = -1;
    pointerRow_ = kNoRow;
    applyOnTop();
}

bool Display::pointerInClient() const {
    return view_.clientRect().contains(view_.cursorPos());
}

void Display::applyOnTop() {
    view_.setOnTop(context_.entries.checked(MenuEntry::mnuOnTop));
}

void Display::transparencyToggled(bool on, int alpha) {
    // Reset to outside, so the next tick with the pointer inside sets the opacity again.
    insideBorder_ = false;
    if (context_.shared.ntFamily)
        view_.setOpacity(on ? alpha : 255);
    translucencyTracked_ = on;
    timer4_->setEnabled(on);
}

void Display::pointerEntered() {
    if (!translucencyTracked_)
        return;
    timer4_->setEnabled(true);
    trackTranslucency();
}

// Asking where the pointer is costs a round trip to the display server, so the tracking
// rests while the pointer is away and the pointer's next entry wakes it.
void Display::trackTranslucency() {
    const bool inside = view_.windowRect().contains(view_.cursorPos());
    // A tick that finds the pointer outside stops the timer; pointerEntered starts it again.
    if (!inside)
        timer4_->setEnabled(false);
    // Nothing changes while the pointer stays on the same side of the window's edge.
    if (inside == insideBorder_)
        return;
    insideBorder_ = inside;
    applyTranslucency();
}

void Display::applyTranslucency() {
    // Opaque while the pointer is over the window, translucent at the chosen level otherwise; only
    // on the NT family.
    if (context_.shared.ntFamily)
        view_.setOpacity(insideBorder_ ? 255 : translucentAlpha(context_.shared.transparentLevel));
}

} // namespace korvane
