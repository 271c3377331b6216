/*
 * Builds the fixed-size prompt for an NTS server: a caption tied to a line edit, a plain-text
 * hint, and OK and Cancel, in a vertical layout. Every change to the text runs entryChanged. It
 * passes the text to readNtsServerEntry, stores the server it reads, shows its hint, copies the
 * hint to the entry's accessible description, and enables OK only when a server was read.
 */
#include "gui/NtsServerDialog.h"

#include "gui/Fonts.h"
#include "options/OwnNtsServers.h"
#include "platform/x11/OnTop.h"
#include "platform/x11/WindowDecorations.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

NtsServerDialog::NtsServerDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmNtsServer"));
    setWindowTitle(QStringLiteral("Your NTS server"));
    setFont(mappedFont(QStringLiteral("MS Sans Serif"), 8.25));
    setModal(true);
    keepAboveOnTopWindows(*this);
    requestDecorations(*this, FixedBorder::MovableClose);

    // The ampersand makes S the mnemonic, and setBuddy sends that shortcut to the entry.
    auto* caption = new QLabel(QStringLiteral("&Server (HOST[:PORT]):"), this);
    entry_ = new QLineEdit(this);
    caption->setBuddy(entry_);
    entry_->setAccessibleName(QStringLiteral("Server"));
    hint_ = new QLabel(this);
    // Plain text, so the hint is shown as written and never read as rich text.
    hint_->setTextFormat(Qt::PlainText);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(entry_, &QLineEdit::textChanged, this, &NtsServerDialog::entryChanged);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(entry_);
    layout->addWidget(hint_);
    layout->addWidget(buttons_);
    // SetFixedSize pins the dialog to the layout's size hint, so the hint line cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Wide enough for the longest hint, so the line never wraps or clips as one types.
    entry_->setMinimumWidth(fontMetrics().horizontalAdvance(
        QStringLiteral("Keys are exchanged with time.example.org on TCP port 65535.")));
    // One run with empty text sets the first hint and disables OK before anything is typed.
    entryChanged({});
}

QPushButton& NtsServerDialog::okButton() {
    return *buttons_->button(QDialogButtonBox::Ok);
}

void NtsServerDialog::entryChanged(const QString& text) {
    const NtsServerEntry read = readNtsServerEntry(text.toStdString());
    server_ = read.server;
    hint_->setText(QString::fromStdString(read.hint));
    // A screen reader hears the hint with the entry.
    entry_->setAccessibleDescription(hint_->text());
    okButton().setEnabled(server_.has_value());
}

} // namespace korvane
