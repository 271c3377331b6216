#include "gui/IconFiguresPicture.h"
#include "gui/TrayIconView.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace korvane {
namespace {

bool greenish(QColor c) {
    return c.green() > 150 && c.red() < 90 && c.blue() < 90;
}
bool reddish(QColor c) {
    return c.red() > 190 && c.green() < 90 && c.blue() < 90;
}
bool dark(QColor c) {
    return c.red() < 60 && c.green() < 60 && c.blue() < 60 && c.alpha() > 150;
}

// At every size: a full CPU bar runs from green at its bottom to red at its top; an
// empty memory bar is its dark frame alone; the dial shows left of the bars.
TEST(IconFiguresPicture, TheBarsRunFromGreenAtTheBottomToRedAtTheTop) {
    for (const int pixels : {16, 22, 32, 44, 64}) {
        const QImage image = iconFiguresPixmap({100, 0}, pixels).toImage();
        ASSERT_EQ(image.size(), QSize(pixels, pixels));
        const IconBarLayout layout = iconBarLayout(pixels);
        const int cpuMiddle = layout.cpu.left + layout.cpu.width / 2;
        const int memoryMiddle = layout.memory.left + layout.memory.width / 2;
        const int top = layout.border;
        const int bottom = pixels - 1 - layout.border;
        EXPECT_TRUE(reddish(image.pixelColor(cpuMiddle, top))) << pixels;
        EXPECT_TRUE(greenish(image.pixelColor(cpuMiddle, bottom))) << pixels;
        EXPECT_TRUE(dark(image.pixelColor(memoryMiddle, bottom))) << pixels;
        EXPECT_TRUE(dark(image.pixelColor(memoryMiddle, top))) << pixels;
        // The dial's blue face at the middle of its left half.
        const QColor face = image.pixelColor(pixels / 4, pixels / 2);
        EXPECT_GT(face.blue(), 150) << pixels;
        EXPECT_LT(face.red(), 80) << pixels;
    }
}

// A bar filled to a figure has exactly its pixels coloured, counted from the bottom.
TEST(IconFiguresPicture, ABarIsFilledToItsFigureInWholePixels) {
    const int pixels = 22;
    const IconBarLayout layout = iconBarLayout(pixels);
    for (const int percent : {0, 5, 50, 97}) {
        const QImage image =
            iconFiguresPixmap({0, static_cast<std::int16_t>(percent)}, pixels).toImage();
        const int x = layout.memory.left + layout.border;
        int coloured = 0;
        for (int y = 0; y < pixels; ++y)
            coloured += !dark(image.pixelColor(x, y));
        EXPECT_EQ(coloured, filledPixels(percent, layout)) << percent;
    }
}

// Drawn at the device's pixels: a scale of 2 gets a picture of twice the size, not one
// enlarged.
TEST(IconFiguresPicture, TheIconIsDrawnAtTheDevicePixelRatio) {
    const QIcon icon = iconFiguresIcon({100, 100});
    QList<QSize> sizes;
    for (const int size : kIconFigureSizes)
        sizes.append(QSize(size, size));
    EXPECT_EQ(icon.availableSizes(), sizes);
    EXPECT_EQ(icon.pixmap(QSize(48, 48)).toImage(), iconFiguresPixmap({100, 100}, 48).toImage());

    QImage canvas(44, 44, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(2);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        icon.paint(&painter, QRect(0, 0, 22, 22));
    }
    QImage direct = iconFiguresPixmap({100, 100}, 44).toImage().convertToFormat(canvas.format());
    direct.setDevicePixelRatio(2);
    EXPECT_EQ(canvas, direct);
}

// Off, the icon is the program's own again; with no XEmbed tray the largest picture
// sent to a StatusNotifierItem host decides when to draw again.
TEST(IconFiguresPicture, TheTrayIconViewSwitchesBetweenTheFiguresAndTheProgramIcon) {
    TrayIconView view;
    EXPECT_EQ(view.iconPixels(), 64);
    view.showIconFigures({50, 50});
    EXPECT_EQ(view.icon().icon().pixmap(QSize(32, 32)).toImage(),
              iconFiguresPixmap({50, 50}, 32).toImage());
    view.showProgramIcon();
    EXPECT_NE(view.icon().icon().pixmap(QSize(32, 32)).toImage(),
              iconFiguresPixmap({50, 50}, 32).toImage());
}

} // namespace
} // namespace korvane
