#include "formats/csv_writer.hpp"

namespace formats {

void CsvWriter::begin() {
    for (std::size_t i = 0; i < records::kExportFieldNames.size(); ++i) {
        if (i > 0) out_.print<",">();
        out_.write(records::kExportFieldNames[i].data(), records::kExportFieldNames[i].size());
    }
    out_.print<"\r\n">();
}

void CsvWriter::record(const records::ExportRecord& r) {
    row([&](const auto& field, auto) { return field.get(r); });
}

}  // namespace formats
