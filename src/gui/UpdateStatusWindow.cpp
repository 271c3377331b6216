/*
 * Builds the download notice from a centred label above a row holding the progress text and
 * Cancel, fixes its outer size in twips and centres it on its screen on each show. The Cancel
 * button, Escape and a close all end in reject, which runs the cancel callback before QDialog
 * closes the window; WA_DeleteOnClose then deletes it. showProgress rewrites the received count.
 */
#include "gui/UpdateStatusWindow.h"

#include "gui/Fonts.h"
#include "gui/Twips.h"
#include "gui/WindowFrame.h"
#include "platform/x11/WindowDecorations.h"
#include "update/UpdateMessages.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

namespace {
// The notice's 720 twips, and a row for the progress and the Cancel button below.
constexpr double kWidth = 4560, kHeight = 720 + 540;
} // namespace

UpdateStatusWindow::UpdateStatusWindow(std::function<void()> cancel)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      cancel_(std::move(cancel)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(std::string(kUpdateTitle)));
    // At 96 DPI the outer size is 4560 / 15 = 304 by 1260 / 15 = 84 pixels.
    keepOuterSize(*this, kWidth, kHeight);
    requestDecorations(*this, FixedBorder::TitleOnly);
    // The download runs in the background; the pointer says so over the notice.
    setCursor(Qt::WaitCursor);

    auto* label = new QLabel(QStringLiteral("Downloading Update File"), this);
    label->setFont(mappedFont(QStringLiteral("MS Sans Serif"), 18));
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    label->setAutoFillBackground(false);
    progress_ = new QLabel(this);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    // The arrow cursor over the button overrides the wait cursor set on the window.
    cancelButton->setCursor(Qt::ArrowCursor);
    connect(cancelButton, &QPushButton::clicked, this, &UpdateStatusWindow::reject);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 8, 4);
    row->addWidget(progress_, 1);
    row->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label, 1);
    layout->addLayout(row);
    // Starts at "0 KB received".
    showProgress(0);
}

void UpdateStatusWindow::showProgress(std::uint64_t received) {
    progress_->setText(
        QLocale(QLocale::English).toString(static_cast<qulonglong>(received / 1024)) +
        QStringLiteral(" KB received"));
}

void UpdateStatusWindow::reject() {
    // A copy: the download it stops may close this window and drop the original.
    if (const std::function<void()> cancel = cancel_)
        cancel();
    QDialog::reject();
}

void UpdateStatusWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Falls back to the primary screen while the widget has none; with no screen at all the window
    // stays where it is.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Centres the outer size taken from the twip constants, frame included, truncated to whole
    // pixels; screen geometry is used, so panels are not excluded from the area.
    const QSize outer(static_cast<int>(kWidth / twipsPerPixelX(*screen)),
                      static_cast<int>(kHeight / twipsPerPixelY(*screen)));
    const QRect area = screen->geometry();
    move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

} // namespace korvane
