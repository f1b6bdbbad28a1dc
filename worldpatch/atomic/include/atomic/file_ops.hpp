// The file operations by which a world file is replaced, behind an
// interface so that a test can make any one of them fail, as a full disk,
// a failing device or a rename refused by the system would, and check what
// the failure leaves behind. Each returns true, or false with an errno value
// in error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace worldpatch {

class FileOps {
public:
    // Creates a new file that must not exist yet, open for writing; its
    // handle goes in handle. error is EEXIST when the name was taken.
    virtual bool create(const std::string& path, int& handle, int& error) = 0;
    // Writes all n bytes.
    virtual bool write(int handle, const std::uint8_t* data, std::size_t n, int& error) = 0;
    // Flushes the file's bytes to the device.
    virtual bool sync(int handle, int& error) = 0;
    virtual bool close(int handle, int& error) = 0;
    // Gives the file at path the permissions (and, where the system lets
    // the user, the owner) of the file at like, or with like empty those
    // of a new file.
    virtual bool keep_attributes(const std::string& path, const std::string& like, int& error) = 0;
    // Puts the file from in place of the file to, in one step: to is at
    // every moment either the old file or the new one.
    virtual bool rename(const std::string& from, const std::string& to, int& error) = 0;
    virtual bool remove(const std::string& path, int& error) = 0;
    // Makes a rename in the folder durable; where the system cannot, that
    // is no failure.
    virtual void sync_folder(const std::string& folder) = 0;

protected:
    ~FileOps() = default;
};

// The system's own operations.
FileOps& system_file_ops();

}  // namespace worldpatch
