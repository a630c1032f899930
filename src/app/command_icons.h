#pragma once

#include <QIcon>

namespace bidsim::app {

// The command pictures of the main window, drawn in code as one consistent
// set, by their image-list index.
enum class CommandImage {
    New = 0,
    Open = 1,
    Save = 2,
    Preview = 3,
    Print = 4,
    Exit = 6,
    Help = 7,
    Analyse = 8,
    Invalidate = 9,
    Chart = 10,
    AddBidder = 11,
    DeleteBidder = 12,
    Strategy = 13,
    PriceCheck = 14,
};

QIcon commandIcon(CommandImage image);

// The program's own icon (window and task bar), the picture of the
// installed icon.
QIcon applicationIcon();

}  // namespace bidsim::app
