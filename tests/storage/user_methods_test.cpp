// The user's own methods in the user's folder: added, replaced, imported and
// deleted, each text read as the program reads methods before it is written,
// and no id taken twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "evaluation/method/method_catalog.h"
#include "evaluation/method/method_document.h"
#include "folder_snapshot.h"
#include "storage/method_folders.h"
#include "storage/safe_file.h"
#include "storage/user_methods.h"
#include "temp_folder.h"

namespace bidsim::storage {
namespace {

using namespace testing;

// A hand-written method file from the test data folder, whose id and name the import test checks.
const std::string kHandWritten = std::string(BIDSIM_TEST_METHODS_DIR) + "/band-mean.json";

// Builds a minimal valid method document with a fixed four-step list, so tests vary only the id
// and name.
std::string methodText(const std::string& id, const std::string& name) {
    return "{\"id\": \"" + id + "\", \"name\": \"" + name + R"(", "steps": [{"kind": "validity"},
        {"kind": "statistic", "rule": "lowest", "of": "valid", "as": "D"}, {"kind": "score"}, {"kind": "award"}]})";
}

// The user's method folder is a fresh one for each test, never the tester's own.
class UserMethods : public ::testing::Test {
protected:
    // Points BIDSIM_DATA_DIR at the fresh folder, overwriting any value, so the expected paths
    // below lie under dataFolder_. TearDown unsets it so later tests see no stale folder.
    void SetUp() override { ::setenv("BIDSIM_DATA_DIR", dataFolder_.path().c_str(), 1); }
    void TearDown() override { ::unsetenv("BIDSIM_DATA_DIR"); }

    // Returns the entry only when the catalog lists the id with user origin, so a shipped method
    // with the same id counts as absent.
    const evaluation::MethodEntry* userEntry(const evaluation::MethodCatalog& catalog, const std::string& id) {
        const evaluation::MethodEntry* entry = catalog.find(id);
        return entry != nullptr && entry->origin == evaluation::MethodOrigin::User ? entry : nullptr;
    }

    TempFolder dataFolder_;
};

TEST_F(UserMethods, AnAddedMethodIsAFileNamedByItsIdThatTheCatalogLists) {
    const std::string text = methodText("my-lowest", "我的最低价法");
    // The returned path is methods/<id>.json under the data folder, whatever the second argument
    // holds, and the file keeps the text byte for byte.
    const std::string path = addUserMethod(text, "新办法");
    EXPECT_EQ(path, dataFolder_.file("methods/my-lowest.json"));
    EXPECT_EQ(readWholeFile(path), text);
    const evaluation::MethodCatalog catalog = loadMethodCatalog();
    const evaluation::MethodEntry* entry = userEntry(catalog, "my-lowest");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->program->name, "我的最低价法");
    EXPECT_TRUE(catalog.refused.empty());
}

TEST_F(UserMethods, RefusalsLeaveTheFolderAsItWas) {
    addUserMethod(methodText("mine", "我的"), "新办法");
    std::filesystem::create_directories(dataFolder_.file("methods"));
    // A truncated document the catalog cannot read; its file name still counts as a taken id in
    // the cases below.
    std::ofstream(dataFolder_.file("methods/broken.json")) << "{\"id\": \"broken\",";
    struct Case {
        const char* what;
        std::function<void()> attempt;
        const char* id;  // the id named as taken; empty: the text is no method
    };
    const Case cases[] = {
        {"a shipped method's id", [] { addUserMethod(methodText("trimmed-mean", "x"), "a"); }, "trimmed-mean"},
        {"the standard method's id", [] { addUserMethod(methodText("standard", "x"), "a"); }, "standard"},
        {"a user method's id", [] { addUserMethod(methodText("mine", "x"), "a"); }, "mine"},
        {"the name of a file the catalog leaves out", [] { addUserMethod(methodText("broken", "x"), "a"); }, "broken"},
        {"text that is no method", [] { addUserMethod("{\"id\": \"x\"}", "a"); }, ""},
        {"a replacement taking a shipped id",
         [this] { replaceUserMethod(dataFolder_.file("methods/mine.json"), methodText("lowest", "x")); }, "lowest"},
        {"an import of a shipped method",
         [] { importUserMethod(std::string(BIDSIM_SOURCE_DIR) + "/data/methods/09-lowest.json"); }, "lowest"},
    };
    // The snapshot is taken after the setup writes, and every case is compared with it, so each
    // refusal must leave files and folders exactly as they were.
    const FolderSnapshot before = snapshotOf(dataFolder_.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each attempt must throw. A taken-id error must name the expected id, and a method-file
        // error is accepted only for the case whose id is empty. Any other exception fails the
        // test.
        try {
            c.attempt();
            ADD_FAILURE() << "taken";
        } catch (const MethodIdTakenError& e) {
            EXPECT_EQ(e.id(), c.id) << e.what();
        } catch (const evaluation::MethodFileError& e) {
            EXPECT_EQ(std::string(c.id), "") << e.what();
        }
        EXPECT_EQ(snapshotOf(dataFolder_.path()), before);
    }
}

TEST_F(UserMethods, AReplacementKeepsItsOwnIdAndFile) {
    const std::string path = addUserMethod(methodText("mine", "我的"), "新办法");
    const std::string changed = methodText("mine", "我的（改）");
    // Replacing writes to the same path, so the id must stay the one the file is named by.
    replaceUserMethod(path, changed);
    EXPECT_EQ(readWholeFile(path), changed);
    EXPECT_EQ(userEntry(loadMethodCatalog(), "mine")->program->name, "我的（改）");
}

TEST_F(UserMethods, AHandWrittenFileImportsAsItIsAndOnlyOnce) {
    const std::string path = importUserMethod(kHandWritten);
    EXPECT_EQ(path, dataFolder_.file("methods/band-mean.json"));
    // Import copies the source bytes unchanged and names the copy by the id inside it.
    EXPECT_EQ(readWholeFile(path), readWholeFile(kHandWritten));
    const evaluation::MethodCatalog catalog = loadMethodCatalog();
    ASSERT_NE(userEntry(catalog, "band-mean"), nullptr);
    EXPECT_EQ(userEntry(catalog, "band-mean")->program->name, "区间平均×K（自编）");
    try {
        // A second import of the same file meets its own earlier copy and is refused with that id.
        importUserMethod(kHandWritten);
        ADD_FAILURE() << "imported twice";
    } catch (const MethodIdTakenError& e) {
        EXPECT_EQ(e.id(), "band-mean");
    }
}

// A method file an editor saved as GBK is refused as such, naming the file;
// nothing is copied.
TEST_F(UserMethods, AFileInGbkIsRefusedAsNotUtf8) {
    const std::string gbk = std::string(BIDSIM_TEST_METHODS_DIR) + "/below-first-average-gbk.json";
    const FolderSnapshot before = snapshotOf(dataFolder_.path());
    try {
        importUserMethod(gbk);
        ADD_FAILURE() << "imported";
    } catch (const evaluation::MethodFileError& e) {
        const std::string message = e.what();
        EXPECT_TRUE(message.starts_with(gbk + ": 第 3 行第 ")) << message;
        EXPECT_NE(message.find("不是UTF-8编码"), std::string::npos) << message;
    }
    EXPECT_EQ(snapshotOf(dataFolder_.path()), before);
}

TEST_F(UserMethods, OnlyTheUsersOwnFilesAreDeleted) {
    const std::string path = addUserMethod(methodText("mine", "我的"), "新办法");
    const std::string shipped = std::string(BIDSIM_SOURCE_DIR) + "/data/methods/09-lowest.json";
    // A file outside the user's method folder is refused with StorageError and left in place.
    EXPECT_THROW(deleteUserMethod(shipped), StorageError);
    EXPECT_TRUE(std::filesystem::exists(shipped));
    deleteUserMethod(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(userEntry(loadMethodCatalog(), "mine"), nullptr);
    // Deleting a path that no longer exists throws FileAccessError.
    EXPECT_THROW(deleteUserMethod(path), FileAccessError);  // gone already
}

}  // namespace
}  // namespace bidsim::storage
