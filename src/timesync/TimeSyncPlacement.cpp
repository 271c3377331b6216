/*
 * Computes the synchronisation window's default top-left corner from the work area and, when
 * known, the open options dialog's measured layout.
 */
#include "timesync/TimeSyncPlacement.h"

#include <cmath>

namespace korvane {

WindowPosition defaultTimeSyncPosition(const WorkArea& workArea,
                                       const std::optional<OptionsDialogLayout>& dialog) {
    if (!dialog)
        return {(workArea.width - kTimeSyncWindowWidth) / 2,
                (workArea.height - kTimeSyncWindowHeight) / 2};
    // Whatever the outer height holds beyond the client area and one border is taken as the
    // caption.
    const double captionHeight = dialog->outerHeight - dialog->clientHeight - dialog->borderWidth;
    WindowPosition position;
    // Centred horizontally on the dialog.
    position.left = dialog->left - (kTimeSyncWindowWidth - dialog->width) / 2;
    position.top = std::trunc(dialog->tabTop + dialog->top + dialog->frameTop + dialog->buttonTop +
                              dialog->buttonHeight + captionHeight);
    if (workArea.height < position.top + kTimeSyncWindowHeight + 30)
        position.top = workArea.height - kTimeSyncWindowHeight - 30;
    return position;
}

} // namespace korvane
