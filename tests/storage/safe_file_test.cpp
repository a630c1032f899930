/*
 * These tests check writeFileAtomically and readWholeFile in a temporary folder. A write either
 * replaces the whole file or leaves the old one, with no temporary file left behind. The tests
 * cover file permissions, symbolic links, a size limit hit partway, and a writer that produces
 * data in pieces with an announced total. entryCount checks for leftover files, and errorOf
 * captures the message of each failure.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "file_size_limit.h"
#include "storage/safe_file.h"
#include "storage/storage_error.h"
#include "temp_folder.h"

namespace bidsim::storage {
namespace {

using testing::TempFolder;

// Returns the StorageError's message, or "no error" if the action finishes. Any other exception
// type passes through.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const StorageError& e) {
        return e.what();
    }
    return "no error";
}

TEST(SafeFile, WritesReplacesAndKeepsPermissions) {
    TempFolder folder;
    const std::string path = folder.file("a.qtd");
    // The content holds a NUL byte, so the std::string length form is needed to keep all 7 bytes.
    writeFileAtomically(path, std::string("one\0two", 7));
    EXPECT_EQ(readWholeFile(path), std::string("one\0two", 7));
    ::chmod(path.c_str(), 0640);
    // An empty write still replaces the file, keeps the 0640 mode set on the old one, and leaves
    // exactly one entry in the folder.
    writeFileAtomically(path, "");
    EXPECT_EQ(readWholeFile(path), "");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(folder.entryCount(), 1u);
}

TEST(SafeFile, WritingThroughASymbolicLinkReplacesItsTarget) {
    TempFolder folder;
    const std::string target = folder.file("target.ini");
    writeFileAtomically(target, "old");
    std::filesystem::create_symlink(target, folder.file("link.ini"));
    // The link itself survives; the new bytes land in the file it points to.
    writeFileAtomically(folder.file("link.ini"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.ini")));
    EXPECT_EQ(readWholeFile(target), "new");
}

TEST(SafeFile, AWriteThatFailsHalfwayLeavesTheOldFileAndNoTemporary) {
    TempFolder folder;
    const std::string path = folder.file("a.qtd");
    writeFileAtomically(path, "old content");
    std::string error;
    {
        testing::FileSizeLimit limit(100);
        // The 1000 bytes pass the 100-byte limit, so the write fails partway. The old content
        // stays, and the count of 1 shows the partial temporary was removed.
        error = errorOf([&] { writeFileAtomically(path, std::string(1000, 'x')); });
    }
    EXPECT_EQ(error, "Cannot write file \"" + path + "\". File too large");
    EXPECT_EQ(readWholeFile(path), "old content");
    EXPECT_EQ(folder.entryCount(), 1u);
}

TEST(SafeFile, AFileWrittenInPiecesIsWhole) {
    TempFolder folder;
    const std::string path = folder.file("a.qtd");
    // The announced 9 bytes equal 3 + 0 + 5 + 1 from the four pieces; an empty piece is allowed.
    writeFileAtomically(path, 9, [](const ByteWriter& write) {
        write("one");
        write("");
        write(std::string("\0two\0", 5));
        write("3");
    });
    EXPECT_EQ(readWholeFile(path), std::string("one\0two\0" "3", 9));
}

TEST(SafeFile, PiecesOtherThanAnnouncedLeaveTheOldFileAndNoTemporary) {
    TempFolder folder;
    const std::string path = folder.file("a.qtd");
    writeFileAtomically(path, "old content");
    for (const std::string& produced : {std::string("short"), std::string("far too long")}) {
        SCOPED_TRACE(produced);
        // "short" is 5 bytes and "far too long" is 12, so neither matches the 8 announced. That is
        // a logic_error from the caller, not a StorageError.
        EXPECT_THROW(writeFileAtomically(path, 8, [&](const ByteWriter& write) { write(produced); }), std::logic_error);
        EXPECT_EQ(readWholeFile(path), "old content");
        EXPECT_EQ(folder.entryCount(), 1u);
    }
}

// Each message has the form: verb, quoted path, then the system's reason text.
TEST(SafeFile, FailuresNameThePathAndTheReason) {
    TempFolder folder;
    const std::string missingFolder = folder.file("no/such.qtd");
    EXPECT_EQ(errorOf([&] { writeFileAtomically(missingFolder, "x"); }),
              "Cannot create file \"" + missingFolder + "\". No such file or directory");
    EXPECT_EQ(errorOf([&] { writeFileAtomically(folder.path().string(), "x"); }),
              "Cannot create file \"" + folder.path().string() + "\". Is a directory");
    EXPECT_EQ(errorOf([&] { readWholeFile(missingFolder); }),
              "Cannot open file \"" + missingFolder + "\". No such file or directory");
    EXPECT_EQ(errorOf([&] { readWholeFile(folder.path().string()); }),
              "Cannot open file \"" + folder.path().string() + "\". Is a directory");
    // None of the failed writes left a file behind.
    EXPECT_EQ(folder.entryCount(), 0u);
}

}  // namespace
}  // namespace bidsim::storage
