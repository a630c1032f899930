#pragma once

#include <QString>

#include "grid/grid.h"

class QWidget;

namespace bidsim::project {

// Loads the bidder registry file at `path` into `registry`; false when there
// is no such file. A file whose content is damaged is named to the user with
// the offer to start an empty registry: on Yes the damaged file is kept
// beside as "NAME.damaged-YYYYMMDD-HHMMSS" and false is returned, on No a
// StorageError naming the file goes to the caller. A file that cannot be
// read at all (a folder, no permission, too large) throws as it is.
bool readBidderRegistryFile(grid::Grid& registry, const QString& path, QWidget* parent);

}  // namespace bidsim::project
