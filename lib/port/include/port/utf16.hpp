// UTF-8 and UTF-16, for the Windows calls that take and give file names
// and command lines as UTF-16. Written out here rather than left to the
// system's converters so that every name round-trips: Windows allows an
// unpaired surrogate in a file name, which strict UTF-8 cannot hold, and a
// converter that replaced it would open another file or none. An unpaired
// surrogate becomes the three bytes that UTF-8's pattern gives it (ED A0 80
// to ED BF BF, as WTF-8 does) and comes back from them.
#pragma once

#include <string>
#include <string_view>

namespace port {

// Pairs become one four-byte sequence; unpaired surrogates their three
// bytes.
std::string utf8_from_utf16(std::u16string_view text);

// The reverse. A byte that starts no well-formed sequence (nor a surrogate's
// three bytes) becomes U+FFFD; the next sequence starts at the byte after it.
std::u16string utf16_from_utf8(std::string_view text);

}  // namespace port
