#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "grid/block_allocator.h"
#include "storage/file_access.h"
#include "storage/safe_file.h"

namespace bidsim::storage {

namespace {

// Only regular files are read: a device such as /dev/zero never ends and a
// pipe may block forever.
void refuseUnreadable(const struct stat& st, const std::string& path) {
    if (S_ISDIR(st.st_mode)) failFileAccess("Cannot open file", path, EISDIR);
    if (!S_ISREG(st.st_mode)) failFileAccess("Cannot open file", path, kNotRegularFileReason);
    if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes)
        failTooLarge("读取", path, static_cast<std::uint64_t>(st.st_size));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::string readWholeFile(const std::string& path) {
    // Checked before opening, as opening a pipe or a device can block or act.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) failFileAccess("Cannot open file", path, errno);
    refuseUnreadable(st, path);

    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) failFileAccess("Cannot open file", path, errno);
    const Descriptor file(fd);
    // Checked again on what was opened: the path may name something else by now.
    if (::fstat(fd, &st) != 0) failFileAccess("Cannot read file", path, errno);
    refuseUnreadable(st, path);

    // Never more than the size: a file that grows meanwhile is read as it was.
    // A large project fills megabytes at once: huge pages spare the faults.
    std::string bytes;
    bytes.reserve(grid::roomForHugePages(static_cast<std::size_t>(st.st_size)));
    grid::adviseHugePages(bytes.data(), bytes.capacity());
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            failFileAccess("Cannot read file", path, errno);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace bidsim::storage
