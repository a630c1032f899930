#include "storage/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include "storage/storage_error.h"

namespace bidsim::storage {

namespace {

std::string systemReason(int error) { return std::strerror(error); }

[[noreturn]] void fail(const char* what, const std::string& path, int error) {
    throw StorageError(std::string(what) + " \"" + path + "\". " + systemReason(error));
}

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

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A symbolic link is replaced through: the file it points to gets the new bytes.
std::string resolveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
    }
    return path;
}

TemporaryFile createTemporaryBeside(const std::string& target, const std::string& shownPath) {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const std::string stem = folderOf(target) + "/." + baseNameOf(target) + ".tmp";
    for (int attempt = 0;; ++attempt) {
        const std::string candidate = stem + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                                      std::to_string(random() & 0xFFFFFF);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return TemporaryFile(candidate, fd);
        if (errno != EEXIST || attempt >= 16) fail("Cannot create file", shownPath, errno);
    }
}

void writeAll(int fd, std::string_view bytes, const std::string& target) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("Cannot write file", target, errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty()) throw StorageError("Cannot create file \"\". No file name given");
    const std::string target = resolveTarget(path);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) fail("Cannot create file", path, EISDIR);

    TemporaryFile temp = createTemporaryBeside(target, path);
    // A replaced file keeps its permissions; a new one gets the usual ones.
    if (replacing && ::fchmod(temp.fd(), old.st_mode & 07777) != 0) fail("Cannot create file", path, errno);

    writeAll(temp.fd(), bytes, path);
    if (::fsync(temp.fd()) != 0) fail("Cannot write file", path, errno);
    if (temp.close() != 0) fail("Cannot write file", path, errno);
    if (::rename(temp.path().c_str(), target.c_str()) != 0) fail("Cannot create file", path, errno);
    temp.keep();

    // The rename is only durable once the folder itself is on disk.
    const int dir = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) fail("Cannot write file", path, errno);
    const int rc = ::fsync(dir);
    const int syncError = errno;
    ::close(dir);
    if (rc != 0 && syncError != EINVAL) fail("Cannot write file", path, syncError);
}

std::string readWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("Cannot open file", path, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat st {};
    if (::fstat(fd, &st) != 0) fail("Cannot read file", path, errno);
    if (S_ISDIR(st.st_mode)) fail("Cannot open file", path, EISDIR);

    std::string bytes;
    if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("Cannot read file", path, errno);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace bidsim::storage
