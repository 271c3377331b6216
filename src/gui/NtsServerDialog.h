#pragma once
// Asks for one of the user's own NTS servers, HOST[:PORT]: the entry is read as it is
// typed (options/OwnNtsServers), the line below tells what it makes of it (the default
// port when none is typed, or what is wrong), and OK takes only a server.

#include <QDialog>

#include <optional>
#include <string>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvane {

class NtsServerDialog : public QDialog {
    Q_OBJECT
public:
    explicit NtsServerDialog(QWidget* parent);

    // "nts://host[:port]" once the entry holds a server.
    std::optional<std::string> server() const { return server_; }

    QLineEdit& entry() { return *entry_; }
    QLabel& hint() { return *hint_; }
    QPushButton& okButton();

private:
    void entryChanged(const QString& text);

    QLineEdit* entry_;
    QLabel* hint_;
    QDialogButtonBox* buttons_;
    std::optional<std::string> server_;
};

} // namespace korvane
