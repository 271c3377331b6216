/*
 * Moves text between std::string and Qt's application clipboard, converting through UTF-8.
 */
#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace korvane {

std::string QtClipboard::text() const {
    // Needs an existing QGuiApplication.
    return QGuiApplication::clipboard()->text().toStdString();
}

void QtClipboard::setText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

} // namespace korvane
