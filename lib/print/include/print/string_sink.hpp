// A sink that writes into a std::string, for a writer's text that is kept
// rather than printed: a value shown in a message, an encoded path copied
// into every record of its file, a column of the page's JSON. Every writer
// that takes a sink (write(bytes, n)) writes into it.
#pragma once

#include <cstddef>
#include <string>

namespace print {

struct StringSink {
    std::string& text;
    void write(const char* bytes, std::size_t n) { text.append(bytes, n); }
};

}  // namespace print
