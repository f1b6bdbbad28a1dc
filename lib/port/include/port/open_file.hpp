// Opens a file by its name in UTF-8, the form every path takes inside the
// programs. On Windows the name goes to the wide call (_wfopen), so that a
// name outside the ANSI code page (Ωmega.scx) opens; elsewhere the bytes
// go to fopen as they are.
#pragma once

#include <cstdio>

namespace port {

// std::fopen's contract: null with errno set when the file cannot be opened.
std::FILE* open_file(const char* utf8_path, const char* mode);

}  // namespace port
