// A project's evaluation method in its file: a shipped method by id with its
// values, a user's own method with its document, and the refusals of a
// stored method that cannot be used.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "evaluation/method/method_document.h"
#include "evaluation/method/method_values.h"
#include "sheet_fixture.h"
#include "storage/method_folders.h"
#include "storage/project_file.h"
#include "stream_bytes.h"
#include "temp_folder.h"

namespace bidsim::storage {
namespace {

using namespace testing;

// Puts le32 of the byte count in front of the bytes; the block below frames each key, each value
// and the whole body this way.
std::string lengthPrefixed(const std::string& bytes) { return le32(static_cast<std::uint32_t>(bytes.size())) + bytes; }

// Builds an extra data block by hand: "BSX1", then the length-prefixed body of length-prefixed key
// and value pairs. This lets each case store pairs that saveProjectToBytes would not write.
std::string handMadeBlock(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string body;
    for (const auto& [key, value] : pairs) body += lengthPrefixed(key) + lengthPrefixed(value);
    return "BSX1" + lengthPrefixed(body);
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The user's method folder is a fresh one for each test, never the tester's own.
class ProjectMethodFile : public ::testing::Test {
protected:
    // Points BIDSIM_DATA_DIR at this test's folder, replacing any value already set, so
    // loadMethodCatalog looks there for the user's methods; TearDown removes the variable
    // afterwards.
    void SetUp() override { ::setenv("BIDSIM_DATA_DIR", dataFolder_.path().c_str(), 1); }
    void TearDown() override { ::unsetenv("BIDSIM_DATA_DIR"); }

    // The shipped group-median method with C = 0.98 and t1 = 12.5.
    evaluation::ResolvedMethod groupMedian() {
        const evaluation::MethodCatalog catalog = loadMethodCatalog();
        const evaluation::MethodEntry* entry = catalog.find("group-median");
        // Throws instead of using ASSERT_NE, because a gtest ASSERT can only be used in a function
        // that returns void.
        if (entry == nullptr) throw std::runtime_error("group-median is not shipped");
        // Starts from the program's default values, then sets two of them by parameter name.
        evaluation::ResolvedMethod method{entry->program, evaluation::defaultValuesOf(*entry->program)};
        evaluation::setMethodValue(*method.program, method.values, "C", "0.98");
        evaluation::setMethodValue(*method.program, method.values, "t1", "12.5");
        return method;
    }

    // A saved project with a two-bid sheet, default fields and no method; each refusal case
    // appends its own block to these bytes.
    std::string plainFile() { return saveProjectToBytes(makeEvaluationSheet(2), ProjectFields{}); }

    TempFolder dataFolder_;
};

TEST_F(ProjectMethodFile, AShippedMethodComesBackWithItsValuesAndNoDocument) {
    const evaluation::ResolvedMethod method = groupMedian();
    evaluation::Project saved;
    saved.setMethod(evaluation::projectMethodOf(*method.program, method.values, {}), method);
    // The figures of its last run come back too, to the last bit.
    evaluation::Results results = saved.results();
    // 0.1 + 0.2 as a double is not exactly 0.3, so any text form that rounds the figure would fail
    // the comparison below.
    results.figures = {{"M", 840}, {"D", 0.1 + 0.2}};
    saved.setResults(results);
    const std::string bytes = saveProjectToBytes(saved);
    // Choosing a method makes the save write the extra block, but a shipped method stores only its
    // id and values, with no document.
    EXPECT_NE(bytes.find("BSX1"), std::string::npos);
    EXPECT_EQ(bytes.find("methodDocument"), std::string::npos);

    evaluation::Project loaded;
    loadProjectFromBytes(bytes, loaded);
    EXPECT_EQ(loaded.method(), saved.method());
    EXPECT_EQ(loaded.results().figures, saved.results().figures);
    EXPECT_EQ(loaded.methodProgram()->id, "group-median");
    const evaluation::MethodChoice choice = loaded.methodChoice();
    // Each value is found through the parameter's index in the program, which shows that C and t1
    // kept their overrides and not the defaults.
    EXPECT_DOUBLE_EQ(choice.values.numbers[static_cast<std::size_t>(choice.program.parameterIndex("C"))], 0.98);
    EXPECT_DOUBLE_EQ(choice.values.numbers[static_cast<std::size_t>(choice.program.parameterIndex("t1"))], 12.5);
    // Saved again unchanged, byte for byte.
    EXPECT_EQ(saveProjectToBytes(loaded), bytes);
}

TEST_F(ProjectMethodFile, AUsersOwnMethodTravelsWithItsDocument) {
    // The user's method as a file in the user's folder, then saved with a project.
    const std::string document = fileText(std::string(BIDSIM_TEST_METHODS_DIR) + "/central-average.json");
    // The catalog finds this method only because SetUp pointed the data folder at the test's
    // folder.
    std::filesystem::create_directories(dataFolder_.path() / "methods");
    std::ofstream(dataFolder_.file("methods/central-average.json"), std::ios::binary) << document;
    const evaluation::MethodCatalog catalog = loadMethodCatalog();
    const evaluation::MethodEntry* entry = catalog.find("central-average");
    ASSERT_NE(entry, nullptr);
    evaluation::Project saved;
    const evaluation::ResolvedMethod method{entry->program, evaluation::defaultValuesOf(*entry->program)};
    // Unlike the shipped case, the entry's document is passed here, so the saved project carries
    // it.
    saved.setMethod(evaluation::projectMethodOf(*entry->program, method.values, entry->document), method);
    const std::string bytes = saveProjectToBytes(saved);

    // Another machine: the user's folder does not hold the method.
    std::filesystem::remove_all(dataFolder_.path() / "methods");
    // With the methods folder gone, the catalog cannot supply the method, so the name checked
    // below can only come from the document stored in the file.
    evaluation::Project loaded;
    loadProjectFromBytes(bytes, loaded);
    EXPECT_EQ(loaded.method().document, document);
    EXPECT_EQ(loaded.methodProgram()->name, "中间区间平均法");
}

TEST_F(ProjectMethodFile, AStoredMethodThatCannotRunIsRefusedAndChangesNothing) {
    const std::string plain = plainFile();
    const std::string document = fileText(std::string(BIDSIM_TEST_METHODS_DIR) + "/central-average.json");
    // This prefix is 67 characters long, and each "[\"+\", " adds 6. The outer object, the steps
    // list and the step object are already 3 levels deep, so the 253rd array reaches 256 levels.
    // The 254th opens at column 68 + 6 * 253, which is the column the error names.
    std::string deepDocument = R"({"id": "mine", "name": "n", "steps": [{"kind": "compose", "value": )";
    // The 100 000 brackets never close, so the refusal has to come from the nesting bound and not
    // from the unfinished end of the text.
    for (int i = 0; i < 100'000; ++i) deepDocument += "[\"+\", ";
    std::string table = "[[0,0,0]";
    // With the closing bracket inside the quotes, the stored value is table.size() + 1 bytes,
    // which is the length the error reports.
    for (int i = 1; i < 1'000'000; ++i) table += ",[" + std::to_string(i) + ",0,0]";
    const std::string longTable = "{\"table\": \"" + table + "]\"}";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> block;
        std::string error;
    };
    const Case cases[] = {
        {"a method this machine lacks", {{"method", "coastal-2031"}, {"methodParameters", "{}"}},
         "工程使用的评标办法\"coastal-2031\"在本机的评标办法中没有找到"},
        {"values that are no JSON object", {{"method", "group-median"}, {"methodParameters", "[1,2]"}},
         "附加数据块中的评标办法参数无法读取（应为 JSON 对象）"},
        {"a value that is not text", {{"method", "group-median"}, {"methodParameters", "{\"C\": 0.98}"}},
         "附加数据块中的评标办法参数 C 无法读取（应为文字）"},
        {"a value outside its range", {{"method", "group-median"}, {"methodParameters", "{\"t1\": \"130\"}"}},
         "工程中评标办法\"group-median\"的参数 t1 的值“130”无法使用：参数“A系列下浮率界限t1”：超出范围 [0, 100]"},
        {"a parameter the method lacks", {{"method", "group-median"}, {"methodParameters", "{\"K\": \"0.97\"}"}},
         "工程中评标办法\"group-median\"的参数 K 的值“0.97”无法使用：评标办法 group-median 没有参数 “K”"},
        {"values without a method", {{"methodParameters", "{}"}},
         "附加数据块中有评标办法的参数或内容，却没有评标办法的编号"},
        {"figures without a method", {{"methodFigures", "{\"M\": \"840\"}"}},
         "附加数据块中有评标办法的计算结果，却没有评标办法的编号"},
        {"a figure that is no number", {{"method", "group-median"}, {"methodFigures", "{\"M\": \"8,40\"}"}},
         "附加数据块中的评标办法计算结果无法读取"},
        {"a document of another id", {{"method", "mine"}, {"methodDocument", document}},
         "工程中保存的评标办法编号\"central-average\"与工程记录的\"mine\"不符"},
        {"a document that does not read", {{"method", "mine"}, {"methodDocument", "{\"id\": \"mine\"}"}},
         "工程中保存的评标办法\"mine\"无法读取：mine: （文档）: 缺少“name”"},
        // Hostile: once a crash of every command that opened the file.
        {"a document nested past the bound", {{"method", "mine"}, {"methodDocument", deepDocument}},
         "工程中保存的评标办法\"mine\"无法读取：mine: 第 1 行第 " + std::to_string(68 + 6 * 253) +
             " 列: 列表和对象嵌套超过 256 层"},
        {"a count table beyond what a method can use", {{"method", "trimmed-mean"}, {"methodParameters", longTable}},
         "工程中评标办法\"trimmed-mean\"的参数 table 的值“[[0,0,0],[1,0,0],[2,0,0],[3,0,0],[4,0,0]…”无法使用："
         "参数“去高去低家数表 [起始家数, 去高, 去低]（table）”的值“[[0,0,0],[1,0,0],[2,0,0],[3,0,0],[4,0,0]…”无法读取：长度为 " +
             std::to_string(table.size() + 1) + " 字节，超过了上限 4 MB"},
    };
    // Each case loads into a project that already holds a text cell, its fields and the standard
    // method. A refusal must leave all three as they were, with nothing half loaded.
    for (const Case& c : cases) {
        evaluation::Project project;
        project.sheet().setText(1, 0, "fresh");
        const evaluation::ProjectFields before = project.fields();
        try {
            loadProjectFromBytes(plain + handMadeBlock(c.block), project);
            // ADD_FAILURE lets the loop go on, so every case still checks that the project is
            // unchanged.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const StorageError& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.what;
        }
        EXPECT_EQ(project.fields(), before) << c.what;
        EXPECT_EQ(project.sheet().text(1, 0), "fresh") << c.what;
        EXPECT_TRUE(project.method().standard()) << c.what;
    }
}

}  // namespace
}  // namespace bidsim::storage
