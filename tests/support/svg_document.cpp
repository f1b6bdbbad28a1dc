/*
 * Parses an SVG document once, in the constructor, and answers XPath queries from the libxml2 tree
 * it keeps until destruction. Queries run through strings(): string() insists on exactly one value
 * from it, and number() converts that value. After a failed parse the tree stays null, and a query
 * records a test failure and returns an empty result.
 */
#include "support/svg_document.hpp"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdlib>

namespace support {

struct SvgDocument::Doc {
    xmlDocPtr doc;
};

namespace {

std::string last_error() {
    const xmlError* e = xmlGetLastError();
    return e != nullptr && e->message != nullptr ? std::string(e->message) : std::string("unknown error");
}

}  // namespace

SvgDocument::SvgDocument(std::string_view bytes) {
    // libxml2 keeps its last error between parses; cleared here, so that last_error() cannot
    // report an earlier document's.
    xmlResetLastError();
    // No network, no entity expansion beyond XML's own, no recovery: a
    // document with a fault must fail.
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "map.svg", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
        error_ = last_error();
        return;
    }
    doc_ = new Doc{doc};
}

SvgDocument::~SvgDocument() {
    if (doc_ != nullptr) xmlFreeDoc(doc_->doc);
    delete doc_;
}

std::vector<std::string> SvgDocument::strings(const std::string& xpath) const {
    std::vector<std::string> values;
    if (doc_ == nullptr) {
        ADD_FAILURE() << "query on a document that did not parse: " << xpath;
        return values;
    }
    xmlXPathContextPtr context = xmlXPathNewContext(doc_->doc);
    xmlXPathRegisterNs(context, BAD_CAST "s", BAD_CAST "http://www.w3.org/2000/svg");
    xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST xpath.c_str(), context);
    if (result == nullptr) {
        ADD_FAILURE() << "bad XPath expression: " << xpath;
    } else if (result->type == XPATH_NODESET && result->nodesetval != nullptr) {
        // An expression that selects nothing leaves the vector empty without a test failure, so
        // count() can return 0.
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
            values.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
            xmlFree(text);
        }
    } else if (result->type == XPATH_STRING) {
        // An XPath string result is one value even when empty; a number or boolean result adds
        // none.
        values.emplace_back(reinterpret_cast<const char*>(result->stringval));
    }
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    return values;
}

std::string SvgDocument::string(const std::string& xpath) const {
    const std::vector<std::string> values = strings(xpath);
    if (values.size() != 1) {
        ADD_FAILURE() << xpath << " selects " << values.size() << " nodes, not one";
        return {};
    }
    return values.front();
}

double SvgDocument::number(const std::string& xpath) const {
    const std::string text = string(xpath);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use: "297mm" gives 297 but fails at the "m".
    // Empty text needs its own check, since end then already points at the terminator.
    if (text.empty() || *end != '\0') ADD_FAILURE() << xpath << " is not a number: \"" << text << "\"";
    return value;
}

}  // namespace support
