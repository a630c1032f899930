/*
 * Checks that the strategy inputs are stored as their own section of the settings file the display
 * settings also use, and that writing them leaves the file's other bytes alone. Each test works in
 * a fresh temporary folder, seeds or writes the file, then compares read-back values and raw
 * bytes.
 */
#include <gtest/gtest.h>

#include "storage/safe_file.h"
#include "storage/settings_file.h"
#include "storage/strategy_settings.h"
#include "temp_folder.h"

namespace bidsim::storage {
namespace {

using testing::TempFolder;

// Seven field texts in StrategyInputTexts order; the full-width comma in the second shows that
// typed text is stored and read back unchanged.
StrategyInputTexts sampleInputs() {
    return {"0.95:1.00:0.01", "3，5", "8 10 12", "0", "0,4,5", "5", "20000"};
}

TEST(StrategySettings, WithoutAFileAllInputsAreEmptyAndNothingIsCreated) {
    TempFolder folder;
    // Reading a file that does not exist gives default-constructed, all-empty texts and must not
    // create the file.
    EXPECT_EQ(readStrategyInputs(folder.file("CONFIG.ini")), StrategyInputTexts{});
    EXPECT_FALSE(fileExists(folder.file("CONFIG.ini")));
}

TEST(StrategySettings, InputsComeBackAndTheSystemSectionStaysAsItWas) {
    TempFolder folder;
    const std::string path = folder.file("CONFIG.ini");
    const std::string before = "[System]\r\nRowHigh=25\r\n; a remark\r\nFontName=\xBA\xDA\xCC\xE5\r\nFontSize=12\r\n";
    // The seed file uses CRLF line ends, a remark line and raw non-ASCII bytes, so the prefix
    // check below catches any rewriting of the existing section.
    writeFileAtomically(path, before);
    writeStrategyInputs(path, sampleInputs());
    EXPECT_EQ(readStrategyInputs(path), sampleInputs());
    // The display settings' section comes first, byte for byte, and still reads the same.
    EXPECT_EQ(readWholeFile(path).substr(0, before.size()), before);
    EXPECT_EQ(readDisplaySettings(path).fontName, "黑体");
    // Writing again replaces the keys instead of adding a second section.
    StrategyInputTexts changed = sampleInputs();
    changed.draws = "500";
    writeStrategyInputs(path, changed);
    EXPECT_EQ(readStrategyInputs(path), changed);
    const std::string bytes = readWholeFile(path);
    // find equals rfind only when the header occurs once; the read-back above already shows it is
    // present.
    EXPECT_EQ(bytes.find("[QuoteStrategy]"), bytes.rfind("[QuoteStrategy]"));
    // Writing the display settings keeps the strategy's section.
    writeSettings(path, 19, "宋体", "9");
    // Each writer must carry the other's section over, so the strategy keys survive a rewrite of
    // the display settings.
    EXPECT_EQ(readStrategyInputs(path), changed);
}

TEST(StrategySettings, LineBreaksAreRefusedAndTheFileIsLeftAlone) {
    TempFolder folder;
    const std::string path = folder.file("CONFIG.ini");
    writeStrategyInputs(path, sampleInputs());
    const std::string before = readWholeFile(path);
    StrategyInputTexts broken = sampleInputs();
    // A line break inside a value could start a new section header; the write must throw before
    // touching the file, so its bytes stay identical.
    broken.basePriceRules = "0\r\n[System]";
    EXPECT_THROW(writeStrategyInputs(path, broken), StorageError);
    EXPECT_EQ(readWholeFile(path), before);
}

}  // namespace
}  // namespace bidsim::storage
