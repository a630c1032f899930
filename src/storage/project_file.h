#pragma once

#include <array>
#include <string>
#include <string_view>

#include "evaluation/project.h"
#include "evaluation/project_info.h"
#include "grid/grid.h"
#include "storage/storage_error.h"

namespace bidsim::storage {

using evaluation::CivilDate;
using evaluation::ProjectFields;
using evaluation::ProjectInfo;

inline constexpr std::size_t kProjectTextCount = 17;

// Writes the project's sheet and texts; the previous file survives any failure.
void saveProjectFile(const std::string& path, const evaluation::Project& project);
std::string saveProjectToBytes(const evaluation::Project& project);

// Loads into a fresh project. On failure throws StorageError; the sheet and
// texts read before the failure keep their loaded values, later texts keep
// the values they had. A damaged extension block is found before anything is
// applied and changes nothing; so does a stored method that this machine does
// not have or that cannot run. The file's loader throws FileAccessError whose
// Chinese text names the file and what is wrong with it.
void loadProjectFile(const std::string& path, evaluation::Project& project);
void loadProjectFromBytes(std::string_view bytes, evaluation::Project& project);

// The file's parts: the sheet (fixed rows and columns included), the 17
// project texts, and the extension block when the project holds more than
// the texts can say (see project_extension.h).
void saveProjectFile(const std::string& path, const grid::Grid& sheet, const ProjectFields& fields);
std::string saveProjectToBytes(const grid::Grid& sheet, const ProjectFields& fields);

// Loads into a fresh window's sheet and fields. On failure throws StorageError;
// the sheet and texts applied before the failure keep their loaded values,
// later ones keep the values `fields` had.
void loadProjectFile(const std::string& path, grid::Grid& sheet, ProjectFields& fields);
void loadProjectFromBytes(std::string_view bytes, grid::Grid& sheet, ProjectFields& fields);

// The bid date in the program's short date form "yyyy/M/d".
std::string formatShortDate(const CivilDate& date);
// Accepts "yyyy/M/d" and "yyyy-M-d" naming a real calendar date; otherwise
// StorageError "'text' is not a valid date".
CivilDate parseShortDate(std::string_view text);
bool isValidDate(const CivilDate& date);

// The 17 texts in file order, UTF-8.
std::array<std::string, kProjectTextCount> projectTexts(const ProjectFields& fields);
// Applies text number `index` (0-based, file order) as loading does: dates and
// rule indexes are checked and a failure throws without changing that field.
void applyProjectText(ProjectFields& fields, std::size_t index, const std::string& text);
// Applies all 17 in order; stops at the first failure, earlier texts applied.
void applyProjectTexts(ProjectFields& fields, const std::array<std::string, kProjectTextCount>& texts);

}  // namespace bidsim::storage
