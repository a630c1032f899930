/*
 * These tests check reading and writing the [System] section of an INI file that holds the display
 * settings. readDisplaySettings gives typed values, using defaults where a value is missing or
 * unusable. readSettingsDialogValues keeps the font size as raw text for editing. writeSettings
 * rewrites only three keys and keeps the rest of the file. Encoded font names, font name length,
 * line ends and refused values are covered.
 */
#include <gtest/gtest.h>

#include "storage/safe_file.h"
#include "storage/settings_file.h"
#include "temp_folder.h"

namespace bidsim::storage {
namespace {

using testing::TempFolder;

class SettingsFile : public ::testing::Test {
protected:
    std::string path() const { return folder_.file("CONFIG.ini"); }
    void writeIni(const std::string& bytes) const { writeFileAtomically(path(), bytes); }

    TempFolder folder_;
};

// Both readers fall back to a row height of 19 and a size of 9. Only the dialog reader gives the
// size as text.
TEST_F(SettingsFile, WithoutAFileEveryReaderGivesTheDefaultsAndNothingIsCreated) {
    const DisplaySettings s = readDisplaySettings(path());
    EXPECT_EQ(s.rowHeight, 19);
    EXPECT_EQ(s.fontName, "宋体");
    EXPECT_EQ(s.fontSize, 9);
    const SettingsDialogValues v = readSettingsDialogValues(path());
    EXPECT_EQ(v.rowHeight, 19);
    EXPECT_EQ(v.fontName, "宋体");
    EXPECT_EQ(v.fontSize, "9");
    EXPECT_FALSE(fileExists(path()));
}

TEST_F(SettingsFile, ConfirmingTheDefaultsCreatesTheSystemSection) {
    writeSettings(path(), 19, "宋体", "9");
    // The font name is written as encoded bytes, not UTF-8, with CRLF line ends.
    EXPECT_EQ(readWholeFile(path()), "[System]\r\nRowHigh=19\r\nFontName=\xCB\xCE\xCC\xE5\r\nFontSize=9\r\n");
}

TEST_F(SettingsFile, ReadsValuesWhateverTheLineEndsAndNameCase) {
    struct Case {
        const char* name;
        std::string file;
        DisplaySettings display;
        SettingsDialogValues dialog;
    };
    const Case cases[] = {
        {"CRLF", "[System]\r\nRowHigh=25\r\nFontName=\xBA\xDA\xCC\xE5\r\nFontSize=12\r\n", {25, "黑体", 12}, {25, "黑体", "12"}},
        {"LF, other case, blanks", "[ system ]\n rowhigh = 30 \nFONTNAME=Arial\nfontsize=  11\n", {30, "Arial", 11}, {30, "Arial", "11"}},
        {"no integers", "[System]\nRowHigh=abc\nFontSize=9.5\n", {19, "宋体", 9}, {19, "宋体", "9.5"}},
        {"negative and zero", "[System]\nRowHigh=-4\nFontSize=0\n", {-4, "宋体", 0}, {-4, "宋体", "0"}},
        {"quoted and empty", "[System]\nFontName=\"Courier New\"\nFontSize=\n", {19, "Courier New", 9}, {19, "Courier New", ""}},
        {"keys in another section", "[Other]\nRowHigh=40\n[System]\n;RowHigh=50\nFontSize=10\n", {19, "宋体", 10}, {19, "宋体", "10"}},
        {"first of repeated keys", "[System]\nRowHigh=21\nRowHigh=22\n", {21, "宋体", 9}, {21, "宋体", "9"}},
        {"out of range", "[System]\nRowHigh=99999999999\n", {19, "宋体", 9}, {19, "宋体", "9"}},
    };
    for (const Case& c : cases) {
        writeIni(c.file);
        const DisplaySettings s = readDisplaySettings(path());
        EXPECT_EQ(s.rowHeight, c.display.rowHeight) << c.name;
        EXPECT_EQ(s.fontName, c.display.fontName) << c.name;
        EXPECT_EQ(s.fontSize, c.display.fontSize) << c.name;
        const SettingsDialogValues v = readSettingsDialogValues(path());
        EXPECT_EQ(v.rowHeight, c.dialog.rowHeight) << c.name;
        EXPECT_EQ(v.fontName, c.dialog.fontName) << c.name;
        EXPECT_EQ(v.fontSize, c.dialog.fontSize) << c.name;
    }
}

TEST_F(SettingsFile, TheMainWindowKeepsAt255BytesOfTheFontNameAtACharacterBoundary) {
    std::string gbk;
    for (int i = 0; i < 128; ++i) gbk += "\xCB\xCE";  // 256 bytes of 宋
    // With the "a" in front, the value is 257 bytes, over the 255-byte limit of the main window
    // reader.
    writeIni("[System]\r\nFontName=a" + gbk + "\r\n");
    const DisplaySettings s = readDisplaySettings(path());
    std::string expected = "a";
    for (int i = 0; i < 127; ++i) expected += "宋";
    EXPECT_EQ(s.fontName, expected);  // 1 + 254 bytes; the 128th character would cross 255
    EXPECT_EQ(readSettingsDialogValues(path()).fontName.size(), 1u + 128u * 3u);  // the dialog shows it whole
}

TEST_F(SettingsFile, WritingKeepsEverythingElseAndReplacesOrAddsTheThreeKeys) {
    writeIni("; settings\n[Window]\nLeft=10\n\n[system]\nFontSize=12\nExtra=\xB9\xA4\nrowhigh=30\n\n[Last]\nKey=Value");
    // The [system] section keeps its case and position. FontSize and rowhigh are replaced where
    // they stand, and the missing FontName goes at the end of that section, before the blank line.
    // All line ends become CRLF, and a final one is added.
    writeSettings(path(), 0, "黑体", "14");
    EXPECT_EQ(readWholeFile(path()),
              "; settings\r\n[Window]\r\nLeft=10\r\n\r\n[system]\r\nFontSize=14\r\nExtra=\xB9\xA4\r\nRowHigh=0\r\n"
              "FontName=\xBA\xDA\xCC\xE5\r\n\r\n[Last]\r\nKey=Value\r\n");

    writeIni("[Window]\r\nLeft=10\r\n");
    // Without a [System] section, a new one is appended after the last section.
    writeSettings(path(), 19, "宋体", "9");
    EXPECT_EQ(readWholeFile(path()),
              "[Window]\r\nLeft=10\r\n[System]\r\nRowHigh=19\r\nFontName=\xCB\xCE\xCC\xE5\r\nFontSize=9\r\n");
    const SettingsDialogValues v = readSettingsDialogValues(path());
    EXPECT_EQ(v.fontName, "宋体");
}

TEST_F(SettingsFile, LineBreaksInValuesAreRefusedAndTheFileStaysAsItWas) {
    writeSettings(path(), 19, "宋体", "9");
    const std::string before = readWholeFile(path());
    // A line break in either value would start new lines in the file, so writeSettings throws and
    // the file stays byte for byte as it was.
    EXPECT_THROW(writeSettings(path(), 19, "宋体\r\n[Evil]", "9"), StorageError);
    EXPECT_THROW(writeSettings(path(), 19, "宋体", "9\n"), StorageError);
    EXPECT_EQ(readWholeFile(path()), before);
}

TEST_F(SettingsFile, AnUnwritableTargetIsReported) {
    const std::string folderAsFile = folder_.file("CONFIG.ini");
    // A folder sitting at the file's path makes the write fail with a StorageError.
    std::filesystem::create_directory(folderAsFile);
    EXPECT_THROW(writeSettings(folderAsFile, 19, "宋体", "9"), StorageError);
}

}  // namespace
}  // namespace bidsim::storage
