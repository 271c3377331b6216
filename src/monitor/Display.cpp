#include "monitor/Display.h"

#include "core/Conversions.h"
#include "core/NumberFormat.h"
#include "items/ItemFigures.h"
#include "items/MonitoredItems.h"
#include "metrics/BatteryReading.h"
#include "metrics/ItemUnits.h"
#include "metrics/ProcessorDescription.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {
constexpr int kFixedItemCount = 8;
constexpr double kBelowLastLabel = 420;
constexpr BarColours kRising{Display::kGreen, Display::kRed};
constexpr BarColours kFalling{Display::kRed, Display::kGreen}; // the battery: high is good

BarColours coloursOf(int index) {
    return index == kBatteryStatus ? kFalling : kRising;
}

int translucentAlpha(int level) {
    return static_cast<int>(roundHalfEven(level / 100.0 * 255));
}
} // namespace

const BalloonLook& Display::balloonLook() {
    static const BalloonLook look{{"Tahoma", 8.25, true}, {"Tahoma", 8.25, false}};
    return look;
}

Display::Display(DisplayView& view, BalloonView& balloonView, DisplayContext context)
    : view_(view), balloon_(balloonView), context_(context),
      extras_(context.system.network, context.system.temperature),
      timer1_(context.scheduler.createTimer()), timer2_(context.scheduler.createTimer()),
      timer3_(context.scheduler.createTimer()), timer4_(context.scheduler.createTimer()) {
    extraRows_.fill(kNoRow);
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
    balloon_.AfterHide = [this](std::int16_t id) { forgetBalloon(id); };
}

Display::~Display() = default;

void Display::load() {
    context_.entries.setEnabled(MenuEntry::mnuDisplay, false);
    cpu_ = createCpuSampler(context_.system.counters);
    drives_ = listFixedDrives(context_.system.mounts, context_.settings.store())
                  .value_or(std::vector<FixedDrive>{});
    rowMap_.assign(kFixedItemCount, kNoRow);
    const bool batteryNow = readBattery(context_.system.power.read()).present;
    const auto items = fixedItems();
    for (int index = 0; index < kFixedItemCount; ++index) {
        if (!itemShown(index, context_.shared.showFlags[index], batteryNow))
            continue;
        addRow(items[index].captions.monitor, coloursOf(index));
        rowMap_[index] = static_cast<std::int16_t>(lastRow_);
    }
    for (const FixedDrive& drive : drives_) {
        rowMap_.push_back(kNoRow);
        if (!driveShown(drive))
            continue;
        addRow(driveCaptions(drive.letter).monitor, kRising);
        rowMap_.back() = static_cast<std::int16_t>(lastRow_);
        ++tailRows_;
    }
    for (int extra = 0; extra < kExtraItemCount; ++extra) {
        if (!extraShown(extra))
            continue;
        addRow(extraItems()[extra].captions.monitor, kRising);
        extraRows_[extra] = static_cast<std::int16_t>(lastRow_);
        ++tailRows_;
    }
    if (lastRow_ < 0) {
        unload();
        return;
    }
    resize();
    place();

    Refresh();
    timer1_->setEnabled(true);
    if (context_.shared.transparent && context_.shared.ntFamily) {
        insideBorder_ = !pointerInClient();
        translucencyTracked_ = true;
        timer4_->setEnabled(true);
    }
    applyOnTop();
    mountWatch_ = context_.system.mountChanges.watch([this] { driveChange(); });
}

void Display::addRow(const std::string& caption, BarColours colours) {
    ++lastRow_;
    view_.createRow(lastRow_, labelRect(lastRow_), barRect(lastRow_));
    view_.setRowCaption(lastRow_, caption);
    view_.setBarColours(lastRow_, colours);
    barValues_.resize(static_cast<std::size_t>(lastRow_) + 1);
}

void Display::removeLastRow() {
    view_.removeRow(lastRow_);
    --lastRow_;
    barValues_.resize(static_cast<std::size_t>(lastRow_) + 1);
}

// Down to 420 twips below the last caption's top, with the title bar on top.
void Display::resize() {
    height_ = labelRect(lastRow_).top + view_.frame().captionAndTop + kBelowLastLabel;
    view_.setOuterSize(kWidth, height_);
}

void Display::place() {
    const TwipsRect work = view_.workArea();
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
    if (rows > context_.shared.previousLayoutRows && top + height_ > work.bottom())
        top = static_cast<float>(std::max(work.top, bottomTop));
    context_.shared.previousLayoutRows = rows;
    view_.moveTo(left, top);
    placed_ = true;
    placedAt_ = {left, top};
    if (toBool(settings.text(keys::FirstTimePosition)) != std::optional<bool>(false)) {
        settings.writeSingle(keys::MainLeft, left);
        settings.writeSingle(keys::MainTop, top);
        settings.writeText(keys::FirstTimePosition, kStoredYes);
    }
}

bool Display::driveShown(const FixedDrive& drive) const {
    const int slot = drive.letter - 'D';
    const auto& flags = context_.shared.driveShowFlags;
    return slot >= 0 && slot < static_cast<int>(flags.size()) && flags[slot];
}

bool Display::extraShown(int extra) const {
    return extraItemShown(extra, context_.shared.extraShowFlags[extra],
                          context_.system.temperature.present());
}

void Display::unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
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
    if (cpu_)
        cpu_->Terminate();
    context_.entries.setEnabled(MenuEntry::mnuDisplay, true);
    view_.closeWindow();
}

void Display::Refresh() {
    SystemReadings& system = context_.system;
    const auto shown = [this](int index) { return rowMap_[index] != kNoRow; };
    refreshSnapshot(snapshot_, system.memory, system.power,
                    {shown(kPhysicalMemory) || shown(kVirtualMemory), shown(kBatteryStatus)});
    const BatteryReading battery = readBattery(snapshot_.power);
    for (int index = 0; index < kFixedItemCount; ++index) {
        const int row = rowMap_[index];
        if (row == kNoRow || (index == kBatteryStatus && !battery.present))
            continue;
        if (index == kBatteryStatus)
            view_.setRowCaption(row, batteryCaptions(battery.state).monitor);
        setFigure(row, index,
                  fixedItemFigure(index, {cpu_.get(), snapshot_, system.disks, system.resources}));
    }
    for (std::size_t i = 0; i < drives_.size(); ++i)
        if (const int row = rowMap_[kFixedItemCount + i]; row != kNoRow)
            setFigure(row, kFirstFurtherDrive + static_cast<int>(i),
                      driveUsage(system.disks, drives_[i].mountPoint));
    extras_.refresh(extraRows_[kNetworkReceived] != kNoRow || extraRows_[kNetworkSent] != kNoRow,
                    extraRows_[kCpuTemperature] != kNoRow);
    for (int extra = 0; extra < kExtraItemCount; ++extra)
        if (const int row = extraRows_[extra]; row != kNoRow) {
            const ExtraFigure figure = extras_.figure(extra);
            setFigure(row, kFirstExtraItem + extra, figure.percent, figure.value, figure.text);
        }
}

// A figure that cannot be read leaves the bar as it was and is not kept.
void Display::setFigure(int row, int index, Figure figure, std::optional<double> value,
                        const std::string& barText) {
    if (!figure)
        return;
    barValues_[row] = *figure;
    view_.setBarValue(row, *figure);
    view_.setBarText(row, barText);
    const auto [kept, added] = histories_.try_emplace(historyKey(index), kHistoryPoints);
    kept->second.add({*figure, static_cast<float>(value.value_or(*figure))});
}

// Drives keep their figures by letter, so a drive that moves to another row keeps its
// own.
int Display::historyKey(int index) const {
    if (index < kFirstFurtherDrive || index >= kFirstExtraItem)
        return index;
    return kFirstFurtherDrive + drives_[index - kFirstFurtherDrive].letter - 'D';
}

std::vector<HistoryPoint> Display::history(int index, std::size_t count) const {
    const auto found = histories_.find(historyKey(index));
    return found == histories_.end() ? std::vector<HistoryPoint>{} : found->second.newest(count);
}

std::optional<BalloonChart> Display::chartFor(int index) const {
    const auto text = [index](double value) -> std::string {
        if (index == kFirstExtraItem + kCpuTemperature)
            return celsiusText(value);
        if (index >= kFirstExtraItem)
            return rateText(value);
        return valueText(static_cast<std::int16_t>(value));
    };
    return historyChart(history(index, kChartPoints), kChartPoints, coloursOf(index), text);
}

void Display::driveChange() {
    std::optional<std::vector<FixedDrive>> drives =
        listFixedDrives(context_.system.mounts, context_.settings.store());
    if (!drives)
        return; // an unreadable mount table keeps the rows there are
    // The remembered row may be gone or show another drive now.
    if (*drives != drives_)
        closeBalloon();
    drives_ = std::move(*drives);
    const int shown = static_cast<int>(std::count_if(
        drives_.begin(), drives_.end(), [this](const FixedDrive& d) { return driveShown(d); }));
    const int tail =
        shown + static_cast<int>(std::count_if(extraRows_.begin(), extraRows_.end(),
                                               [](std::int16_t row) { return row != kNoRow; }));
    for (; tailRows_ < tail; ++tailRows_)
        addRow("", kRising);
    for (; tailRows_ > tail && lastRow_ > 0; --tailRows_)
        removeLastRow();

    rowMap_.resize(kFixedItemCount);
    int next = static_cast<int>(
        std::count_if(rowMap_.begin(), rowMap_.end(), [](std::int16_t r) { return r != kNoRow; }));
    for (const FixedDrive& drive : drives_) {
        if (!driveShown(drive)) {
            rowMap_.push_back(kNoRow);
            continue;
        }
        view_.setRowCaption(next, driveCaptions(drive.letter).monitor);
        view_.setBarText(next, "");
        rowMap_.push_back(static_cast<std::int16_t>(next++));
    }
    for (int extra = 0; extra < kExtraItemCount; ++extra) {
        if (extraRows_[extra] == kNoRow)
            continue;
        view_.setRowCaption(next, extraItems()[extra].captions.monitor);
        extraRows_[extra] = static_cast<std::int16_t>(next++);
    }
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
    constexpr double kLargestPixel = 20; // twips at 72 DPI
    const double bottom = view_.workArea().bottom();
    const TwipsRect now = view_.windowRect();
    const TwipsPoint at = frameLearnt_ ? TwipsPoint{now.left, now.top} : placedAt_;
    frameLearnt_ = true;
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
    timer2_->setEnabled(true);
}

void Display::otherMouseMove() {
    closeBalloon();
}

void Display::balloonDelayElapsed() {
    timer2_->setEnabled(false);
    if (pointerRow_ == kNoRow || !context_.entries.checked(MenuEntry::mnuMonitorBalloon))
        return;
    if (!pointerInClient()) {
        closeBalloon();
        return;
    }
    const std::optional<int> index = itemAtRow(pointerRow_);
    if (!index)
        return;
    const std::optional<BalloonText> text = balloonFor(*index, pointerRow_);
    if (!text) {
        if (*index == kBatteryStatus)
            closeBalloon();
        return;
    }
    if (OpenBalloon* open = balloon_.OpenBalloons(balloonId_); open && balloonRow_ == pointerRow_) {
        open->setBalloonMessage(text->message);
        open->setBalloonChart(chartFor(*index));
    } else {
        balloonRow_ = pointerRow_;
        if (balloonId_ != -1)
            balloon_.HideBalloon(balloonId_);
        balloon_.setBalloonTitle(text->title);
        balloon_.setBalloonMessage(text->message);
        balloon_.setBalloonChart(chartFor(*index));
        balloon_.SetXYAtControl(view_.barRect(balloonRow_), Balloon::Corner::UpperLeft);
        balloonId_ = balloon_.ShowBalloon();
        pointerRow_ = kNoRow;
    }
    timer3_->setEnabled(true);
}

std::optional<int> Display::itemAtRow(int row) const {
    if (const auto found = std::find(rowMap_.begin(), rowMap_.end(), row); found != rowMap_.end())
        return static_cast<int>(found - rowMap_.begin());
    if (const auto found = std::find(extraRows_.begin(), extraRows_.end(), row);
        found != extraRows_.end())
        return kFirstExtraItem + static_cast<int>(found - extraRows_.begin());
    return std::nullopt;
}

std::optional<BalloonText> Display::balloonFor(int index, int row) {
    SystemReadings& system = context_.system;
    switch (index) {
    case kCpuActivity:
        return cpuBalloon(processorDescription(system.platformValues), system.processes.count());
    case kPhysicalMemory:
        return memoryBalloon("Physical Memory", barValues_[row],
                             context_.shared.memState->TotalPhysical());
    case kVirtualMemory:
        return memoryBalloon("Virtual Memory", barValues_[row],
                             context_.shared.memState->TotalVirtual());
    case kSystemResources:
    case kGdiResources:
    case kUserResources:
        return std::nullopt;
    case kBatteryStatus:
        return batteryBalloon(system.power.read());
    case kCDrive:
        return driveBalloon("C:", system.disks.read("/"));
    case kFirstExtraItem + kNetworkReceived:
    case kFirstExtraItem + kNetworkSent:
        return networkBalloon(std::string(extraItems()[index - kFirstExtraItem].name),
                              extras_.network(), index == kFirstExtraItem + kNetworkReceived);
    case kFirstExtraItem + kCpuTemperature:
        return temperatureBalloon(extras_.temperature());
    default: {
        const FixedDrive& drive = drives_[index - kFirstFurtherDrive];
        return driveBalloon(std::string(1, drive.letter) + ":",
                            system.disks.read(drive.mountPoint));
    }
    }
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
    if (!inside)
        timer4_->setEnabled(false);
    if (inside == insideBorder_)
        return;
    insideBorder_ = inside;
    applyTranslucency();
}

void Display::applyTranslucency() {
    if (context_.shared.ntFamily)
        view_.setOpacity(insideBorder_ ? 255 : translucentAlpha(context_.shared.transparentLevel));
}

} // namespace korvane
