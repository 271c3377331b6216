/*
 * Records every call an OptionsView receives in public fields, so options tests can read what the
 * dialog was told and preset what it reports, such as the tab, the minimised state or the NTS
 * server answer. Numeric fields are FakeField bundles, each holding a real NumberBox over a
 * FakeNumberBoxView and its own clipboard, all on the given scheduler. Item rows live in a map
 * keyed by row number: createItemRow makes them and the other row calls reach them.
 */
#pragma once
// An options dialog view that keeps what it was told, on a screen of 1024 × 768
// pixels at 15 twips each; its fields are real numeric entry fields.

#include "options/FakeNumberBoxView.h"
#include "options/GeneralTab.h"
#include "options/OptionsView.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/VirtualScheduler.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class FakeField {
public:
    // box is declared after view and clipboard, so both exist when the NumberBox constructor takes
    // them.
    explicit FakeField(Scheduler& scheduler) : box(view, clipboard, scheduler) {}
    FakeNumberBoxView view;
    FakeClipboard clipboard;
    NumberBox box;
};

class FakeOptionsView : public OptionsView {
public:
    // One item row. bar stays -1 until setBarValue, and threshold is made by createItemRow.
    struct Row {
        double top = 0;
        BarColours colours;
        std::string caption;
        bool checked = false;
        bool rowEnabled = true;
        bool retired = false;
        int bar = -1;
        std::string barText;
        std::unique_ptr<FakeField> threshold;
    };

    // The scheduler is kept for the threshold fields of rows created later.
    explicit FakeOptionsView(Scheduler& scheduler)
        : transLevelField(scheduler), syncDaysField(scheduler), scheduler_(scheduler) {}

    int shownTab = 0;
    std::vector<int> tabsShown; // every selection, in order
    std::optional<OptionsFocus> focused;
    bool apply = false;
    OptionsLayout layout;
    TwipsPoint place;
    bool isMinimised = false;
    bool closed = false;
    std::array<bool, GeneralTab::kGeneralChecks> general{};
    // Every general check starts enabled, filled by a lambda because std::array has no fill
    // constructor.
    std::array<bool, GeneralTab::kGeneralChecks> generalEnabled = [] {
        std::array<bool, GeneralTab::kGeneralChecks> all{};
        all.fill(true);
        return all;
    }();
    FakeField transLevelField;
    bool transLevelEnabled = true;
    std::map<int, Row> rows;
    std::string resourceMessage;
    std::vector<SystemRow> systemRows;
    ServerTree tree;
    std::vector<ServerNote> notes;
    bool syncAtStart = false;
    bool ntsAgreement = false;
    bool scheduleEnabled = true;
    FakeField syncDaysField;
    bool syncNow = false;
    // What askNtsServer answers, and how often it was asked.
    std::optional<std::string> ntsServerAnswer;
    int ntsServerAsked = 0;

    int tab() const override { return shownTab; }
    void selectTab(int tab) override {
        shownTab = tab;
        tabsShown.push_back(tab);
    }
    void focus(OptionsFocus control) override { focused = control; }
    void setApplyEnabled(bool enabled) override { apply = enabled; }
    void setLayout(const OptionsLayout& value) override { layout = value; }
    // 15360 × 11520 twips is 1024 × 768 pixels at 15 twips each.
    TwipsRect screenArea() const override { return {0, 0, 15360, 11520}; }
    Point screenPixels() const override { return {1024, 768}; }
    void moveTo(double left, double top) override { place = {left, top}; }
    bool minimised() const override { return isMinimised; }
    void closeWindow() override { closed = true; }

    void setGeneralCheck(int index, bool checked) override { general.at(index) = checked; }
    void setGeneralCheckEnabled(int index, bool enabled) override {
        generalEnabled.at(index) = enabled;
    }
    NumberBox& transLevel() override { return transLevelField.box; }
    void setTransLevelEnabled(bool enabled) override { transLevelEnabled = enabled; }

    void createItemRow(int row, double top, BarColours colours) override {
        // operator[] makes the row if it is missing. Making it again keeps its caption, check and
        // bar but replaces the threshold field with a fresh one.
        Row& created = rows[row];
        created.top = top;
        created.colours = colours;
        created.threshold = std::make_unique<FakeField>(scheduler_);
    }
    // Removing erases the row, while retiring only marks it. The calls using rows.at throw
    // std::out_of_range for a row never created or already removed.
    void removeItemRow(int row) override { rows.erase(row); }
    void retireItemRow(int row) override { rows.at(row).retired = true; }
    void showResourceMessage(const std::string& text) override { resourceMessage = text; }
    void setItemCaption(int row, const std::string& caption) override {
        rows.at(row).caption = caption;
    }
    void setItemCheck(int row, bool checked) override { rows.at(row).checked = checked; }
    void setItemRowEnabled(int row, bool enabled) override { rows.at(row).rowEnabled = enabled; }
    void setBarValue(int row, int percent) override { rows.at(row).bar = percent; }
    void setBarText(int row, const std::string& text) override { rows.at(row).barText = text; }
    NumberBox& threshold(int row) override { return rows.at(row).threshold->box; }

    void setSystemRows(const std::vector<SystemRow>& value) override { systemRows = value; }

    void showServerTree(const ServerTree& value) override { tree = value; }
    void setServerNotes(const std::vector<ServerNote>& value) override { notes = value; }
    std::optional<std::string> askNtsServer() override {
        // Every ask is counted and gets ntsServerAnswer, which is empty unless a test sets it.
        ++ntsServerAsked;
        return ntsServerAnswer;
    }
    void setSyncAtStart(bool checked) override { syncAtStart = checked; }
    void setScheduleEnabled(bool enabled) override { scheduleEnabled = enabled; }
    NumberBox& syncDays() override { return syncDaysField.box; }
    void setSyncNowEnabled(bool enabled) override { syncNow = enabled; }
    void setNtsAgreement(bool checked) override { ntsAgreement = checked; }

    // Reads what the row's threshold box shows, through its fake view.
    std::string thresholdText(int row) const { return rows.at(row).threshold->view.shown; }

private:
    Scheduler& scheduler_;
};

} // namespace korvane
