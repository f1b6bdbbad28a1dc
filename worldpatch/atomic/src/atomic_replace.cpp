#include "atomic/atomic_replace.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <random>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#ifdef _WIN32
#include "port/utf16.hpp"
#endif
#include "port/utf8_path.hpp"

namespace worldpatch {

namespace {

// The new file's path, for the signal handler to remove: a handler may only
// touch such static data and call functions that are safe in it (unlink).
// On Windows the path is kept in UTF-16, made before the file is, for
// _wunlink: the narrow _unlink would read the UTF-8 bytes in the ANSI code
// page, and a conversion inside the handler is not safe.
#ifdef _WIN32
using PathUnit = wchar_t;
#else
using PathUnit = char;
#endif
PathUnit g_new_file[4096];
volatile std::sig_atomic_t g_new_file_exists = 0;

extern "C" void remove_new_file_and_end(int signal_number) {
    if (g_new_file_exists != 0) {
#ifdef _WIN32
        _wunlink(g_new_file);
#else
        unlink(g_new_file);
#endif
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// While it lives, the listed signals remove the new file, once it is named
// and exists, before they end the program.
class NewFileGuard {
public:
    NewFileGuard() {
        for (std::size_t i = 0; i < kSignals.size(); ++i) previous_[i] = std::signal(kSignals[i], remove_new_file_and_end);
    }
    NewFileGuard(const NewFileGuard&) = delete;
    NewFileGuard& operator=(const NewFileGuard&) = delete;
    ~NewFileGuard() {
        g_new_file_exists = 0;
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            if (previous_[i] != SIG_ERR) std::signal(kSignals[i], previous_[i]);
        }
    }

    // Set before the file is made, so that no moment after the system made
    // it goes without; a name too long for the buffer is not removed.
    void exists(const std::string& path) {
        g_new_file_exists = 0;
#ifdef _WIN32
        const std::u16string units = port::utf16_from_utf8(path);
#else
        const std::string_view units = path;
#endif
        if (units.size() >= std::size(g_new_file)) return;
        std::copy(units.begin(), units.end(), g_new_file);
        g_new_file[units.size()] = 0;
        g_new_file_exists = 1;
    }
    void gone() { g_new_file_exists = 0; }

private:
#ifdef _WIN32
    static constexpr std::array<int, 2> kSignals{SIGINT, SIGTERM};
#else
    static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
#endif
    std::array<void (*)(int), kSignals.size()> previous_{};
};

// A name beside the target that no one else uses: a dot file (hidden in
// listings) with a random part, made anew when it was taken.
std::string new_file_name(const std::filesystem::path& target, std::mt19937_64& rng) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(rng()));
    // Built up in place: GCC 12 at -O3 warns falsely (-Wrestrict) on a
    // literal added to a temporary string.
    std::string name(1, '.');
    name += port::utf8_from_path(target.filename());
    name += suffix;
    return port::utf8_from_path(target.parent_path() / port::path_from_utf8(name));
}

}  // namespace

std::string link_target(const std::string& path, int& error) {
    std::filesystem::path at = port::path_from_utf8(path);
    std::error_code ec;
    // As the system does, a chain of more than 40 links is a loop.
    for (int links = 0; links <= 40; ++links) {
        if (!std::filesystem::is_symlink(at, ec)) return port::utf8_from_path(at);
        const std::filesystem::path to = std::filesystem::read_symlink(at, ec);
        if (ec) {
            error = ec.value();
            return {};
        }
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    error = ELOOP;
    return {};
}

ReplaceFailure replace_file(FileOps& ops, const std::string& target, std::span<const std::uint8_t> bytes) {
    int error = 0;
    const std::string file = link_target(target, error);
    if (file.empty()) return {"following the links of", error, target};
    std::error_code ec;
    const bool replacing = std::filesystem::exists(port::path_from_utf8(file), ec);

    static std::mt19937_64 rng(std::random_device{}() ^
                               static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::string temp;
    int handle = -1;
    NewFileGuard guard;
    for (int attempt = 0;; ++attempt) {
        temp = new_file_name(port::path_from_utf8(file), rng);
        guard.exists(temp);
        if (ops.create(temp, handle, error)) break;
        guard.gone();
        if (error != EEXIST || attempt == 100) return {"creating", error, temp};
    }

    const char* step = nullptr;
    if (!ops.write(handle, bytes.data(), bytes.size(), error)) {
        step = "writing";
    } else if (!ops.sync(handle, error)) {
        step = "syncing";
    } else if (!ops.keep_attributes(temp, replacing ? file : std::string(), error)) {
        step = "setting the permissions of";
    }
    int close_error = 0;
    const bool closed = ops.close(handle, close_error);
    if (step == nullptr && !closed) {
        step = "closing";
        error = close_error;
    }
    if (step == nullptr && !ops.rename(temp, file, error)) step = "renaming over";
    if (step != nullptr) {
        int ignored = 0;
        ops.remove(temp, ignored);
        guard.gone();
        return {step, error, step == std::string_view("renaming over") ? file : temp};
    }
    guard.gone();
    ops.sync_folder(port::utf8_from_path(port::path_from_utf8(file).parent_path()));
    return {};
}

}  // namespace worldpatch
