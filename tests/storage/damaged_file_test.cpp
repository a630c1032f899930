/*
 * Checks setAsideDamagedFile, which moves a file to "<path>.damaged-<stamp>" and returns that
 * name. A taken name gets a "-2" suffix instead, so an earlier kept file is never replaced. A
 * missing file throws FileAccessError and the folder is left as it was.
 */
#include <gtest/gtest.h>

#include "folder_snapshot.h"
#include "storage/damaged_file.h"
#include "storage/safe_file.h"
#include "storage/storage_error.h"
#include "temp_folder.h"

namespace bidsim::storage {
namespace {

using testing::snapshotOf;
using testing::TempFolder;

TEST(DamagedFile, IsKeptBesideUnderANameThatReplacesNothing) {
    TempFolder folder;
    const std::string path = folder.file("BidUnit.but");
    writeFileAtomically(path, "damaged once");
    // Worked example: with stamp "20261213-014500" the first call returns
    // "BidUnit.but.damaged-20261213-014500"; the second, same stamp, returns that name plus "-2".
    EXPECT_EQ(setAsideDamagedFile(path, "20261213-014500"), path + ".damaged-20261213-014500");
    // The same second again: the first kept file stays as it was.
    writeFileAtomically(path, "damaged twice");
    EXPECT_EQ(setAsideDamagedFile(path, "20261213-014500"), path + ".damaged-20261213-014500-2");
    // The file is moved, not copied: nothing remains at the original path.
    EXPECT_FALSE(fileExists(path));
    EXPECT_EQ(readWholeFile(path + ".damaged-20261213-014500"), "damaged once");
    EXPECT_EQ(readWholeFile(path + ".damaged-20261213-014500-2"), "damaged twice");
}

TEST(DamagedFile, AMissingFileIsReportedAndNothingChanges) {
    TempFolder folder;
    writeFileAtomically(folder.file("other"), "x");
    // The unrelated file makes the snapshot non-empty, so the equality below shows nothing was
    // added, removed or changed.
    const auto before = snapshotOf(folder.path());
    EXPECT_THROW(setAsideDamagedFile(folder.file("BidUnit.but"), "20261213-014500"), FileAccessError);
    EXPECT_EQ(snapshotOf(folder.path()), before);
}

}  // namespace
}  // namespace bidsim::storage
