/*
 * These tests check the list of recently opened project paths kept in a section of an INI file in
 * a temporary folder. Each remember or forget call returns the new list and rewrites only that
 * section, so other sections, comments and encoded texts stay byte for byte. readRecentFiles reads
 * the section back. The cases cover the limit of eight entries, ordering, repeats, hand-edited
 * keys, refused paths and a folder that cannot be written.
 */
#include <gtest/gtest.h>

#include "storage/recent_files.h"
#include "storage/safe_file.h"
#include "storage/storage_error.h"
#include "temp_folder.h"

namespace bidsim::storage {
namespace {

using testing::TempFolder;
using List = std::vector<std::string>;

class RecentFiles : public ::testing::Test {
protected:
    std::string ini() const { return folder_.file("CONFIG.ini"); }

    TempFolder folder_;
};

// Reading is passive: a missing file gives an empty list and is not created.
TEST_F(RecentFiles, WithoutAFileTheListIsEmptyAndNothingIsCreated) {
    EXPECT_TRUE(readRecentFiles(ini()).empty());
    EXPECT_FALSE(fileExists(ini()));
}

// Ten paths are remembered, but only the eight latest stay, newest first, so 1 and 2 drop out.
TEST_F(RecentFiles, TheLatestComesFirstOnceAndOnlyEightAreKept) {
    for (int n = 1; n <= 10; ++n) rememberRecentFile(ini(), "/p/" + std::to_string(n) + ".qtd");
    EXPECT_EQ(readRecentFiles(ini()),
              (List{"/p/10.qtd", "/p/9.qtd", "/p/8.qtd", "/p/7.qtd", "/p/6.qtd", "/p/5.qtd", "/p/4.qtd", "/p/3.qtd"}));
    // Opening one again moves it to the front without a second entry.
    EXPECT_EQ(rememberRecentFile(ini(), "/p/5.qtd"),
              (List{"/p/5.qtd", "/p/10.qtd", "/p/9.qtd", "/p/8.qtd", "/p/7.qtd", "/p/6.qtd", "/p/4.qtd", "/p/3.qtd"}));
    // Paths differing in letter case are different files.
    EXPECT_EQ(rememberRecentFile(ini(), "/p/5.QTD").size(), 8u);
    // Before this call the list was 5, 10, 9, 8, 7, 6, 4, 3. "/p/5.QTD" is a new entry, so the
    // oldest, "/p/3.qtd", drops to keep the count at 8.
    EXPECT_EQ(readRecentFiles(ini()).front(), "/p/5.QTD");
}

// The existing text uses CRLF and holds a comment line and encoded bytes, so any rewrite of it
// would show in the prefix check below.
TEST_F(RecentFiles, KeepsItsOwnSectionAndLeavesEverythingElseAsItWas) {
    const std::string before = "; display\r\n[System]\r\nRowHigh=25\r\nFontName=\xBA\xDA\xCC\xE5\r\nFontSize=12\r\n";
    writeFileAtomically(ini(), before);
    rememberRecentFile(ini(), "/home/用户/城南小学.qtd");
    rememberRecentFile(ini(), "/home/b.qtd");
    const std::string after = readWholeFile(ini());
    EXPECT_EQ(after.substr(0, before.size()), before);
    // Paths are written in code page 936 like the file's other texts.
    EXPECT_EQ(after.substr(before.size()),
              "[RecentFiles]\r\nFile1=/home/b.qtd\r\nFile2=/home/\xD3\xC3\xBB\xA7/\xB3\xC7\xC4\xCF\xD0\xA1\xD1\xA7.qtd\r\n");
    // Forgetting every path leaves an empty section header, not the file as it was before.
    forgetRecentFile(ini(), "/home/b.qtd");
    forgetRecentFile(ini(), "/home/用户/城南小学.qtd");
    EXPECT_EQ(readWholeFile(ini()), before + "[RecentFiles]\r\n");
}

TEST_F(RecentFiles, ForgettingTakesOnlyThatPathOut) {
    for (const char* p : {"/a.qtd", "/b.qtd", "/c.qtd"}) rememberRecentFile(ini(), p);
    EXPECT_EQ(forgetRecentFile(ini(), "/b.qtd"), (List{"/c.qtd", "/a.qtd"}));
    EXPECT_EQ(forgetRecentFile(ini(), "/not-there.qtd"), (List{"/c.qtd", "/a.qtd"}));
    EXPECT_EQ(readRecentFiles(ini()), (List{"/c.qtd", "/a.qtd"}));
}

// Section and key names match in any case. File2 is empty and File4 repeats /a.qtd, so both are
// skipped, and File9 lies outside the eight slots, so it is ignored.
TEST_F(RecentFiles, AHandEditedListIsReadWithoutGapsOrRepeats) {
    writeFileAtomically(ini(), "[recentfiles]\nfile3=/c.qtd\nFile1=/a.qtd\nFile2=\nFile4=/a.qtd\nFile9=/z.qtd\n");
    EXPECT_EQ(readRecentFiles(ini()), (List{"/a.qtd", "/c.qtd"}));
    // The next change writes the list back in order, without the gap and the repeat.
    rememberRecentFile(ini(), "/d.qtd");
    EXPECT_EQ(readRecentFiles(ini()), (List{"/d.qtd", "/a.qtd", "/c.qtd"}));
    // Lines are rewritten in place. File3 keeps /c.qtd and stays first, File1 and File2 take
    // /d.qtd and /a.qtd, and the repeated File4 goes. File9 stays untouched. Key names come out as
    // "File", but the section header keeps its lower case.
    EXPECT_EQ(readWholeFile(ini()), "[recentfiles]\r\nFile3=/c.qtd\r\nFile1=/d.qtd\r\nFile2=/a.qtd\r\nFile9=/z.qtd\r\n");
}

// The returned list comes from what the file holds, so the entry another program wrote stays
// behind the new one.
TEST_F(RecentFiles, TwoProgramsAddToOneList) {
    rememberRecentFile(ini(), "/first-program.qtd");
    // A second program, started before, remembers its own file: the first one's stays.
    EXPECT_EQ(rememberRecentFile(ini(), "/second-program.qtd"), (List{"/second-program.qtd", "/first-program.qtd"}));
}

TEST_F(RecentFiles, APathWithALineBreakIsNotKept) {
    rememberRecentFile(ini(), "/a.qtd");
    // Written as is, the line break would end the entry and start a section of its own. The path
    // is dropped without an error, and the list and the file stay unchanged.
    EXPECT_EQ(rememberRecentFile(ini(), "/x\n[System]\nRowHigh=1.qtd"), (List{"/a.qtd"}));
    EXPECT_EQ(readWholeFile(ini()), "[RecentFiles]\r\nFile1=/a.qtd\r\n");
}

// A missing parent folder is reported as a StorageError and is not created.
TEST_F(RecentFiles, AnUnwritableFolderThrows) {
    EXPECT_THROW(rememberRecentFile(folder_.file("no-such-folder/CONFIG.ini"), "/a.qtd"), StorageError);
}

}  // namespace
}  // namespace bidsim::storage
