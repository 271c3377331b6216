// The yardstick of scripts/bench_footprint.sh: a bare Qt Widgets tray program, an icon
// with a 20-entry menu; with "window", also a small translucent on-top window with four
// bars repainted every 900 ms, as Korvane's monitor window is.

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <cstring>

namespace {

QIcon drawnIcon() {
    QPixmap picture(32, 32);
    picture.fill(Qt::darkBlue);
    QPainter painter(&picture);
    painter.fillRect(8, 8, 16, 16, Qt::yellow);
    return QIcon(picture);
}

class BarsWindow : public QWidget {
public:
    BarsWindow() : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint) {
        setWindowTitle(QStringLiteral("Minimal tray"));
        resize(240, 110);
        setWindowOpacity(0.75);
        timer_.setInterval(900);
        connect(&timer_, &QTimer::timeout, this, [this] {
            ++tick_;
            update();
        });
        timer_.start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int row = 0; row < 4; ++row) {
            const int percent = (tick_ * 7 + row * 23) % 100;
            painter.drawText(8, 20 + row * 24, QStringLiteral("Item %1").arg(row));
            painter.fillRect(80, 8 + row * 24, percent * 150 / 100, 16, Qt::darkGreen);
            painter.drawText(90, 20 + row * 24, QStringLiteral("%1%").arg(percent));
        }
    }

private:
    QTimer timer_;
    int tick_ = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    QMenu menu;
    for (int entry = 1; entry <= 20; ++entry)
        menu.addAction(QStringLiteral("Entry %1").arg(entry));
    QSystemTrayIcon icon(drawnIcon());
    icon.setContextMenu(&menu);
    icon.show();
    BarsWindow window;
    if (argc > 1 && std::strcmp(argv[1], "window") == 0)
        window.show();
    return application.exec();
}
