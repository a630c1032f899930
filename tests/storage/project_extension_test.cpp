/*
 * Tests the extension block that may follow the 17 project texts in a project file. The block is
 * the tag "BSX1", a little-endian 32-bit body length, and a body of length-prefixed key and value
 * pairs. The writer refuses duplicate keys and non-UTF-8 text, and the reader names each kind of
 * damage. A project save adds a block only when the K factor or award rule differs from the
 * standard. When loading, keys that are not recognised are skipped and missing ones take their
 * standard values. A damaged block must leave the sheet and the fields exactly as they were.
 */
#include <gtest/gtest.h>

#include "sheet_fixture.h"
#include "storage/extension_block.h"
#include "storage/project_extension.h"
#include "storage/project_file.h"
#include "storage/safe_file.h"
#include "stream_bytes.h"
#include "temp_folder.h"

namespace bidsim::storage {
namespace {

using namespace testing;
using evaluation::AwardRule;

// Prepends the byte count as a little-endian 32-bit value; for "K" this gives le32(1) followed by
// "K", five bytes in all.
std::string lengthPrefixed(const std::string& bytes) { return le32(static_cast<std::uint32_t>(bytes.size())) + bytes; }

// A block laid out by hand from its description, independently of the writer.
std::string handMadeBlock(const std::vector<std::pair<std::string, std::string>>& pairs) {
    // Builds the block without using the writer. For the single pair {"K","1"}, the body is
    // le32(1)+"K"+le32(1)+"1", which is 10 bytes, and the block is "BSX1"+le32(10)+body, which is
    // 18 bytes.
    std::string body;
    for (const auto& [key, value] : pairs) body += lengthPrefixed(key) + lengthPrefixed(value);
    return "BSX1" + lengthPrefixed(body);
}

ProjectFields someFields() {
    ProjectFields fields;
    fields.info.name = "办公楼";
    fields.parameters.referencePrice = "1000000";
    fields.results.awardFigure = "98.5";
    return fields;
}

// Returns "no error" rather than an empty string, so that a load that wrongly succeeds shows up
// clearly in the failure message.
std::string errorOf(const std::string& bytes, grid::Grid& sheet, ProjectFields& fields) {
    try {
        loadProjectFromBytes(bytes, sheet, fields);
    } catch (const StorageError& e) {
        return e.what();
    }
    return "no error";
}

TEST(ExtensionBlock, WritesTheDescribedLayoutAndReadsItBack) {
    // Includes a non-ASCII key and an empty value, which must survive both the writer and the
    // reader unchanged.
    const ExtensionEntries entries{{"K", "0.97"}, {"award", "lowestPrice"}, {"说明", "中文值"}, {"empty", ""}};
    std::string out = "before";
    appendExtensionBlock(out, entries);
    EXPECT_EQ(out, "before" + handMadeBlock({{"K", "0.97"}, {"award", "lowestPrice"}, {"说明", "中文值"}, {"empty", ""}}));
    // Skips the six bytes of "before", so the reader sees only what the writer appended.
    EXPECT_EQ(readExtensionBlock(out.substr(6)), entries);
    EXPECT_EQ(extensionValue(entries, "empty"), "");
    EXPECT_EQ(extensionValue(entries, "k"), std::nullopt);  // keys are exact

    std::string none;
    appendExtensionBlock(none, {});
    // Even an empty entry list produces a block of 8 bytes: the tag and a zero length.
    EXPECT_EQ(none, "BSX1" + le32(0));
    EXPECT_TRUE(readExtensionBlock(none).empty());
}

TEST(ExtensionBlock, RefusesWhatItCouldNotReadBack) {
    std::string out;
    EXPECT_THROW(appendExtensionBlock(out, {{"K", "1"}, {"K", "2"}}), StorageError);
    EXPECT_THROW(appendExtensionBlock(out, {{"K", "\xC0"}}), StorageError);
    EXPECT_TRUE(out.empty());
}

// Damaged blocks as a hand-edited or cut file holds them.
TEST(ExtensionBlock, DamagedBlocksAreRefusedNamingWhatIsWrong) {
    const std::string good = handMadeBlock({{"K", "0.97"}, {"award", "lowestPrice"}});
    // The 4-byte tag and 4-byte length are dropped, leaving only the pair bytes for building the
    // forged variants below.
    const std::string body = good.substr(8);
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason;
    };
    // The 32-bit lengths are read as signed values: 0xFFFFFFFF is -1 and 0xFFFFFFFE is -2, so they
    // are reported as negative rather than as too long. In the "value running past" case, the
    // header claims three bytes fewer than the good body and supplies only those bytes. The last
    // value, "lowestPrice", therefore runs past the body. In the "key length past the body" case,
    // the key claims 9 bytes while only "K" follows.
    const Case cases[] = {
        {"wrong tag", "BSX2" + good.substr(4), "标记不是\"BSX1\""},
        {"lower-case tag", "bsx1" + good.substr(4), "标记不是\"BSX1\""},
        {"tag cut", "BS", "标记不是\"BSX1\""},
        {"length cut", "BSX1" + std::string("\x02\x00", 2), "数据块的长度被截断"},
        {"negative length", "BSX1" + le32(0xFFFFFFFF) + body, "数据块的长度为负数"},
        {"length past the end", "BSX1" + le32(static_cast<std::uint32_t>(body.size() + 1)) + body,
         "数据块超出了文件末尾"},
        {"bytes after the block", good + "xy", "数据块之后还有 2 个多余的字节"},
        {"key length past the body", "BSX1" + lengthPrefixed(le32(9) + "K"), "键超出了数据块的末尾"},
        {"pair cut after its key", "BSX1" + lengthPrefixed(lengthPrefixed("K")), "键\"K\"的值的长度被截断"},
        {"value running past the body length",
         "BSX1" + le32(static_cast<std::uint32_t>(body.size() - 3)) + body.substr(0, body.size() - 3),
         "键\"award\"的值超出了数据块的末尾"},
        {"negative value length", "BSX1" + lengthPrefixed(lengthPrefixed("K") + le32(0xFFFFFFFE)),
         "键\"K\"的值的长度为负数"},
        {"key given twice", handMadeBlock({{"K", "1"}, {"K", "0.9"}}), "键\"K\"出现了两次"},
        {"value no UTF-8", handMadeBlock({{"K", "\xB9\xA4"}}), "键\"K\"的值不是有效的 UTF-8 文字"},
    };
    for (const Case& c : cases) {
        try {
            readExtensionBlock(c.bytes);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const StorageError& e) {
            // Each reason must follow the common prefix exactly, so that the message text is part
            // of the contract.
            EXPECT_EQ(std::string(e.what()), "附加数据块已损坏：" + c.reason) << c.name;
        }
    }
}

TEST(ProjectExtension, KFactorAndAwardRuleComeBackExactly) {
    struct Case {
        std::string k;
        AwardRule award;
    };
    // K factors are compared as text: "0.9500", "1." and "1.0" must come back verbatim, not
    // normalised, and "" must stay empty.
    for (const Case& c : {Case{"0.97", AwardRule::HighestScore}, Case{"1", AwardRule::LowestPrice},
                          Case{"", AwardRule::LowestPrice}, Case{"0.9500", AwardRule::HighestScore},
                          Case{"1.", AwardRule::HighestScore}, Case{"1.0", AwardRule::LowestPrice}}) {
        ProjectFields saved = someFields();
        saved.parameters.kFactor = c.k;
        saved.parameters.awardRule = c.award;
        grid::Grid sheet = makeEvaluationSheet(0);
        ProjectFields loaded;
        // The project is saved from a two-row sheet and loaded into an empty one, so that the
        // loaded values can only come from the bytes.
        loadProjectFromBytes(saveProjectToBytes(makeEvaluationSheet(2), saved), sheet, loaded);
        EXPECT_EQ(loaded.parameters.kFactor, c.k) << c.k;
        EXPECT_EQ(loaded.parameters.awardRule, c.award) << c.k;
        // The award caption is not read from a stored text; it must match the loaded award rule.
        EXPECT_EQ(loaded.results.awardCaption, c.award == AwardRule::LowestPrice ? evaluation::kLowestPriceCaption
                                                                                 : evaluation::kHighestScoreCaption);
        EXPECT_EQ(projectTexts(loaded), projectTexts(saved)) << c.k;
    }
}

// Checks that a project with the standard settings is saved with no extension block after its
// texts.
TEST(ProjectExtension, StandardKAndHighestScoreWriteNoBlock) {
    const grid::Grid sheet = makeEvaluationSheet(3);
    ProjectFields standard = someFields();
    const std::string plain = saveProjectToBytes(sheet, standard);
    // Sheet, then exactly 17 texts and nothing after them.
    std::size_t pos = 0;
    // Reads a little-endian 32-bit length at pos and jumps past that part: for the bytes 10 00 00
    // 00, the length is 16 and pos advances by 20.
    const auto skip = [&] {
        const std::uint32_t length = static_cast<unsigned char>(plain[pos]) | static_cast<unsigned char>(plain[pos + 1]) << 8 |
                                     static_cast<unsigned char>(plain[pos + 2]) << 16 |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(plain[pos + 3])) << 24;
        pos += 4 + length;
    };
    // There are 18 parts: the grid block followed by the 17 texts. Ending exactly at plain.size()
    // shows that nothing was appended after them.
    for (int part = 0; part < 18; ++part) skip();
    EXPECT_EQ(pos, plain.size());

    standard.parameters.kFactor = "";
    // An empty K factor counts as standard too and gives identical bytes.
    EXPECT_EQ(saveProjectToBytes(sheet, standard), plain);

    ProjectFields other = someFields();
    other.parameters.kFactor = "0.97";
    // A non-standard K forces the block; the award rule is then written explicitly as
    // "highestScore", after K.
    EXPECT_EQ(saveProjectToBytes(sheet, other), plain + handMadeBlock({{"K", "0.97"}, {"award", "highestScore"}}));
}

TEST(ProjectExtension, AnOldFileWithoutBlockOpensWithStandardKAndHighestScore) {
    const std::string old = saveProjectToBytes(makeEvaluationSheet(1), someFields());
    grid::Grid sheet = makeEvaluationSheet(0);
    ProjectFields fields;
    loadProjectFromBytes(old, sheet, fields);
    // A file without a block loads with the K factor "1" and the HighestScore rule, and its other
    // texts still load.
    EXPECT_EQ(fields.parameters.kFactor, "1");
    EXPECT_EQ(fields.parameters.awardRule, AwardRule::HighestScore);
    EXPECT_EQ(fields.info.name, "办公楼");
}

TEST(ProjectExtension, UnknownKeysAreSkippedAndMissingKeysTakeTheirStandard) {
    const std::string old = saveProjectToBytes(makeEvaluationSheet(1), someFields());
    struct Case {
        std::vector<std::pair<std::string, std::string>> pairs;
        std::string k;
        AwardRule award;
    };
    // The cases cover a key not recognised before known ones, K missing, award missing together
    // with a Chinese key, and a block with no pairs.
    const Case cases[] = {
        {{{"later", "{\"a\":1}"}, {"K", "0.9"}, {"award", "lowestPrice"}}, "0.9", AwardRule::LowestPrice},
        {{{"award", "lowestPrice"}}, "1", AwardRule::LowestPrice},
        {{{"K", "1.02"}, {"另一个", "值"}}, "1.02", AwardRule::HighestScore},
        {{}, "1", AwardRule::HighestScore},
    };
    for (const Case& c : cases) {
        grid::Grid sheet = makeEvaluationSheet(0);
        ProjectFields fields;
        // Presetting "fresh" shows that a missing K is reset to "1" rather than left as it was.
        fields.parameters.kFactor = "fresh";
        loadProjectFromBytes(old + handMadeBlock(c.pairs), sheet, fields);
        EXPECT_EQ(fields.parameters.kFactor, c.k);
        EXPECT_EQ(fields.parameters.awardRule, c.award);
    }
}

// Unlike a damaged text, a damaged block must leave the sheet and the fields untouched. This means
// the sheet still has 7 columns, "fresh" is still in cell (1,1), and the fields equal their
// earlier copy.
TEST(ProjectExtension, ADamagedBlockIsRefusedAndChangesNothing) {
    const std::string old = saveProjectToBytes(makeEvaluationSheet(1), someFields());
    const std::string block = handMadeBlock({{"K", "0.97"}, {"award", "lowestPrice"}});
    struct Case {
        const char* name;
        std::string tail;
        std::string error;
    };
    const Case cases[] = {
        {"tag only", "BSX1", "附加数据块已损坏：数据块的长度被截断"},
        {"cut in its body", block.substr(0, block.size() - 2), "附加数据块已损坏：数据块超出了文件末尾"},
        {"stray byte", block + "\n", "附加数据块已损坏：数据块之后还有 1 个多余的字节"},
        {"no block but bytes", "garbage", "附加数据块已损坏：标记不是\"BSX1\""},
        {"unknown award rule", handMadeBlock({{"award", "lowest"}}),
         "附加数据块中的中标方式\"lowest\"无法识别（应为 highestScore 或 lowestPrice）"},
    };
    for (const Case& c : cases) {
        grid::Grid sheet(7, 3, 1, 1);
        sheet.setText(1, 1, "fresh");
        ProjectFields fields;
        fields.info.name = "fresh";
        fields.parameters.kFactor = "0.5";
        const ProjectFields before = fields;
        EXPECT_EQ(errorOf(old + c.tail, sheet, fields), c.error) << c.name;
        EXPECT_EQ(fields, before) << c.name;
        EXPECT_EQ(sheet.colCount(), 7) << c.name;
        EXPECT_EQ(sheet.text(1, 1), "fresh") << c.name;
    }
}

// Checks that the file loader names the file and the damage, and leaves the project unchanged.
TEST(ProjectExtension, TheFilesLoaderNamesTheFileAndWhatIsWrong) {
    TempFolder folder;
    const std::string path = folder.file("工程.qtd");
    ProjectFields saved = someFields();
    saved.parameters.kFactor = "0.97";
    saveProjectFile(path, makeEvaluationSheet(1), saved);
    // One stray byte is appended after a valid block, which was written because K is 0.97.
    writeFileAtomically(path, readWholeFile(path) + "x");

    evaluation::Project project;
    const evaluation::ProjectFields before = project.fields();
    try {
        loadProjectFile(path, project);
        FAIL() << "no error";
    } catch (const FileAccessError& e) {
        // The file loader wraps the block error in a FileAccessError whose text starts with the
        // quoted path and whose path() returns it.
        EXPECT_EQ(std::string(e.what()),
                  "无法打开工程文件\"" + path + "\"：附加数据块已损坏：数据块之后还有 1 个多余的字节");
        EXPECT_EQ(e.path(), path);
    }
    EXPECT_EQ(project.fields(), before);
}

}  // namespace
}  // namespace bidsim::storage
