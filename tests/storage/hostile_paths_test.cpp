// Saving to and reading from targets that are not plain files of this user:
// each is refused, or handled safely, and the folder is left as it was. The
// read-only cases hold for a privileged user too.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>

#include "folder_snapshot.h"
#include "storage/safe_file.h"
#include "storage/storage_error.h"
#include "temp_folder.h"

namespace bidsim::storage {
namespace {

using testing::FolderSnapshot;
using testing::snapshotOf;
using testing::TempFolder;
namespace fs = std::filesystem;

std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FileAccessError& e) {
        return e.what();
    }
    return "";
}

void makeFile(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    writeFileAtomically(path, bytes);
    ::chmod(path.c_str(), mode);
}

// The permissions that a new file gets under this process's mask.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The id of a process that has ended.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

std::string temporaryOf(const std::string& name, long pid, int count) {
    return "." + name + ".tmp" + std::to_string(pid) + "-" + std::to_string(count) + "-7";
}

// A device node of our own (a privileged user may make one); otherwise a link
// to the system's null device, which a normal user could not replace anyway.
std::string deviceNode(const TempFolder& folder) {
    const std::string path = folder.file("device.qtd");
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return path;
    if (::geteuid() == 0) return "";
    fs::create_symlink("/dev/null", path);
    return path;
}

struct WriteCase {
    const char* name;
    // Prepares the folder and names the target; empty when it cannot be made here.
    std::function<std::string(const TempFolder&)> target;
    // Part of the error text; empty for a save that succeeds.
    const char* error;
    // How a successful save changes the snapshot.
    std::function<void(FolderSnapshot&)> change = [](FolderSnapshot&) {};
};

TEST(HostilePaths, SavesThatMustNotReplaceAreRefusedAndTheOthersReplaceOnlyTheirFile) {
    const pid_t ended = endedProcess();
    const WriteCase cases[] = {
        {"read-only file",
         [](const TempFolder& f) {
             makeFile(f.file("a.qtd"), "old", 0444);
             return f.file("a.qtd");
         },
         "Permission denied"},
        {"file in a read-only folder",
         [](const TempFolder& f) {
             fs::create_directory(f.file("locked"));
             makeFile(f.file("locked/a.qtd"), "old");
             ::chmod(f.file("locked").c_str(), 0555);
             return f.file("locked/a.qtd");
         },
         "Permission denied"},
        {"new file in a read-only folder",
         [](const TempFolder& f) {
             fs::create_directory(f.file("locked"));
             ::chmod(f.file("locked").c_str(), 0555);
             return f.file("locked/new.qtd");
         },
         "Permission denied"},
        {"device node", deviceNode, "Not a regular file"},
        {"FIFO",
         [](const TempFolder& f) {
             ::mkfifo(f.file("pipe.qtd").c_str(), 0644);
             return f.file("pipe.qtd");
         },
         "Not a regular file"},
        {"symbolic link to a FIFO",
         [](const TempFolder& f) {
             ::mkfifo(f.file("pipe").c_str(), 0644);
             fs::create_symlink("pipe", f.file("link.qtd"));
             return f.file("link.qtd");
         },
         "Not a regular file"},
        {"symbolic link to a read-only file",
         [](const TempFolder& f) {
             makeFile(f.file("real.qtd"), "old", 0400);
             fs::create_symlink(f.file("real.qtd"), f.file("link.qtd"));
             return f.file("link.qtd");
         },
         "Permission denied"},
        {"symbolic link to a file",
         [](const TempFolder& f) {
             fs::create_directory(f.file("sub"));
             makeFile(f.file("sub/real.qtd"), "old", 0640);
             fs::create_symlink("sub/real.qtd", f.file("link.qtd"));
             return f.file("link.qtd");
         },
         "",
         [](FolderSnapshot& s) {
             s["sub/real.qtd"].content = "new";
             s["sub/real.qtd"].size = 3;
         }},
        {"dangling symbolic link",
         [](const TempFolder& f) {
             fs::create_symlink("made.qtd", f.file("link.qtd"));
             return f.file("link.qtd");
         },
         "",
         [](FolderSnapshot& s) {
             s["made.qtd"] = {S_IFREG | newFileMode(), ::geteuid(), ::getegid(), 3, "new"};
         }},
        {"stale temporary files",
         [ended](const TempFolder& f) {
             makeFile(f.file("a.qtd"), "old");
             makeFile(f.file(temporaryOf("a.qtd", ended, 0)), "killed save");
             makeFile(f.file(temporaryOf("a.qtd", ::getpid(), 900)), "save in progress");
             makeFile(f.file(".a.qtd.tmp-not-ours"), "someone else's");
             makeFile(f.file(temporaryOf("b.qtd", ended, 0)), "another file's");
             return f.file("a.qtd");
         },
         "",
         [ended](FolderSnapshot& s) {
             s["a.qtd"].content = "new";
             s["a.qtd"].size = 3;
             s.erase(temporaryOf("a.qtd", ended, 0));
         }},
    };
    for (const WriteCase& c : cases) {
        TempFolder folder;
        const std::string target = c.target(folder);
        if (target.empty()) {
            std::cout << "[ skipped  ] " << c.name << ": cannot be made here\n";
            continue;
        }
        FolderSnapshot expected = snapshotOf(folder.path());
        const std::string error = errorOf([&] { writeFileAtomically(target, "new"); });
        if (*c.error == '\0') {
            EXPECT_EQ(error, "") << c.name;
            c.change(expected);
        } else {
            EXPECT_EQ(error, "Cannot create file \"" + target + "\". " + c.error) << c.name;
        }
        EXPECT_EQ(snapshotOf(folder.path()), expected) << c.name;
        if (fs::exists(folder.file("locked"))) ::chmod(folder.file("locked").c_str(), 0755);
    }
}

TEST(HostilePaths, ContentAboveTheBoundIsRefusedBeforeAnythingIsWritten) {
    TempFolder folder;
    makeFile(folder.file("a.qtd"), "old");
    const FolderSnapshot before = snapshotOf(folder.path());
    // Reserved, never touched: no memory is used for it.
    const std::size_t size = kMaxFileBytes + 1;
    void* huge = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(huge, MAP_FAILED);
    const std::string error =
        errorOf([&] { writeFileAtomically(folder.file("a.qtd"), std::string_view(static_cast<char*>(huge), size)); });
    ::munmap(huge, size);
    EXPECT_NE(error.find("无法保存文件\"" + folder.file("a.qtd") + "\""), std::string::npos) << error;
    EXPECT_NE(error.find("远大于任何真实的工程文件"), std::string::npos) << error;
    EXPECT_EQ(snapshotOf(folder.path()), before);
}

TEST(HostilePaths, AReplacedFileKeepsItsOwnerGroupAndPermissions) {
    TempFolder folder;
    const std::string path = folder.file("a.qtd");
    makeFile(path, "old", 0604);
    // A privileged user saves another user's file; a normal user its own.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    }
    const FolderSnapshot before = snapshotOf(folder.path());
    writeFileAtomically(path, "new");
    FolderSnapshot after = snapshotOf(folder.path());
    EXPECT_EQ(after["a.qtd"].content, "new");
    EXPECT_EQ(after["a.qtd"].mode, before.at("a.qtd").mode);
    EXPECT_EQ(after["a.qtd"].owner, before.at("a.qtd").owner);
    EXPECT_EQ(after["a.qtd"].group, before.at("a.qtd").group);
}

struct ReadCase {
    const char* name;
    std::function<std::string(const TempFolder&)> source;
    // Part of the error text; empty for a read that succeeds.
    const char* error;
};

TEST(HostilePaths, OnlyRegularFilesWithinTheBoundAreRead) {
    const ReadCase cases[] = {
        {"FIFO, which would block",
         [](const TempFolder& f) {
             ::mkfifo(f.file("pipe.qtd").c_str(), 0644);
             return f.file("pipe.qtd");
         },
         "\". Not a regular file"},
        {"symbolic link to /dev/zero, which never ends",
         [](const TempFolder& f) {
             fs::create_symlink("/dev/zero", f.file("zero.qtd"));
             return f.file("zero.qtd");
         },
         "\". Not a regular file"},
        {"folder",
         [](const TempFolder& f) {
             fs::create_directory(f.file("folder.qtd"));
             return f.file("folder.qtd");
         },
         "\". Is a directory"},
        {"huge sparse file",
         [](const TempFolder& f) {
             makeFile(f.file("huge.qtd"), "");
             fs::resize_file(f.file("huge.qtd"), 1ull << 30);
             return f.file("huge.qtd");
         },
         "\"：大小为 1073741824 字节，超过了上限 268435456 字节（256 MB，远大于任何真实的工程文件）"},
        {"file one byte above the bound",
         [](const TempFolder& f) {
             makeFile(f.file("big.qtd"), "");
             fs::resize_file(f.file("big.qtd"), kMaxFileBytes + 1);
             return f.file("big.qtd");
         },
         "\"：大小为 268435457 字节，超过了上限"},
        {"symbolic link to a file",
         [](const TempFolder& f) {
             makeFile(f.file("real.qtd"), "content");
             fs::create_symlink("real.qtd", f.file("link.qtd"));
             return f.file("link.qtd");
         },
         ""},
    };
    for (const ReadCase& c : cases) {
        TempFolder folder;
        const std::string source = c.source(folder);
        const FolderSnapshot before = snapshotOf(folder.path());
        std::string bytes;
        const std::string error = errorOf([&] { bytes = readWholeFile(source); });
        if (*c.error == '\0') {
            EXPECT_EQ(error, "") << c.name;
            EXPECT_EQ(bytes, "content") << c.name;
        } else {
            EXPECT_NE(error.find(source + c.error), std::string::npos) << c.name << ": " << error;
        }
        EXPECT_EQ(snapshotOf(folder.path()), before) << c.name;
    }
}

}  // namespace
}  // namespace bidsim::storage
