// A JSON document written as it goes, to any sink with write(bytes, n):
// objects, arrays, keys and values, the commas between members and the
// colons after keys placed by the writer, so that a caller says what the
// document holds rather than how its punctuation falls. Values that the
// caller already has as JSON text (a record's value, a column of them)
// go in as they are.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "encoding/json_string.hpp"
#include "encoding/text_encoding.hpp"
#include "numbers/number_text.hpp"

namespace formats {

template <class Sink>
class JsonWriter {
public:
    explicit JsonWriter(Sink& out) : out_(out) {}

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }

    // The key of the next member of the open object.
    void key(std::string_view name) {
        separate();
        encoding::write_json_string(out_, name, encoding::TextEncoding::utf8);
        out_.write(":", 1);
        after_key_ = true;
    }

    void string(std::string_view text, encoding::TextEncoding encoding = encoding::TextEncoding::utf8) {
        value_starts();
        encoding::write_json_string(out_, text, encoding);
    }
    void null() {
        value_starts();
        out_.write("null", 4);
    }
    template <class T>
    void number(T value) {
        value_starts();
        numbers::write_number(out_, value);
    }
    // One value given as JSON text.
    void json(std::string_view value) {
        value_starts();
        out_.write(value.data(), value.size());
    }
    // Values given as JSON text, comma separated, in pieces one after the
    // other (a column kept in blocks): members of the open array, none when
    // the pieces are all empty.
    template <class Pieces>
    void json_values(const Pieces& pieces) {
        bool started = false;
        for (const std::string_view piece : pieces) {
            if (piece.empty()) continue;
            if (!started) value_starts();
            started = true;
            out_.write(piece.data(), piece.size());
        }
    }

    // The same for text that the sink is to take verbatim, where it has a
    // verbatim write beside its write that changes what it is given (the
    // page's columns, made safe for their element as their values came).
    template <class Pieces>
    void json_values_verbatim(const Pieces& pieces) {
        bool started = false;
        for (const std::string_view piece : pieces) {
            if (piece.empty()) continue;
            if (!started) value_starts();
            started = true;
            out_.write_verbatim(piece.data(), piece.size());
        }
    }

private:
    static constexpr std::size_t kDeepest = 16;

    void open(char bracket) {
        value_starts();
        out_.write(&bracket, 1);
        first_[depth_++] = true;
    }
    void close(char bracket) {
        --depth_;
        out_.write(&bracket, 1);
    }
    // A value after a key follows its colon; any other member of an array
    // or an object follows a comma unless it is the first.
    void value_starts() {
        if (after_key_) {
            after_key_ = false;
            return;
        }
        separate();
    }
    void separate() {
        if (depth_ == 0) return;
        if (!first_[depth_ - 1]) out_.write(",", 1);
        first_[depth_ - 1] = false;
    }

    Sink& out_;
    std::array<bool, kDeepest> first_{};
    std::size_t depth_ = 0;
    bool after_key_ = false;
};

}  // namespace formats
