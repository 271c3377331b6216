/*
 * Declares the Qt dialog behind OptionsView: Options, held in options_, calls the overridden view
 * methods to fill, enable and lay out the widgets, while the reference accessors hand each widget
 * to outside code. The widgets are kept as raw pointers, and item rows sit in a map keyed by row
 * number, so a row can be created, retired or removed without disturbing the others. Every
 * accessor assumes its widget already exists.
 */
#pragma once
// The options dialog on Qt: a fixed, modeless dialog with the four tab pages, OK
// (the default button), Cancel and Apply. It forwards the user's events to Options
// and its tabs, and deletes itself once closed.

#include "gui/NumberBoxWidget.h"
#include "gui/StatBar.h"
#include "options/Options.h"
#include "timesync/TimeSyncHost.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <map>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabBar;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QTableWidget;

namespace korvane {

class OptionsDialog : public QDialog, public OptionsView {
    Q_OBJECT
public:
    OptionsDialog(OptionsContext context, Clipboard& clipboard);
    ~OptionsDialog() override;

    // Each accessor dereferences a stored pointer with no null check, so it must only be called
    // once that widget has been created.
    Options& options() { return *options_; }
    QTabWidget& tabs() { return *tabs_; }
    // The array is indexed without a bounds check, so index must be below
    // GeneralTab::kGeneralChecks.
    QCheckBox& generalCheck(int index) { return *general_[index]; }
    // The row accessors use std::map::at, so a row number with no entry throws std::out_of_range
    // instead of creating an empty row.
    QCheckBox& itemCheck(int row) { return *rows_.at(row).check; }
    StatBar& bar(int row) { return *rows_.at(row).bar; }
    NumberBoxWidget& thresholdField(int row) { return *rows_.at(row).threshold; }
    NumberBoxWidget& transLevelField() { return *transLevel_; }
    QPushButton& okButton() { return *ok_; }
    QPushButton& cancelButton() { return *cancel_; }
    QPushButton& applyButton() { return *apply_; }
    QCheckBox& syncAtStartCheck() { return *syncAtStart_; }
    NumberBoxWidget& syncDaysField() { return *syncDays_; }
    QTreeWidget& serverTree() { return *serverTree_; }
    QTableWidget& serverNotes() { return *notes_; }
    QPushButton& syncNowButton() { return *syncNow_; }
    QCheckBox& ntsAgreementCheck() { return *ntsAgreement_; }
    // Where "Synchronize Now" lies on screen, for the synchronisation window it opens.
    OptionsDialogLayout syncNowLayout() const;
    const std::vector<std::pair<QLabel*, QLabel*>>& systemLabels() const { return systemLabels_; }

    int tab() const override;
    void selectTab(int tab) override;
    void focus(OptionsFocus control) override;
    void setApplyEnabled(bool enabled) override;
    void setLayout(const OptionsLayout& layout) override;
    TwipsRect screenArea() const override;
    Point screenPixels() const override;
    void moveTo(double left, double top) override;
    bool minimised() const override;
    void closeWindow() override;

    void setGeneralCheck(int index, bool checked) override;
    void setGeneralCheckEnabled(int index, bool enabled) override;
    NumberBox& transLevel() override;
    void setTransLevelEnabled(bool enabled) override;

    void createItemRow(int row, double top, BarColours colours) override;
    void removeItemRow(int row) override;
    void retireItemRow(int row) override;
    void showResourceMessage(const std::string& text) override;
    void setItemCaption(int row, const std::string& caption) override;
    void setItemCheck(int row, bool checked) override;
    void setItemRowEnabled(int row, bool enabled) override;
    void setBarValue(int row, int percent) override;
    void setBarText(int row, const std::string& text) override;
    NumberBox& threshold(int row) override;

    void setSystemRows(const std::vector<SystemRow>& rows) override;

    void showServerTree(const ServerTree& tree) override;
    void setServerNotes(const std::vector<ServerNote>& notes) override;
    std::optional<std::string> askNtsServer() override;
    void setSyncAtStart(bool checked) override;
    void setScheduleEnabled(bool enabled) override;
    NumberBox& syncDays() override;
    void setSyncNowEnabled(bool enabled) override;
    void setNtsAgreement(bool checked) override;

    // QDialog calls reject when Escape is pressed or the dialog is cancelled, so this override
    // decides what happens in those cases.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double pageShortfall(double tabHeight) const;
    std::optional<OptionsLayout> askedLayout_;
    double appliedTabHeight_ = 0;
    // Holds the widgets of one item row. Each pointer starts null, and parts() returns the five of
    // them together in a fixed-size array.
    struct ItemRow {
        QCheckBox* check = nullptr;
        StatBar* bar = nullptr;
        NumberBoxWidget* threshold = nullptr;
        QToolButton* up = nullptr;
        QToolButton* down = nullptr;

        std::array<QWidget*, 5> parts() const;
    };

    QRect pixels(double left, double top, double width, double height) const;
    void place(QWidget& widget, double left, double top, double width, double height) const;
    void buildGeneralPage();
    void buildItemsPage();
    void buildTimeSyncPage();
    void buildButtons();
    QTreeWidgetItem* addNode(const ServerTreeNode& node, QTreeWidgetItem* parent);
    static bool isAddNtsServer(const QTreeWidgetItem* item);
    std::pair<QToolButton*, QToolButton*> arrows(QWidget& parent, double left, double top,
                                                 NumberBoxWidget& field);
    void orderFocusChain();
    void followTabStripRule();

    // A reference to the caller's Clipboard, which must outlive the dialog.
    Clipboard& clipboard_;
    // A reference member, so the constructor must bind it in its initialiser list, and the dialog
    // cannot be copy-assigned.
    Scheduler& scheduler_;
    QTabWidget* tabs_;
    QTabBar* tabStrip_;
    QWidget* generalPage_;
    QWidget* itemsPage_;
    QWidget* systemPage_;
    QWidget* timeSyncPage_;
    // Value-initialised, so every entry is null until its check box is stored.
    std::array<QCheckBox*, GeneralTab::kGeneralChecks> general_{};
    NumberBoxWidget* transLevel_ = nullptr;
    std::vector<QWidget*> transLevelParts_;
    // A std::map keeps rows ordered by row number, and the keys may have gaps after a row is
    // removed.
    std::map<int, ItemRow> rows_;
    QLabel* resourceMessage_ = nullptr;
    std::vector<std::pair<QLabel*, QLabel*>> systemLabels_;
    QGroupBox* serverFrame_ = nullptr;
    QGroupBox* syncFrame_ = nullptr;
    QTreeWidget* serverTree_ = nullptr;
    QTableWidget* notes_ = nullptr;
    QCheckBox* syncAtStart_ = nullptr;
    QCheckBox* ntsAgreement_ = nullptr;
    NumberBoxWidget* syncDays_ = nullptr;
    std::vector<QWidget*> scheduleParts_;
    QPushButton* syncNow_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* apply_ = nullptr;
    // Owned by the dialog and destroyed with it, so Options must not outlive this window.
    std::unique_ptr<Options> options_;
    bool activated_ = false;
    bool closing_ = false;
};

} // namespace korvane
