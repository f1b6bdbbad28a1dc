// The file operations on Windows: a C runtime descriptor over the new file
// (made by CreateFileW, below), and MoveFileEx for the rename, which replaces an existing file in
// one step (MOVEFILE_REPLACE_EXISTING) and returns only once the move is on
// the disk (MOVEFILE_WRITE_THROUGH). Paths are UTF-8 inside the program and
// go to the wide calls, so that any name the system can hold works.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>

#include "atomic/file_ops.hpp"
#include "port/utf16.hpp"

namespace worldpatch {

namespace {

std::wstring wide(const std::string& utf8) {
    const std::u16string text = port::utf16_from_utf8(utf8);
    return std::wstring(text.begin(), text.end());
}

int errno_of(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_NOT_SAME_DEVICE: return EXDEV;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        default: return EIO;
    }
}

class WindowsFileOps final : public FileOps {
public:
    // The new file is opened so that it can be deleted while it is open
    // (FILE_SHARE_DELETE), as the signal handler does with _wunlink when a
    // signal arrives while it is being written; the C runtime's _wopen would
    // refuse the deletion with a sharing violation. Not inherited, as with
    // _O_NOINHERIT.
    bool create(const std::string& path, int& handle, int& error) override {
        const HANDLE file = ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            error = errno_of(::GetLastError());
            return false;
        }
        handle = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_WRONLY | _O_BINARY);
        if (handle < 0) {
            error = errno;
            ::CloseHandle(file);
            return false;
        }
        return true;
    }

    bool write(int handle, const std::uint8_t* data, std::size_t n, int& error) override {
        while (n > 0) {
            const unsigned chunk = n > INT_MAX / 2 ? INT_MAX / 2 : static_cast<unsigned>(n);
            const int done = ::_write(handle, data, chunk);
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
        if (::_commit(handle) == 0) return true;
        error = errno;
        return false;
    }

    bool close(int handle, int& error) override {
        if (::_close(handle) == 0) return true;
        error = errno;
        return false;
    }

    // Windows keeps one permission bit, read-only; a file replaced in place
    // is writable (else it could not be replaced), so the new file, made
    // writable, already has the permission it needs.
    bool keep_attributes(const std::string&, const std::string&, int&) override { return true; }

    bool rename(const std::string& from, const std::string& to, int& error) override {
        if (::MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
            0) {
            return true;
        }
        error = errno_of(::GetLastError());
        return false;
    }

    bool remove(const std::string& path, int& error) override {
        if (::_wunlink(wide(path).c_str()) == 0) return true;
        error = errno;
        return false;
    }

    void sync_folder(const std::string&) override {}
};

}  // namespace

FileOps& system_file_ops() {
    static WindowsFileOps ops;
    return ops;
}

}  // namespace worldpatch
