// Writes the program's icon as PNG files of the hicolor theme's sizes, drawn by the same
// code as the tray icon: OUTDIR/<size>x<size>/apps/korvane.png.

#include "gui/ProgramIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvane-render-icons OUTDIR\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(argv[1]).arg(size);
        if (!QDir().mkpath(folder) ||
            !korvane::programIconPixmap(size).save(folder + QStringLiteral("/korvane.png"))) {
            std::fprintf(stderr, "korvane-render-icons: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
