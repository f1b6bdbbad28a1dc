// What an encoder gives: the stored value, or why the value cannot be
// stored (a phrase that follows "cannot be written: ").
#pragma once

namespace worldpatch {

template <class T>
struct Encoded {
    T value{};
    const char* refusal = nullptr;

    static Encoded refused(const char* why) { return {T{}, why}; }
    explicit operator bool() const { return refusal == nullptr; }
};

}  // namespace worldpatch
