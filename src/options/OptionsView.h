#pragma once
// What the options dialog draws: four tabs ("Options", "Statistics", "System",
// "Time Sync") above OK, Cancel and Apply. Geometry is in twips; item rows are placed
// at the tops the dialog gives, inside their tab. The view forwards the user's events
// to Options and its tabs; nothing the dialog sets here is reported back as an event.

#include "core/Geometry.h"
#include "items/BarColours.h"
#include "options/NumberBox.h"
#include "options/ServerTree.h"
#include "options/TimeServerTab.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

enum class OptionsFocus { FirstGeneralCheck, FirstItemCheck, OkButton, ServerTree };

// Outer height of the dialog, the buttons' top and the tab control's height.
struct OptionsLayout {
    double height = 0;
    double buttonTop = 0;
    double tabHeight = 0;

    bool operator==(const OptionsLayout&) const = default;
};

struct SystemRow {
    std::string caption;
    std::string value; // may hold a line break

    bool operator==(const SystemRow&) const = default;
};

class OptionsView {
public:
    virtual ~OptionsView() = default;

    virtual int tab() const = 0;
    virtual void selectTab(int tab) = 0;
    virtual void focus(OptionsFocus control) = 0;
    virtual void setApplyEnabled(bool enabled) = 0;
    virtual void setLayout(const OptionsLayout& layout) = 0;
    virtual TwipsRect screenArea() const = 0;
    virtual Point screenPixels() const = 0;
    virtual void moveTo(double left, double top) = 0;
    virtual bool minimised() const = 0;
    virtual void closeWindow() = 0;

    // General options, by the check box numbers 0 to 9.
    virtual void setGeneralCheck(int index, bool checked) = 0;
    virtual void setGeneralCheckEnabled(int index, bool enabled) = 0;
    virtual NumberBox& transLevel() = 0;
    // The level field, its arrows and its two labels.
    virtual void setTransLevelEnabled(bool enabled) = 0;

    // Monitored items: check box, bar, threshold field and arrows per row.
    virtual void createItemRow(int row, double top, BarColours colours) = 0;
    virtual void removeItemRow(int row) = 0;
    // The row takes no part any more: hidden, disabled, out of the tab order.
    virtual void retireItemRow(int row) = 0;
    virtual void showResourceMessage(const std::string& text) = 0;
    virtual void setItemCaption(int row, const std::string& caption) = 0;
    virtual void setItemCheck(int row, bool checked) = 0;
    // The row's check box, threshold field and arrows; the bar goes on showing the figure.
    virtual void setItemRowEnabled(int row, bool enabled) = 0;
    virtual void setBarValue(int row, int percent) = 0;
    // Written on the bar in place of the per cent; empty for the per cent.
    virtual void setBarText(int row, const std::string& text) = 0;
    virtual NumberBox& threshold(int row) = 0;

    // The system page, every row top to bottom.
    virtual void setSystemRows(const std::vector<SystemRow>& rows) = 0;

    // The time-server tab.
    virtual void showServerTree(const ServerTree& tree) = 0;
    virtual void setServerNotes(const std::vector<ServerNote>& notes) = 0;
    // Asks for one of the user's own NTS servers (HOST[:PORT], read as it is typed by
    // readNtsServerEntry); nothing when the user cancels.
    virtual std::optional<std::string> askNtsServer() = 0;
    virtual void setSyncAtStart(bool checked) = 0;
    // "Synchronize every", the days field, its arrows and "days".
    virtual void setScheduleEnabled(bool enabled) = 0;
    virtual NumberBox& syncDays() = 0;
    virtual void setSyncNowEnabled(bool enabled) = 0;
    // "Ask all NTS operators and set the clock only when most agree"
    virtual void setNtsAgreement(bool checked) = 0;
};

} // namespace korvane
