#pragma once

#include <QFile>
#include <QString>

#include <string>

namespace bidsim::project {

// A path as the file system takes it, for the storage layer's file operations.
inline std::string nativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace bidsim::project
