/*
 * Lays out the non-modal options window in twips and is the view that Options drives. The
 * constructor builds the four tab pages, the buttons and the focus chain, then creates Options and
 * calls load. Clicks and steps on the controls go to the tab objects of Options. Options calls in
 * to make and retire item rows, fill the system labels, the server tree and the notes, and set the
 * layout. setLayout enlarges the tab control and the dialog by whatever pageShortfall measures,
 * and it runs again when a new row or a resize of the items page needs more room. closing_ stops
 * tab changes from reaching Options during a close and keeps closeWindow from closing twice.
 */
#include "gui/OptionsDialog.h"

#include "gui/Accessibility.h"
#include "gui/Fonts.h"
#include "gui/NtsServerDialog.h"
#include "gui/ScreenPlacement.h"
#include "gui/StatBar.h"
#include "gui/Twips.h"
#include "gui/WindowFrame.h"
#include "platform/x11/WindowDecorations.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

namespace korvane {

namespace {
// Twips, inside the client area or inside a tab page.
constexpr double kMargin = 120;
constexpr double kButtonWidth = 1215;
constexpr double kButtonHeight = 375;
constexpr double kTabBar = 375;
constexpr double kLine = 240;
constexpr double kArrowWidth = 240;
constexpr double kCheckWidth = 2400;
constexpr double kBarLeft = 2640;
constexpr double kBarWidth = 3000;
constexpr double kFieldLeft = 5760;
constexpr double kFieldWidth = 600;
constexpr double kServerListWidth = 2700;

// The general check boxes top to bottom.
constexpr std::array<int, GeneralTab::kGeneralChecks> kGeneralOrder = {0, 3, 8, 1, 2, 7,
                                                                       9, 6, 4, 5, 10};
// Indexed by the check's index, not its position. kGeneralOrder sets the position, so caption 0
// comes first and caption 3 second.
const char* const kGeneralCaptions[GeneralTab::kGeneralChecks] = {
    "Run program at Windows StartUp?",
    "Show system monitor after program StartUp?",
    "Show system monitor on top of other windows?",
    "Display splash screen during program StartUp?",
    "Show \"popup\" monitor when mouse is over the Tray icon?",
    "Display exit prompt when closing program?",
    "Show \"popup\" information about system-monitor display items?",
    "Show system monitor as transparent?",
    "Automatically (daily) check for program updates?",
    "Use hotkey (Ctrl+Shift+C) to show/hide system monitor?",
    "Show CPU and memory in the tray icon",
};

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}
} // namespace

OptionsDialog::OptionsDialog(OptionsContext context, Clipboard& clipboard)
    : clipboard_(clipboard), scheduler_(context.scheduler) {
    // Closing deletes the dialog, which runs the destructor and with it unload.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Korvane Options"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(mappedFont(QStringLiteral("MS Sans Serif"), 8.25));
    requestDecorations(*this, FixedBorder::MovableClose);
    setModal(false);

    tabs_ = new QTabWidget(this);
    // Its strip takes the focus, not the frame around (whose policy the strip follows).
    tabs_->setFocusPolicy(Qt::NoFocus);
    // The tab widget's own strip, needed for the focus chain and for the rule on when the strip
    // takes focus.
    tabStrip_ = tabs_->findChild<QTabBar*>();
    generalPage_ = new QWidget;
    itemsPage_ = new QWidget;
    // Lets eventFilter see the resizes of the items page.
    itemsPage_->installEventFilter(this);
    systemPage_ = new QWidget;
    timeSyncPage_ = new QWidget;
    tabs_->addTab(generalPage_, QStringLiteral("Options"));
    tabs_->addTab(itemsPage_, QStringLiteral("Statistics"));
    tabs_->addTab(systemPage_, QStringLiteral("System"));
    tabs_->addTab(timeSyncPage_, QStringLiteral("Time Sync"));
    // The builders run before orderFocusChain, which reads the widgets they make. options_ does
    // not exist yet, so the lambdas connected here use it only when they fire later.
    buildGeneralPage();
    buildItemsPage();
    buildTimeSyncPage();
    buildButtons();
    orderFocusChain();
    // Options does not exist until it is created below, so the check skips tabClick for any tab
    // change before then. closing_ keeps page changes during a close from reaching it.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        followTabStripRule();
        if (!closing_ && options_)
            options_->tabClick(index);
    });
    followTabStripRule();

    // Options is created last, once every control it may set through this view exists.
    options_ = std::make_unique<Options>(*this, context);
    options_->load();
}

std::array<QWidget*, 5> OptionsDialog::ItemRow::parts() const {
    // A row's five widgets, in the order the loops that show, enable, hide and delete them go
    // through them.
    return {check, bar, threshold, up, down};
}

OptionsDialog::~OptionsDialog() {
    // closing_ is set before unload so that a currentChanged emitted while the pages are torn down
    // does not call tabClick.
    closing_ = true;
    options_->unload();
}

QRect OptionsDialog::pixels(double left, double top, double width, double height) const {
    // Left and width go through the X conversion, top and height through the Y conversion.
    return {twipsToPixelsX(left, *this), twipsToPixelsY(top, *this), twipsToPixelsX(width, *this),
            twipsToPixelsY(height, *this)};
}

void OptionsDialog::place(QWidget& widget, double left, double top, double width,
                          double height) const {
    widget.setGeometry(pixels(left, top, width, height));
}

// The field takes the keys, so its arrows are for the mouse and no Tab stops.
std::pair<QToolButton*, QToolButton*> OptionsDialog::arrows(QWidget& parent, double left,
                                                            double top, NumberBoxWidget& field) {
    // Each arrow is 150 twips high and the down arrow sits 150 below the up one, so the pair spans
    // the 300 twips of the fields they flank.
    const auto arrow = [&](Qt::ArrowType type, const char* name, double at, bool up) {
        auto* button = new QToolButton(&parent);
        button->setArrowType(type);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAccessibleName(QString::fromUtf8(name));
        place(*button, left, at, kArrowWidth, 150);
        // The click goes through field.step, so an arrow does nothing until its field has a
        // stepper.
        connect(button, &QToolButton::clicked, &field, [&field, up] { field.step(up); });
        return button;
    };
    return {arrow(Qt::UpArrow, "Increase", top, true),
            arrow(Qt::DownArrow, "Decrease", top + 150, false)};
}

void OptionsDialog::buildGeneralPage() {
    for (std::size_t slot = 0; slot < kGeneralOrder.size(); ++slot) {
        const int index = kGeneralOrder[slot];
        auto* check = new QCheckBox(QString::fromUtf8(kGeneralCaptions[index]), generalPage_);
        // Lines are 255 twips apart by position. Example: position 2 is at 120 + 510 = 630 twips.
        const double top = kMargin + 255 * static_cast<double>(slot);
        // The transparency check is only 3600 twips wide, which leaves room at 4200 for its level
        // field on the same line.
        place(*check, 2 * kMargin, top, index == GeneralTab::kTransparencyCheck ? 3600 : 7000,
              kLine);
        connect(check, &QCheckBox::clicked, this,
                [this, index](bool checked) { options_->general().generalClick(index, checked); });
        general_[index] = check;
        if (index != GeneralTab::kTransparencyCheck)
            continue;
        auto* level = new QLabel(QStringLiteral("Level:"), generalPage_);
        place(*level, 4200, top, 600, kLine);
        transLevel_ = new NumberBoxWidget(clipboard_, scheduler_, generalPage_);
        transLevel_->setStepper([this](bool up) { options_->general().transLevelStep(up); });
        level->setBuddy(transLevel_);
        // The field is 30 twips higher than the line and 300 tall, so its centre matches that of
        // the 240-twip line.
        place(*transLevel_, 4800, top - 30, 450, 300);
        const auto [up, down] = arrows(*generalPage_, 5265, top - 30, *transLevel_);
        auto* percent = new QLabel(QStringLiteral("%"), generalPage_);
        place(*percent, 5565, top, 300, kLine);
        // Grouped so that setTransLevelEnabled greys the label, the field, both arrows and the
        // percent sign together.
        transLevelParts_ = {level, transLevel_, up, down, percent};
    }
}

void OptionsDialog::buildItemsPage() {
    // One-line headings stand on the line just above the rows, beside "Level".
    const double top = 30;
    // Only Threshold sits on the upper line; the other headings and Level sit on the lower one.
    const double lower = top + ItemsTab::kHeadingLine;
    const auto heading = [this](const char* text, double left, double top, double width) {
        auto* label = new QLabel(QString::fromUtf8(text), itemsPage_);
        place(*label, left, top, width, kLine);
    };
    heading(" Item ", kMargin, lower, kCheckWidth);
    heading(" Status ", kBarLeft, lower, kBarWidth);
    heading("Threshold", kFieldLeft, top, 1200);
    heading("   Level   ", kFieldLeft, lower, 1200);
}

void OptionsDialog::buildTimeSyncPage() {
    serverFrame_ = new QGroupBox(QStringLiteral("Server Selection"), timeSyncPage_);
    serverTree_ = new QTreeWidget(serverFrame_);
    serverTree_->setHeaderHidden(true);
    // Long names widen the column and scroll sideways instead of being cut.
    serverTree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    serverTree_->header()->setStretchLastSection(false);
    serverTree_->setAccessibleName(serverFrame_->title());
    // A node is clicked with the mouse, or reached with the keys.
    const auto nodeClicked = [this](QTreeWidgetItem* item) {
        if (item)
            options_->timeSync().nodeClick(item->data(0, Qt::UserRole).toString().toStdString());
    };
    // Both signals call the same handler, so a mouse click that also changes the current item
    // reaches nodeClick twice.
    connect(serverTree_, &QTreeWidget::itemClicked, this, nodeClicked);
    connect(serverTree_, &QTreeWidget::currentItemChanged, this, nodeClicked);
    // "Add…" asks when clicked, or on Enter (keyPressEvent); reaching it with the
    // arrows only selects it. The click's question waits until the tree has done with
    // the click, since the answer rebuilds the tree.
    connect(serverTree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (isAddNtsServer(item))
            QTimer::singleShot(0, this, [this] { options_->timeSync().addNtsServerClick(); });
    });
    notes_ = new QTableWidget(0, 2, serverFrame_);
    notes_->setAccessibleName(QStringLiteral("Server details"));
    notes_->setTabKeyNavigation(false); // Tab leaves the list rather than walking its cells
    notes_->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Description")});
    notes_->verticalHeader()->hide();
    notes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    notes_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Starting widths; setServerNotes widens them to fit their texts but never makes them narrower
    // than these.
    notes_->setColumnWidth(0, twipsToPixelsX(750, *this));
    notes_->setColumnWidth(1, twipsToPixelsX(5100, *this));
    notes_->verticalHeader()->setDefaultSectionSize(twipsToPixelsY(255, *this));

    syncFrame_ = new QGroupBox(QStringLiteral("Synchronization"), timeSyncPage_);
    syncAtStart_ =
        new QCheckBox(QStringLiteral("Synchronize clock when program starts?"), syncFrame_);
    // Positions inside the sync frame are in twips from the frame's own corner.
    place(*syncAtStart_, kMargin, 300, 4200, kLine);
    connect(syncAtStart_, &QCheckBox::clicked, this,
            [this](bool checked) { options_->timeSync().syncAtStartClick(checked); });
    auto* every = new QLabel(QStringLiteral("Synchronize every"), syncFrame_);
    place(*every, kMargin, 690, 1500, kLine);
    syncDays_ = new NumberBoxWidget(clipboard_, scheduler_, syncFrame_);
    syncDays_->setStepper([this](bool up) { options_->timeSync().syncDaysStep(up); });
    every->setBuddy(syncDays_);
    place(*syncDays_, 1680, 660, 450, 300);
    const auto [up, down] = arrows(*syncFrame_, 2145, 660, *syncDays_);
    auto* days = new QLabel(QStringLiteral("days"), syncFrame_);
    place(*days, 2445, 690, 600, kLine);
    // Grouped so that setScheduleEnabled greys the whole "every N days" line at once.
    scheduleParts_ = {every, syncDays_, up, down, days};
    syncNow_ = new QPushButton(QStringLiteral("Synchronize Now"), syncFrame_);
    connect(syncNow_, &QPushButton::clicked, this, [this] { options_->timeSync().syncNowClick(); });
    // Below the schedule and the button, where the frame has room for one more line.
    ntsAgreement_ = new QCheckBox(
        QStringLiteral("Ask all NTS operators and set the clock only when most agree"), syncFrame_);
    ntsAgreement_->setAccessibleName(ntsAgreement_->text());
    ntsAgreement_->setAccessibleDescription(QStringLiteral(
        "Choosing a server of the Network Time Security group asks all four operators"));
    place(*ntsAgreement_, kMargin, 1020, 5700, kLine);
    connect(ntsAgreement_, &QCheckBox::clicked, this,
            [this](bool checked) { options_->timeSync().ntsAgreementClick(checked); });
}

void OptionsDialog::buildButtons() {
    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    apply_ = new QPushButton(QStringLiteral("&Apply"), this);
    // OK is the default button, so Enter presses it unless keyPressEvent handles the key first.
    ok_->setDefault(true);
    // Apply starts disabled; Options enables it through setApplyEnabled.
    apply_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, [this] { options_->okClick(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { options_->cancelClick(); });
    connect(apply_, &QPushButton::clicked, this, [this] { options_->applyClick(); });
}

// Tab walks the tab strip, the page showing (Qt passes over the hidden ones) and then
// the buttons; the rows made after the buttons still come before them.
void OptionsDialog::orderFocusChain() {
    std::vector<QWidget*> chain{tabStrip_};
    for (const int index : kGeneralOrder) {
        chain.push_back(general_[index]);
        if (index == GeneralTab::kTransparencyCheck)
            chain.push_back(transLevel_);
    }
    // Each item row adds its check and then its threshold, in the order of rows_. Their arrows
    // take no focus and stay out of the chain.
    for (const auto& [row, parts] : rows_) {
        chain.push_back(parts.check);
        chain.push_back(parts.threshold);
    }
    chain.insert(chain.end(), {serverTree_, notes_, syncAtStart_, syncDays_, syncNow_,
                               ntsAgreement_, ok_, cancel_, apply_});
    // Each call chains a pair of neighbours. The whole chain is rebuilt after each new row so that
    // the row's widgets come before the buttons.
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// Set before the focus moves, so that the strip never holds it for a moment on its way
// to the page (a screen reader would announce it).
void OptionsDialog::followTabStripRule() {
    // Options decides for each page whether the strip can take focus with Tab.
    tabStrip_->setFocusPolicy(Options::tabStripTakesFocus(tabs_->currentIndex()) ? Qt::TabFocus
                                                                                 : Qt::NoFocus);
}

int OptionsDialog::tab() const {
    return tabs_->currentIndex();
}

void OptionsDialog::selectTab(int tab) {
    // Signals are blocked so that a tab Options chooses is not reported back to it as tabClick.
    // The strip rule, which the blocked handler would have applied, is applied here.
    const QSignalBlocker quiet(tabs_);
    tabs_->setCurrentIndex(tab);
    followTabStripRule();
}

void OptionsDialog::focus(OptionsFocus control) {
    switch (control) {
    case OptionsFocus::FirstGeneralCheck:
        // Index 0 is also the first check on the page, since kGeneralOrder starts with it.
        general_[0]->setFocus();
        break;
    case OptionsFocus::FirstItemCheck:
        if (!rows_.empty())
            rows_.begin()->second.check->setFocus();
        break;
    case OptionsFocus::OkButton:
        ok_->setFocus();
        break;
    case OptionsFocus::ServerTree:
        serverTree_->setFocus();
        break;
    }
}

void OptionsDialog::setApplyEnabled(bool enabled) {
    apply_->setEnabled(enabled);
}

// Twips the "Statistics" page lacks for its rows, or the general page for its check
// boxes, where the tab bar is taller than the classic one (a larger font or scale) or
// the rows are more: the pages, and the dialog, grow with them. The tab bar and frames
// are measured once the tab control has laid its pages out, and estimated before.
double OptionsDialog::pageShortfall(double tabHeight) const {
    const int frame = tabs_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs_);
    // Once the items page has been resized and the tab control is visible, the space around a page
    // is the tab control's height minus the page's. Before that, it is the strip's size hint plus
    // a frame width at top and bottom.
    const int around = itemsPage_->testAttribute(Qt::WA_Resized) && tabs_->isVisible()
                           ? tabs_->height() - itemsPage_->height()
                           : tabs_->tabBar()->sizeHint().height() + 2 * frame;
    const int page = twipsToPixelsY(tabHeight, *this) - around;
    int rows = 0;
    // The lowest bottom edge of any row part or general check, in page pixels. Hidden retired
    // parts keep their geometry and count too.
    for (const auto& [row, parts] : rows_)
        for (const QWidget* part : parts.parts())
            rows = std::max(rows, part->geometry().bottom() + 1);
    for (const QCheckBox* check : general_)
        rows = std::max(rows, check->geometry().bottom() + 1);
    rows += twipsToPixelsY(kMargin / 2, *this);
    // Example: a 300 px page with controls ending at 320 px plus a 4 px half margin falls 24 px
    // short, which is returned in twips. When the controls fit, it returns 0.
    return std::max(0, rows - page) * twipsPerPixelY(*this);
}

// The tab control, the buttons and the time-server frames follow the dialog's height.
void OptionsDialog::setLayout(const OptionsLayout& asked) {
    // The asked layout is kept so that later calls redo it from the start, adding a fresh
    // shortfall instead of adding onto the last one.
    askedLayout_ = asked;
    OptionsLayout layout = asked;
    const double shortfall = pageShortfall(layout.tabHeight);
    layout.height += shortfall;
    layout.buttonTop += shortfall;
    layout.tabHeight += shortfall;
    // Later shortfall checks compare against this grown height, so they find a shortfall only when
    // more rows have appeared.
    appliedTabHeight_ = layout.tabHeight;
    keepOuterSize(*this, Options::kWidth, layout.height);
    // The client width comes from the fixed outer width, so borders of any thickness are taken
    // off.
    const double clientWidth =
        clientSizeForOuter(*this, Options::kWidth, layout.height).width() * twipsPerPixelX(*this);
    const double tabWidth = clientWidth - 2 * kMargin;
    place(*tabs_, kMargin, kMargin, tabWidth, layout.tabHeight);
    // The three buttons end one margin before the right edge, one margin apart. Example: client
    // width 7000 gives 7000 - 120 - 3645 - 240 = 2995 for OK, so Apply ends at 6880.
    double left = clientWidth - kMargin - 3 * kButtonWidth - 2 * kMargin;
    for (QPushButton* button : {ok_, cancel_, apply_}) {
        place(*button, left, layout.buttonTop, kButtonWidth, kButtonHeight);
        left += kButtonWidth + kMargin;
    }
    const double h = layout.tabHeight;
    const double frameWidth = tabWidth - 2 * kMargin - 60;
    // Only the server frame, its tree and its notes grow with the tab height; each loses a fixed
    // amount of it.
    place(*serverFrame_, kMargin, 60, frameWidth, h - 1860);
    place(*serverTree_, kMargin, 300, kServerListWidth, h - 2220);
    place(*notes_, 2 * kMargin + kServerListWidth, 300, frameWidth - 3 * kMargin - kServerListWidth,
          h - 2220);
    // The sync frame starts 60 twips below the server frame and reaches to 60 twips above the
    // page's bottom, less the tab bar.
    const double syncTop = 60 + (h - 1860) + 60;
    place(*syncFrame_, kMargin, syncTop, frameWidth, h - kTabBar - syncTop - 60);
    place(*syncNow_, frameWidth - kMargin - 1800, 600, 1800, kButtonHeight);
}

// Everything is in twips. frameTop is the sync frame's top within the tab control, while buttonTop
// is the button's top within the sync frame.
OptionsDialogLayout OptionsDialog::syncNowLayout() const {
    const double x = twipsPerPixelX(*this);
    const double y = twipsPerPixelY(*this);
    const QRect outer = frameGeometry();
    const QRect client = geometry();
    OptionsDialogLayout layout;
    layout.left = outer.left() * x;
    layout.top = outer.top() * y;
    layout.width = outer.width() * x;
    layout.outerHeight = outer.height() * y;
    layout.clientHeight = client.height() * y;
    // The bottom border is the gap between the frame's bottom and the client area's bottom.
    layout.borderWidth = (outer.bottom() - client.bottom()) * y;
    layout.tabTop = tabs_->y() * y;
    layout.frameTop = syncFrame_->mapTo(tabs_, QPoint()).y() * y;
    layout.buttonTop = syncNow_->y() * y;
    layout.buttonHeight = syncNow_->height() * y;
    return layout;
}

TwipsRect OptionsDialog::screenArea() const {
    const QScreen* shown = QWidget::screen();
    // With no screen, an empty rectangle is returned.
    if (!shown)
        return {};
    const QRect area = shown->geometry();
    const double x = twipsPerPixelX(*shown);
    const double y = twipsPerPixelY(*shown);
    return {area.left() * x, area.top() * y, area.width() * x, area.height() * y};
}

Point OptionsDialog::screenPixels() const {
    const QScreen* shown = QWidget::screen();
    if (!shown)
        return {};
    // The screen's size in device pixels.
    const QSize pixels = devicePixelSize(shown->geometry().size(), shown->devicePixelRatio());
    return {pixels.width(), pixels.height()};
}

void OptionsDialog::moveTo(double left, double top) {
    // Positions the outer frame, title bar included, at the point asked.
    moveFrameTo(*this, QPoint(twipsToPixelsX(left, *this), twipsToPixelsY(top, *this)));
}

bool OptionsDialog::minimised() const {
    return isMinimized();
}

void OptionsDialog::closeWindow() {
    // A second call returns at once. Because closing_ is already set, closeEvent skips both the
    // open-box check and unload, and unload runs from the destructor.
    if (closing_)
        return;
    closing_ = true;
    close();
}

void OptionsDialog::setGeneralCheck(int index, bool checked) {
    general_[index]->setChecked(checked);
}

void OptionsDialog::setGeneralCheckEnabled(int index, bool enabled) {
    general_[index]->setEnabled(enabled);
}

NumberBox& OptionsDialog::transLevel() {
    return transLevel_->box();
}

void OptionsDialog::setTransLevelEnabled(bool enabled) {
    for (QWidget* part : transLevelParts_)
        part->setEnabled(enabled);
}

void OptionsDialog::createItemRow(int row, double top, BarColours colours) {
    // operator[] makes the entry for the row number.
    ItemRow& created = rows_[row];
    created.check = new QCheckBox(itemsPage_);
    place(*created.check, kMargin, top, kCheckWidth, kLine);
    connect(created.check, &QCheckBox::clicked, this,
            [this, row](bool checked) { options_->items().itemClick(row, checked); });
    created.bar = new StatBar(itemsPage_);
    created.bar->setColours(classicColour(colours.start), classicColour(colours.end));
    place(*created.bar, kBarLeft, top, kBarWidth, 255);
    created.threshold = new NumberBoxWidget(clipboard_, scheduler_, itemsPage_);
    created.threshold->setStepper(
        [this, row](bool up) { options_->items().thresholdStep(row, up); });
    // The field is 15 twips higher than the bar and 285 tall, so its centre matches the centre of
    // the 255-twip bar.
    place(*created.threshold, kFieldLeft, top - 15, kFieldWidth, 285);
    std::tie(created.up, created.down) =
        arrows(*itemsPage_, kFieldLeft + kFieldWidth + 15, top - 15, *created.threshold);
    // Children added to a page that is already shown stay hidden until shown.
    for (QWidget* part : created.parts())
        part->show();
    // The chain is rebuilt so the new row's check and threshold come before the buttons.
    orderFocusChain();
    // A row added below the others may need more of the page.
    if (askedLayout_ && pageShortfall(appliedTabHeight_) > 0)
        setLayout(*askedLayout_);
}

void OptionsDialog::removeItemRow(int row) {
    const auto found = rows_.find(row);
    if (found == rows_.end())
        return;
    for (QWidget* part : found->second.parts())
        part->deleteLater();
    rows_.erase(found);
}

void OptionsDialog::retireItemRow(int row) {
    const ItemRow& retired = rows_.at(row);
    // A retired row keeps its entry and geometry in rows_ but is disabled, hidden and out of the
    // Tab order.
    retired.check->setEnabled(false);
    retired.check->setFocusPolicy(Qt::NoFocus);
    for (QWidget* part : retired.parts()) {
        part->setEnabled(false);
        part->hide();
    }
}

void OptionsDialog::showResourceMessage(const std::string& text) {
    // The label is made on the first call and reused after that.
    if (!resourceMessage_)
        resourceMessage_ = new QLabel(itemsPage_);
    resourceMessage_->setText(qt(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    resourceMessage_->setAlignment(Qt::AlignCenter);
    resourceMessage_->setFrameShape(QFrame::Box);
    resourceMessage_->setAutoFillBackground(true);
    QPalette palette = resourceMessage_->palette();
    palette.setColor(QPalette::Window, QColor(0xE0, 0xFF, 0xFF));
    resourceMessage_->setPalette(palette);
    // Placed by the top of row 3 and reaching left of the bars.
    place(*resourceMessage_, kBarLeft - 330, ItemsTab::itemRowTop(3) + 15, 2955, 825);
    resourceMessage_->show();
}

// A caption wider than the column ("Battery status (unplugged):") takes the room up to
// the bar rather than being clipped.
void OptionsDialog::setItemCaption(int row, const std::string& caption) {
    const ItemRow& named = rows_.at(row);
    QCheckBox& check = *named.check;
    check.setText(qt(caption));
    // The check's text also names the bar and the threshold field for assistive technology.
    nameByRow(*named.bar, check.text());
    nameByRow(*named.threshold, check.text(), QStringLiteral("threshold"));
    const int column = twipsToPixelsX(kCheckWidth, *this);
    const int room = twipsToPixelsX(kBarLeft - kMargin, *this) - 1;
    // Example: a caption needing 3000 twips is cut to kBarLeft - kMargin = 2520 twips less a
    // pixel. A short caption still gets the full 2400-twip column.
    check.resize(std::clamp(check.sizeHint().width(), column, room), check.height());
}

void OptionsDialog::setItemCheck(int row, bool checked) {
    rows_.at(row).check->setChecked(checked);
}

// The bar goes on showing the figure; the parts the user works are skipped by the keys.
void OptionsDialog::setItemRowEnabled(int row, bool enabled) {
    const ItemRow& changed = rows_.at(row);
    for (QWidget* part : changed.parts())
        if (part != changed.bar)
            part->setEnabled(enabled);
}

void OptionsDialog::setBarValue(int row, int percent) {
    rows_.at(row).bar->setValue(percent);
}

void OptionsDialog::setBarText(int row, const std::string& text) {
    rows_.at(row).bar->setText(QString::fromStdString(text));
}

NumberBox& OptionsDialog::threshold(int row) {
    return rows_.at(row).threshold->box();
}

void OptionsDialog::setSystemRows(const std::vector<SystemRow>& rows) {
    // The old labels are deleted first, so each call replaces the whole page.
    for (auto& [caption, value] : systemLabels_) {
        delete caption;
        delete value;
    }
    systemLabels_.clear();
    double top = kMargin;
    for (const SystemRow& row : rows) {
        const QString value = qt(row.value);
        // Each line of the value adds 240 twips. Example: a value with two newlines is 720 high,
        // and the next row starts 780 lower.
        const double height = kLine * (value.count(QLatin1Char('\n')) + 1);
        auto* caption = new QLabel(qt(row.caption), systemPage_);
        auto* shown = new QLabel(value, systemPage_);
        shown->setStyleSheet(QStringLiteral("color: #0000ff"));
        place(*caption, 2 * kMargin, top, 2400, kLine);
        place(*shown, 2760, top, 6000, height);
        caption->show();
        shown->show();
        systemLabels_.emplace_back(caption, shown);
        top += height + 60;
    }
}

QTreeWidgetItem* OptionsDialog::addNode(const ServerTreeNode& node, QTreeWidgetItem* parent) {
    // Recurses depth first, adding each child under its parent's item.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(serverTree_);
    item->setText(0, qt(node.text));
    item->setData(0, Qt::UserRole, qt(node.key));
    if (node.key == kAddNtsServerKey)
        item->setData(0, Qt::AccessibleDescriptionRole,
                      QStringLiteral("Press Enter to add an NTS server of your own"));
    for (const ServerTreeNode& child : node.children)
        addNode(child, item);
    return item;
}

void OptionsDialog::showServerTree(const ServerTree& tree) {
    // Signals are blocked so that clear and setCurrentItem do not fire currentItemChanged and
    // report to nodeClick a selection that Options made.
    const QSignalBlocker quiet(serverTree_);
    serverTree_->clear();
    QTreeWidgetItem* root = addNode(tree.root, nullptr);
    root->setExpanded(true);
    const QString selected = qt(tree.selectedKey);
    // The first item whose key matches becomes current. With no match, no item is current.
    for (QTreeWidgetItemIterator it(serverTree_); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() != selected)
            continue;
        serverTree_->setCurrentItem(*it);
        serverTree_->scrollToItem(*it);
        break;
    }
}

void OptionsDialog::setServerNotes(const std::vector<ServerNote>& notes) {
    notes_->setRowCount(static_cast<int>(notes.size()));
    for (int row = 0; row < static_cast<int>(notes.size()); ++row) {
        notes_->setItem(row, 0, new QTableWidgetItem(qt(notes[row].item)));
        notes_->setItem(row, 1, new QTableWidgetItem(qt(notes[row].description)));
    }
    // Each column at least as wide as its texts, so none is cut.
    notes_->resizeColumnsToContents();
    notes_->setColumnWidth(0, std::max(twipsToPixelsX(750, *this), notes_->columnWidth(0)));
    notes_->setColumnWidth(1, std::max(twipsToPixelsX(5100, *this), notes_->columnWidth(1)));
}

std::optional<std::string> OptionsDialog::askNtsServer() {
    NtsServerDialog ask(this);
    // Cancel or closing gives nullopt. OK can be pressed only once a server has been read.
    if (ask.exec() != QDialog::Accepted)
        return std::nullopt;
    return ask.server();
}

bool OptionsDialog::isAddNtsServer(const QTreeWidgetItem* item) {
    return item && item->data(0, Qt::UserRole).toString() == qt(std::string(kAddNtsServerKey));
}

void OptionsDialog::setSyncAtStart(bool checked) {
    syncAtStart_->setChecked(checked);
}

void OptionsDialog::setScheduleEnabled(bool enabled) {
    for (QWidget* part : scheduleParts_)
        part->setEnabled(enabled);
}

NumberBox& OptionsDialog::syncDays() {
    return syncDays_->box();
}

void OptionsDialog::setSyncNowEnabled(bool enabled) {
    syncNow_->setEnabled(enabled);
}

void OptionsDialog::setNtsAgreement(bool checked) {
    ntsAgreement_->setChecked(checked);
}

void OptionsDialog::reject() {
    // QDialog calls reject for Escape. Here it goes to Options, and the dialog closes only if
    // Options closes it.
    options_->escapeKey();
}

// The page's real size is known once it is shown: it grows again if its rows need it.
bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    // When the items page has been resized and its controls need more than the applied tab height,
    // the layout is redone from the asked one.
    if (watched == itemsPage_ && event->type() == QEvent::Resize && askedLayout_ &&
        pageShortfall(appliedTabHeight_) > 0)
        setLayout(*askedLayout_);
    return QDialog::eventFilter(watched, event);
}

void OptionsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // activate runs on the first show only.
    if (activated_)
        return;
    activated_ = true;
    options_->activate();
}

void OptionsDialog::closeEvent(QCloseEvent* event) {
    // Deleting the dialog under one of its boxes would leave the box's caller on a freed object.
    if (!closing_ && options_->boxOpen()) {
        event->ignore();
        return;
    }
    if (!closing_) {
        closing_ = true;
        options_->unload();
    }
    // The dialog's own close handling would reject, which here means Escape.
    event->accept();
}

// Ctrl+Tab turns the pages from anywhere in the dialog, the buttons below the tabs too;
// Enter in a field ends its editing, as leaving it does, before the default button acts;
// on the tree's "Add…" it asks for a server instead.
void OptionsDialog::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    if (control && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
        const bool forward = key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        // Adding count - 1 steps back, modulo count. Example: with 4 tabs at index 0, backward
        // gives 3.
        tabs_->setCurrentIndex((tabs_->currentIndex() + (forward ? 1 : tabs_->count() - 1)) %
                               tabs_->count());
        return;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && focusWidget() == serverTree_ && isAddNtsServer(serverTree_->currentItem())) {
        options_->timeSync().addNtsServerClick();
        return;
    }
    // Moving focus to OK makes the field lose focus, so its editing ends as it would on leaving,
    // before the base handler presses the default button.
    if (enter && qobject_cast<NumberBoxWidget*>(focusWidget()))
        ok_->setFocus(Qt::OtherFocusReason);
    QDialog::keyPressEvent(event);
}

} // namespace korvane
