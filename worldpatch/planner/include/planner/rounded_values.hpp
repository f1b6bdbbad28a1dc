// Values that differ from what the export writes for their record but are
// stored as the record holds them already, so that they change nothing: a
// latitude a spreadsheet kept to 15 digits, 300 ft on a record of 91 m
// (which reads back as 299 ft), a name with blanks at its end. Each field
// counts its rows and keeps the first lines, so that the user is told once
// a field why nothing changes, however many cells a spreadsheet rounded.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "records/export_fields.hpp"

namespace worldpatch {

class RoundedValues {
public:
    // The lines kept of each field.
    static constexpr std::size_t kLinesKept = 10;

    struct Field {
        std::size_t count = 0;
        std::vector<std::size_t> lines;  // the first kLinesKept, in order
    };

    void add(std::size_t field, std::size_t line);
    const Field& field(std::size_t place) const { return fields_[place]; }
    bool empty() const;

private:
    std::array<Field, records::kExportFieldCount> fields_{};
};

// One line of a field's note, without the program's prefix:
//   elevation_ft: 2 values round to what their records hold and change
//   nothing (an elevation is stored in whole metres): lines 4, 9
// or empty for a field no row rounded.
std::string rounded_note(std::size_t field, const RoundedValues::Field& rounded);

}  // namespace worldpatch
