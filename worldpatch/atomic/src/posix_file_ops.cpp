// The file operations on POSIX systems, straight onto the system calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

#include "atomic/file_ops.hpp"

namespace worldpatch {

namespace {

class PosixFileOps final : public FileOps {
public:
    bool create(const std::string& path, int& handle, int& error) override {
        // Readable by the owner alone until it has the target's permissions.
        handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (handle < 0) error = errno;
        return handle >= 0;
    }

    bool write(int handle, const std::uint8_t* data, std::size_t n, int& error) override {
        while (n > 0) {
            const ssize_t done = ::write(handle, data, n);
            if (done < 0 && errno == EINTR) continue;
            if (done <= 0) {
                error = done < 0 ? errno : EIO;
                return false;
            }
            data += done;
            n -= static_cast<std::size_t>(done);
        }
        return true;
    }

    bool sync(int handle, int& error) override {
        if (::fsync(handle) == 0) return true;
        error = errno;
        return false;
    }

    bool close(int handle, int& error) override {
        if (::close(handle) == 0) return true;
        error = errno;
        return false;
    }

    bool keep_attributes(const std::string& path, const std::string& like, int& error) override {
        mode_t mode = 0;
        if (like.empty()) {
            // What a program creating the file anew would give it.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        } else {
            struct stat st {};
            if (::stat(like.c_str(), &st) != 0) {
                error = errno;
                return false;
            }
            // The owner too, where the user may give it (root may); else the
            // file is the user's, as any file the user writes. chown comes
            // first, as it may clear the set-user-ID bits.
            if (::chown(path.c_str(), st.st_uid, st.st_gid) != 0) {
                // Not the user's to give: the file stays the user's.
            }
            mode = st.st_mode & 07777;
        }
        if (::chmod(path.c_str(), mode) == 0) return true;
        error = errno;
        return false;
    }

    bool rename(const std::string& from, const std::string& to, int& error) override {
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
        error = errno;
        return false;
    }

    bool remove(const std::string& path, int& error) override {
        if (::unlink(path.c_str()) == 0) return true;
        error = errno;
        return false;
    }

    void sync_folder(const std::string& folder) override {
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        // Some file systems cannot sync a folder; the rename has been made
        // all the same.
        static_cast<void>(::fsync(fd));
        ::close(fd);
    }
};

}  // namespace

FileOps& system_file_ops() {
    static PosixFileOps ops;
    return ops;
}

}  // namespace worldpatch
