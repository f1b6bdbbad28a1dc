// An SVG document parsed by libxml2, a strict parser: it refuses what XML
// 1.0 cannot hold (control characters, even as character references;
// malformed UTF-8), so a document it accepts is one any reader accepts.
// Queries are XPath with the prefix "s" bound to the SVG namespace.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace support {

class SvgDocument {
public:
    // Parses the bytes; ok() tells whether they were well-formed XML, and
    // error() the parser's first complaint when not.
    explicit SvgDocument(std::string_view bytes);
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    bool ok() const { return doc_ != nullptr; }
    const std::string& error() const { return error_; }

    // The string values of the nodes the expression selects, in document
    // order (an attribute's value, an element's text with its descendants').
    std::vector<std::string> strings(const std::string& xpath) const;
    // The single string the expression selects; fails the test unless there
    // is exactly one.
    std::string string(const std::string& xpath) const;
    double number(const std::string& xpath) const;
    std::size_t count(const std::string& xpath) const { return strings(xpath).size(); }

private:
    struct Doc;
    Doc* doc_ = nullptr;
    std::string error_;
};

}  // namespace support
