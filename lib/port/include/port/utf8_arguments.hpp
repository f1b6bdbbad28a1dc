// The command line as the user typed it, in UTF-8. On Windows the argv
// that main receives is in the ANSI code page, where a character outside
// it (Ω in most of Europe) is already lost as "?"; the arguments are read
// again from the UTF-16 command line (GetCommandLineW, split into words by
// CommandLineToArgvW) and converted.
// Elsewhere the arguments are the bytes main received.
#pragma once

#include <string>
#include <vector>

namespace port {

class Utf8Arguments {
public:
    Utf8Arguments(int argc, char** argv);
    Utf8Arguments(const Utf8Arguments&) = delete;
    Utf8Arguments& operator=(const Utf8Arguments&) = delete;

    int argc() const { return static_cast<int>(arguments_.size()); }
    // argc() arguments and a null pointer after them, as main's argv has.
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
};

}  // namespace port
