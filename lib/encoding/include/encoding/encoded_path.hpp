// Every record of a file carries the file's path, and a file has thousands
// of records: a writer encodes the path (valid UTF-8, then quoted or
// escaped as its format wants) once per file and copies it from here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "encoding/valid_utf8.hpp"
#include "print/string_sink.hpp"

namespace encoding {

class EncodedPath {
public:
    // encode(sink, text) writes the field for a path of valid UTF-8.
    template <class Encode>
    std::string_view get(std::string_view path, Encode encode) {
        if (!held_ || path != path_) {
            path_.assign(path);
            encoded_.clear();
            print::StringSink sink{encoded_};
            encode(sink, valid_utf8(path));
            held_ = true;
        }
        return encoded_;
    }

private:
    bool held_ = false;
    std::string path_;
    std::string encoded_;
};

}  // namespace encoding
