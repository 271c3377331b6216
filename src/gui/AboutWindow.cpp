/*
 * Builds the About dialog with Qt from the About logic's texts: every control is placed by a twip
 * rectangle converted to pixels for this widget, the links and buttons forward to About's
 * handlers, and the host's close is replaced so OK accepts the dialog. The window stays above
 * on-top windows, asks for a fixed, movable border with a close button, and is deleted when
 * closed. LinkLabel makes each link a single Tab stop that Enter activates.
 */
#include "gui/AboutWindow.h"
#include "platform/x11/OnTop.h"
#include "platform/x11/WindowDecorations.h"

#include "desktop/ProgramVersion.h"
#include "gui/Fonts.h"
#include "gui/ProgramIcon.h"
#include "gui/Twips.h"

#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace korvane {

namespace {

// Client area and controls, in twips.
constexpr double kWidth = 7020, kHeight = 5055;
constexpr double kTextLeft = 1170, kTextWidth = 5527;

QLabel* label(QWidget& parent, const QString& name, const std::string& text, const QRect& area) {
    auto* control = new QLabel(QString::fromStdString(text), &parent);
    control->setObjectName(name);
    control->setGeometry(area);
    return control;
}

// A label holding one link, which Tab reaches at once (a plain label would stop twice:
// on itself, then on its link) and Enter opens.
class LinkLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Moving on from the label itself lands on its link, forward for Tab and backward for
    // Shift+Tab, so one key press reaches the link.
    void focusInEvent(QFocusEvent* event) override {
        QLabel::focusInEvent(event);
        QLabel::focusNextPrevChild(event->reason() != Qt::BacktabFocusReason);
    }
};

QLabel* link(QWidget& parent, const QString& name, const std::string& text, const std::string& tip,
             const QRect& area, std::function<void()> clicked) {
    auto* control = new LinkLabel(&parent);
    control->setObjectName(name);
    control->setGeometry(area);
    control->setText(
        QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromStdString(text).toHtmlEscaped()));
    control->setToolTip(QString::fromStdString(tip));
    // Tab reaches the link and Enter opens it, as a click does.
    control->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The label is the connection's context object, so the connection ends when the control is
    // destroyed.
    QObject::connect(control, &QLabel::linkActivated, control,
                     [clicked = std::move(clicked)] { clicked(); });
    return control;
}

void separator(QWidget& parent, const QRect& area) {
    auto* line = new QFrame(&parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(area);
}

class IconPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintProgramIcon(painter, rect());
    }
};

} // namespace

AboutWindow::AboutWindow(UrlOpener& opener, About::Host host)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmAbout"));
    keepAboveOnTopWindows(*this);
    requestDecorations(*this, FixedBorder::MovableClose);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(mappedFont(QStringLiteral("MS Sans Serif"), 8));
    // Set before About is constructed, because the host is moved into About; OK then ends the
    // dialog as accepted.
    host.close = [this] { done(QDialog::Accepted); };
    about_ = std::make_unique<About>(opener, std::move(host), programVersionLine());
    const AboutTexts& texts = about_->texts();
    setWindowTitle(QString::fromStdString(texts.caption));
    setFixedSize(twipsToPixelsX(kWidth, *this), twipsToPixelsY(kHeight, *this));
    // Every rectangle below is given in twips and turned into pixels by this helper.
    const auto at = [this](double left, double top, double width, double height) {
        return twipsToPixels(left, top, width, height, *this);
    };

    auto* icon = new IconPicture(this);
    icon->setGeometry(at(240, 240, 720, 720));
    label(*this, QStringLiteral("lblTitle"), texts.title, at(kTextLeft, 240, kTextWidth, 480))
        ->setFont(mappedFont(QStringLiteral("MS Sans Serif"), 13.5, true));
    label(*this, QStringLiteral("lblVersion"), texts.version, at(kTextLeft, 780, kTextWidth, 225));
    QLabel* description = label(*this, QStringLiteral("lblDescription"), texts.description,
                                at(kTextLeft, 1125, kTextWidth, 1830));
    // The description wraps inside its fixed rectangle and keeps to its top-left, since it runs to
    // several lines.
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    separator(*this, at(240, 3000, kWidth - 480, 30));
    label(*this, QStringLiteral("lblDisclaimer"), texts.disclaimer,
          at(240, 3120, kWidth - 480, 255))
        ->setAlignment(Qt::AlignHCenter);
    link(*this, QStringLiteral("EmailLink"), texts.email, texts.emailTip,
         at(240, 3390, kWidth - 480, 255), [this] { about_->emailLinkClick(); })
        ->setAlignment(Qt::AlignHCenter);
    // The right-aligned caption ends at 2730 twips, 90 twips left of the web link at 2820.
    label(*this, QStringLiteral("Label1"), "Web site:", at(1830, 3720, 900, 255))
        ->setAlignment(Qt::AlignRight);
    link(*this, QStringLiteral("WebLink"), texts.web, texts.webTip, at(2820, 3720, 3000, 255),
         [this] { about_->webLinkClick(); });
    separator(*this, at(240, 4080, kWidth - 480, 30));

    // Both buttons share one row, starting 2850 and 1500 twips in from the right edge.
    auto* update = new QPushButton(QStringLiteral("Update Check"), this);
    update->setObjectName(QStringLiteral("cmdSysInfo"));
    update->setGeometry(at(kWidth - 2850, 4425, 1260, 375));
    // With autoDefault off, focus on this button does not make it the Enter target; OK stays the
    // default.
    update->setAutoDefault(false);
    connect(update, &QPushButton::clicked, this, [this] { about_->cmdSysInfoClick(); });
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(at(kWidth - 1500, 4425, 1260, 375));
    ok->setDefault(true);
    ok->setFocus(); // Enter closes the box, as before the links took the focus too
    connect(ok, &QPushButton::clicked, this, [this] { about_->cmdOKClick(); });
}

} // namespace korvane
