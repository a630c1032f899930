#include "storage/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <random>
#include <stdexcept>

#include "storage/file_access.h"
#include "storage/temporary_names.h"

namespace bidsim::storage {

namespace {

// Closes a descriptor and removes the temporary file unless released.
class TemporaryFile {
public:
    TemporaryFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    int close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }
    void keep() { kept_ = true; }

private:
    std::string path_;
    int fd_;
    bool kept_ = false;
};

// The file that a write to `path` replaces: symbolic links are followed, also
// a dangling one, whose target is then created.
std::string followLinks(const std::string& path, const std::string& shownPath) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), link, sizeof link - 1);
        if (n <= 0) failFileAccess("Cannot create file", shownPath, n < 0 ? errno : ENOENT);
        const std::string pointed(link, static_cast<std::size_t>(n));
        current = pointed.front() == '/' ? pointed : folderOf(current) + "/" + pointed;
    }
    failFileAccess("Cannot create file", shownPath, ELOOP);
}

// 0 when the permission bits and access rules let this user write `path`,
// else the reason. A privileged user passes every access check, so for it a
// file or folder without any write bit counts as read-only too: that is how
// a user marks it.
int writeRefusal(const std::string& path, const struct stat& st, int access) {
    if (::faccessat(AT_FDCWD, path.c_str(), access, AT_EACCESS) != 0) return errno;
    return (st.st_mode & 0222) == 0 ? EACCES : 0;
}

// Everything is checked before the first byte is written, so that a refused
// save leaves the folder as it was.
void refuseTarget(const std::string& target, const std::string& shownPath, const struct stat* old) {
    if (old != nullptr) {
        if (S_ISDIR(old->st_mode)) failFileAccess("Cannot create file", shownPath, EISDIR);
        if (!S_ISREG(old->st_mode)) failFileAccess("Cannot create file", shownPath, kNotRegularFileReason);
        if (const int error = writeRefusal(target, *old, W_OK)) failFileAccess("Cannot create file", shownPath, error);
    }
    const std::string folder = folderOf(target);
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (const int error = writeRefusal(folder, st, W_OK | X_OK))
            failFileAccess("Cannot create file", shownPath, error);
    }
}

TemporaryFile createTemporaryBeside(const std::string& target, const std::string& shownPath) {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        const std::string candidate = temporaryNameFor(target, ::getpid(), counter++, random() & 0xFFFFFF);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return TemporaryFile(candidate, fd);
        if (errno != EEXIST || attempt >= 16) failFileAccess("Cannot create file", shownPath, errno);
    }
}

// The replaced file's owner, group and permissions. Only a privileged user may
// give a file away, and a group only to one of its own groups: what this user
// may not set stays as the new file got it.
void keepOwnerAndMode(const TemporaryFile& temp, const struct stat& old, const std::string& shownPath) {
    if (::fchown(temp.fd(), old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM) failFileAccess("Cannot create file", shownPath, errno);
        if (::fchown(temp.fd(), static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM)
            failFileAccess("Cannot create file", shownPath, errno);
    }
    // After the owner, as changing the owner clears the set-id bits.
    if (::fchmod(temp.fd(), old.st_mode & 07777) != 0) failFileAccess("Cannot create file", shownPath, errno);
}

void writeAll(int fd, std::string_view bytes, const std::string& shownPath) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            failFileAccess("Cannot write file", shownPath, errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    writeFileAtomically(path, bytes.size(), [bytes](const ByteWriter& write) { write(bytes); });
}

void writeFileAtomically(const std::string& path, std::uint64_t size, const std::function<void(const ByteWriter&)>& produce) {
    if (path.empty()) failFileAccess("Cannot create file", path, "No file name given");
    // What is written must be readable again.
    if (size > kMaxFileBytes) failTooLarge("保存", path, size);
    const std::string target = followLinks(path, path);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    refuseTarget(target, path, replacing ? &old : nullptr);
    removeStaleTemporaries(target);

    TemporaryFile temp = createTemporaryBeside(target, path);
    if (replacing) keepOwnerAndMode(temp, old, path);

    std::uint64_t written = 0;
    produce([&](std::string_view piece) {
        if (piece.size() > size - written) throw std::logic_error("more bytes than announced for " + path);
        writeAll(temp.fd(), piece, path);
        written += piece.size();
    });
    if (written != size) throw std::logic_error("fewer bytes than announced for " + path);
    if (::fsync(temp.fd()) != 0) failFileAccess("Cannot write file", path, errno);
    if (temp.close() != 0) failFileAccess("Cannot write file", path, errno);
    if (::rename(temp.path().c_str(), target.c_str()) != 0) failFileAccess("Cannot create file", path, errno);
    temp.keep();

    // The rename is only durable once the folder itself is on disk.
    const int dir = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) failFileAccess("Cannot write file", path, errno);
    const int rc = ::fsync(dir);
    const int syncError = errno;
    ::close(dir);
    if (rc != 0 && syncError != EINVAL) failFileAccess("Cannot write file", path, syncError);
}

}  // namespace bidsim::storage
