#include "gui/UpdateStatusWindow.h"

#include "gui/Fonts.h"
#include "gui/Twips.h"
#include "gui/WindowFrame.h"
#include "platform/x11/WindowDecorations.h"
#include "update/UpdateMessages.h"

#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace korvane {

namespace {
constexpr double kWidth = 4560, kHeight = 720;
} // namespace

UpdateStatusWindow::UpdateStatusWindow()
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(std::string(kUpdateTitle)));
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
}

void UpdateStatusWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize outer(static_cast<int>(kWidth / twipsPerPixelX(*screen)),
                      static_cast<int>(kHeight / twipsPerPixelY(*screen)));
    const QRect area = screen->geometry();
    move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

} // namespace korvane
