#include "edits/read_edits.hpp"

#include <string>
#include <utility>

#include "records/export_fields.hpp"

namespace worldpatch {

std::size_t export_column(std::string_view name) { return records::export_field_index(name); }

namespace {

// An edits file that is not read at all: one refusal, on its first line.
class RefusedRows final : public EditRows {
public:
    explicit RefusedRows(std::string reason) : reason_(std::move(reason)) {}

    Next next(EditRow&, EditsRefusal& refusal) override {
        if (told_) return Next::end;
        told_ = true;
        refusal = {1, reason_};
        return Next::refusal;
    }

private:
    std::string reason_;
    bool told_ = false;
};

// UTF-16, by its byte order mark (what Windows PowerShell 5.1's > writes)
// or, without one, by the zero bytes beside its first two characters, when
// they are printable ASCII (the export's files begin with a letter or a
// brace).
const char* utf16_order(EditsInput& input) {
    int b[4];
    for (std::size_t i = 0; i < 4; ++i) b[i] = input.peek(i);
    auto ascii = [](int c) { return c >= 0x20 && c < 0x7F; };
    if ((b[0] == 0xFF && b[1] == 0xFE) || (ascii(b[0]) && b[1] == 0 && ascii(b[2]) && b[3] == 0)) {
        return "little-endian";
    }
    if ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0 && ascii(b[1]) && b[2] == 0 && ascii(b[3]))) return "big-endian";
    return nullptr;
}

}  // namespace

std::unique_ptr<EditRows> edit_rows(EditsInput& input) {
    if (const char* order = utf16_order(input)) {
        return std::make_unique<RefusedRows>(std::string("the edits file is UTF-16 (") + order +
                                             "), which worldpatch does not read: save it as UTF-8"
                                             " (in PowerShell, Out-File -Encoding utf8)");
    }
    if (input.peek(0) == 0xEF && input.peek(1) == 0xBB && input.peek(2) == 0xBF) input.skip(3);
    std::size_t first = 0;
    for (int c = input.peek(first); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = input.peek(++first)) {
    }
    if (input.peek(first) == '{') return jsonl_edit_rows(input);
    return csv_edit_rows(input);
}

}  // namespace worldpatch
