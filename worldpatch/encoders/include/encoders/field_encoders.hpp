// The numbers of the stored fields, from the values the export gives them.
// Each encoder is the inverse of the export's own conversion (the world
// library's coordinates, records/record_values.hpp for the rest): the value
// it stores reads back, through that conversion, as the nearest value the
// field can hold, or, where the field holds steps (BCD digits, whole
// metres), exactly as given.
#pragma once

#include <cstdint>

#include "encoders/encoded.hpp"

namespace worldpatch {

// A Coord24 (world/coord24.hpp), the value nearest to the degrees given. A
// longitude from -180 to 180; 180 itself is held as the value nearest to it,
// 2^23 - 1. A latitude goes through the format's latitude factor, and the
// coordinate holds about -150.97 to 150.97 degrees; one from -90 to 90 is
// held as the nearest value that reads back within them.
Encoded<std::int32_t> longitude_value(double degrees);
Encoded<std::int32_t> latitude_value(double degrees);

// Whole metres from 0 to 65535.
Encoded<std::uint16_t> elevation_metres(double metres);
// Whole feet, to the nearest metre at 0.3048 m per foot.
Encoded<std::uint16_t> elevation_metres_from_feet(double feet);

// The stored course that, with the stored correction, reads back as the
// course nearest to the one given, 0 to under 360 degrees (the sum wraps at
// 65536 units).
Encoded<std::uint16_t> stored_course(double degrees, std::uint16_t correction);

// An NDB frequency, 0 to 9999.9 kHz in tenths: four BCD digits of whole
// kilohertz and the digit of tenths.
struct NdbFrequencyDigits {
    std::uint16_t khz_bcd;
    std::uint8_t tenths;  // 0 to 9, the low four bits of its byte
};
Encoded<NdbFrequencyDigits> ndb_frequency(double khz);

// An ATIS frequency, 100.00 to 199.99 MHz in steps of 10 kHz, given in kHz
// (127500): the BCD bytes of the units and the hundredths of 1uu.hh MHz.
struct AtisFrequencyDigits {
    std::uint8_t units_bcd;
    std::uint8_t hundredths_bcd;
};
Encoded<AtisFrequencyDigits> atis_frequency(double khz);

}  // namespace worldpatch
