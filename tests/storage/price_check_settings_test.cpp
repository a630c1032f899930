/*
 * Checks that price-check thresholds written to the settings file read back unchanged, without
 * disturbing the other sections that share that file. Defaults hold when the file or a key is
 * absent, and an unparsable value is refused with an error that names both the key and the value.
 * Tolerance and ratio values are stored as ExactPercent counts of one millionth of a percent, so
 * tolerance=3 in the file reads as ExactPercent{3'000'000}.
 */
#include <gtest/gtest.h>

#include "storage/price_check_settings.h"
#include "storage/safe_file.h"
#include "storage/settings_file.h"
#include "storage/strategy_settings.h"
#include "temp_folder.h"

namespace bidsim::storage {
namespace {

using evaluation::ExactPercent;
using evaluation::LowPriceRule;
using evaluation::PriceCheckThresholds;
using testing::TempFolder;

// Every field is moved off its default so that a round trip can be told apart from a reset. At one
// million units per percent, 1'500'000 is 1.5 % and 87'654'321 is 87.654321 %.
PriceCheckThresholds changedThresholds() {
    PriceCheckThresholds t;
    t.tailDigits = 3;
    t.runLength = 5;
    t.tolerance = ExactPercent{1'500'000};
    t.lowRatio = ExactPercent{87'654'321};
    t.lowRule = LowPriceRule::TwoConditions;
    return t;
}

TEST(PriceCheckSettings, WithoutAFileTheDefaultsHoldAndNothingIsCreated) {
    TempFolder folder;
    // Reading without a file yields the defaults and must not create CONFIG.ini as a side effect.
    EXPECT_EQ(readPriceCheckThresholds(folder.file("CONFIG.ini")), PriceCheckThresholds{});
    EXPECT_FALSE(fileExists(folder.file("CONFIG.ini")));
}

TEST(PriceCheckSettings, ThresholdsComeBackAndOtherSectionsStay) {
    TempFolder folder;
    const std::string path = folder.file("CONFIG.ini");
    // A System section with CRLF line ends and a font name stored as non-UTF-8 bytes; the later
    // writes must keep these bytes unchanged at the start of the file.
    const std::string before = "[System]\r\nRowHigh=25\r\nFontName=\xBA\xDA\xCC\xE5\r\nFontSize=12\r\n";
    writeFileAtomically(path, before);
    // A strategy section is written before the thresholds, so the threshold writer must add its
    // own section and leave this one readable.
    writeStrategyInputs(path, {"0.95,1", "", "", "", "", "", ""});
    writePriceCheckThresholds(path, changedThresholds());
    EXPECT_EQ(readPriceCheckThresholds(path), changedThresholds());
    EXPECT_EQ(readWholeFile(path).substr(0, before.size()), before);
    EXPECT_EQ(readDisplaySettings(path).fontName, "黑体");
    EXPECT_EQ(readStrategyInputs(path).kFactors, "0.95,1");
    writePriceCheckThresholds(path, PriceCheckThresholds{});
    EXPECT_EQ(readPriceCheckThresholds(path), PriceCheckThresholds{});
    const std::string bytes = readWholeFile(path);
    // The first and last positions of the section header match only if it appears once, even after
    // the section has been written twice.
    EXPECT_EQ(bytes.find("[PriceChecks]"), bytes.rfind("[PriceChecks]"));
    // Writing the defaults still stores the keys; the default low ratio appears as the plain text
    // 85.
    EXPECT_NE(bytes.find("lowRatio=85\r\n"), std::string::npos) << bytes;
}

TEST(PriceCheckSettings, MissingKeysKeepTheirDefaultsAndABadValueIsNamed) {
    TempFolder folder;
    const std::string path = folder.file("CONFIG.ini");
    // Only tolerance is present: 3 becomes ExactPercent{3'000'000}, and every other field keeps
    // its default.
    writeFileAtomically(path, "[PriceChecks]\r\ntolerance=3\r\n");
    PriceCheckThresholds expected;
    expected.tolerance = ExactPercent{3'000'000};
    EXPECT_EQ(readPriceCheckThresholds(path), expected);

    writeFileAtomically(path, "[PriceChecks]\r\nrunLength=two\r\n");
    try {
        readPriceCheckThresholds(path);
        ADD_FAILURE() << "a value the threshold cannot take is refused";
    } catch (const StorageError& e) {
        // Both the key and the offending text must appear in the message, so that a user can
        // locate the line.
        EXPECT_NE(std::string(e.what()).find("runLength"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("two"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace bidsim::storage
