// The world file layer: field decoding, conversions, the stream's
// end-of-file behaviour and the page frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture/world_builder.hpp"
#include "listing/paged_listing.hpp"
#include "print/output.hpp"
#include "support/failing_bytes.hpp"
#include "support/temp_files.hpp"
#include "world/bcd.hpp"
#include "world/byte_digest.hpp"
#include "world/byte_order.hpp"
#include "world/coord24.hpp"
#include "world/record_layouts.hpp"
#include "world/tail_buffer.hpp"
#include "world/text_field.hpp"
#include "world/units.hpp"
#include "world/world_file.hpp"
#include "world/world_header.hpp"

namespace {

// The digest is the same however the bytes come in: a record's bytes reach
// it in pieces (code byte, head, tail, across the stream's blocks).
TEST(ByteDigest, PiecesGiveTheDigestOfTheWhole) {
    std::vector<std::uint8_t> bytes(300);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9},
                                   std::size_t{44}, std::size_t{300}}) {
        world::ByteDigest whole;
        whole.add(bytes.data(), size);
        for (const std::size_t first : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{8}, std::size_t{13}}) {
            if (first > size) continue;
            world::ByteDigest pieces;
            if (first > 0) pieces.add(bytes[0]);
            pieces.add(bytes.data() + (first > 0 ? 1 : 0), first > 0 ? first - 1 : 0);
            pieces.add(bytes.data() + first, size - first);
            EXPECT_EQ(pieces.value(), whole.value()) << size << " bytes, split at " << first;
        }
        EXPECT_EQ(world::ByteDigest::of(bytes.data(), size), whole.value()) << size << " bytes in one piece";
    }
}

// Its value does not depend on the host: these are what every platform
// computes (a big-endian one included), and any change of the function
// would make every exported digest stale. Every byte, its place and the
// count matter: a byte changed, two swapped or a zero added give another.
TEST(ByteDigest, IsTheSameOnEveryHostAndTellsNearInputsApart) {
    const std::uint8_t abc[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'};
    const std::uint8_t bac[] = {'b', 'a', 'c', 'd', 'e', 'f', 'g', 'h', 'i'};
    const std::uint8_t zero[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0};
    const auto digest = [](const std::uint8_t* p, std::size_t n) {
        world::ByteDigest d;
        d.add(p, n);
        return d.value();
    };
    EXPECT_EQ(digest(abc, 0), 0xe66cd139b7979b8eu);
    EXPECT_EQ(digest(abc, sizeof abc), 0xb6e97fe6eb56b720u);
    EXPECT_NE(digest(abc, sizeof abc), digest(bac, sizeof bac));
    EXPECT_NE(digest(abc, sizeof abc), digest(zero, sizeof zero));
    EXPECT_NE(digest(abc, 8), digest(abc, 9));
}

TEST(Coord24, DecodesSignedTwentyFourBitValues) {
    struct Case {
        std::uint8_t bytes[3];
        std::int32_t value;
        double longitude;
    };
    const Case cases[] = {
        {{0x00, 0x00, 0x80}, -8388608, -180.0},
        {{0xFF, 0xFF, 0x7F}, 8388607, 8388607.0 / 8388608.0 * 180.0},
        {{0x00, 0x00, 0x40}, 4194304, 90.0},
        {{0xFF, 0xFF, 0xFF}, -1, -180.0 / 8388608.0},
        {{0x34, 0x12, 0x01}, 0x011234, 0x011234 / 8388608.0 * 180.0},
    };
    for (const Case& c : cases) {
        const world::Coord24 coord = world::read_coord24(c.bytes);
        EXPECT_EQ(coord.value, c.value);
        EXPECT_DOUBLE_EQ(world::longitude_degrees(coord), c.longitude);
    }
    EXPECT_LT(world::longitude_degrees(world::Coord24{8388607}), 180.0);
    EXPECT_EQ(world::latitude_degrees(world::Coord24{4194304}), 90.0 * 0.8387152);
}

// Each writer against its reader: every stored value written and read back,
// and every value the reader gives turned back into the same stored value.
TEST(Coord24, EveryStoredValueWritesAndConvertsBackToItself) {
    std::int32_t written_wrong = 0;
    std::int32_t longitude_wrong = 0;
    std::int32_t latitude_wrong = 0;
    for (std::int32_t v = world::kCoord24Min; v <= world::kCoord24Max; ++v) {
        std::uint8_t bytes[4] = {0, 0, 0, 0x5A};
        world::write_coord24(bytes, world::Coord24{v});
        if (world::read_coord24(bytes).value != v || bytes[3] != 0x5A) ++written_wrong;
        if (world::longitude_coord24(world::longitude_degrees(world::Coord24{v})).value != v) ++longitude_wrong;
        if (world::latitude_coord24(world::latitude_degrees(world::Coord24{v})).value != v) ++latitude_wrong;
    }
    EXPECT_EQ(written_wrong, 0);
    EXPECT_EQ(longitude_wrong, 0);
    EXPECT_EQ(latitude_wrong, 0);
}

TEST(Coord24, DegreesBetweenStepsAndPastTheEndsGiveTheNearestValue) {
    const double step = 180.0 / world::kCoord24HalfTurn;
    struct Case {
        const char* name;
        double degrees;
        std::int32_t longitude;
    };
    const Case cases[] = {
        {"180 is held as the value under it", 180.0, world::kCoord24Max},
        {"-180", -180.0, world::kCoord24Min},
        {"past 180", 1000.0, world::kCoord24Max},
        {"past -180", -1000.0, world::kCoord24Min},
        {"not a number", std::nan(""), world::kCoord24Min},
        {"zero", 0.0, 0},
        {"minus zero", -0.0, 0},
        {"a third of a step over 1", (1 + 1.0 / 3) * step, 1},
        {"two thirds of a step over 1", (1 + 2.0 / 3) * step, 2},
        {"a third of a step under -1", (-1 - 1.0 / 3) * step, -1},
        {"90 degrees", 90.0, 4194304},
    };
    for (const Case& c : cases) EXPECT_EQ(world::longitude_coord24(c.degrees).value, c.longitude) << c.name;
    // Half-way between two readings, where a guess by the inverse conversion
    // alone can land one off: the nearer of the two, whichever it is.
    using Reading = double (*)(world::Coord24);
    using Conversion = world::Coord24 (*)(double);
    const std::pair<Reading, Conversion> conversions[] = {{world::longitude_degrees, world::longitude_coord24},
                                                          {world::latitude_degrees, world::latitude_coord24}};
    for (const auto& [reading, conversion] : conversions) {
        int wrong = 0;
        for (std::int32_t v = world::kCoord24Min; v < world::kCoord24Max; v += 997) {
            const double low = reading(world::Coord24{v});
            const double high = reading(world::Coord24{v + 1});
            const double between = low + (high - low) / 2;
            const std::int32_t got = conversion(between).value;
            const double distance = std::fabs(reading(world::Coord24{got}) - between);
            if ((got != v && got != v + 1) || distance > std::fabs(low - between) ||
                distance > std::fabs(high - between)) {
                ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    const double north = world::latitude_degrees(world::Coord24{world::kCoord24Max});
    EXPECT_EQ(world::latitude_coord24(90.0).value, std::lround(90.0 / world::kLatitudeFactor / step));
    EXPECT_EQ(world::latitude_coord24(north + 1).value, world::kCoord24Max);
    EXPECT_EQ(world::latitude_coord24(-north - 1).value, world::kCoord24Min);
}

TEST(ByteOrder, EverySixteenBitValueWritesLowByteFirst) {
    int wrong = 0;
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v) {
        std::uint8_t bytes[2];
        world::put_le_u16(bytes, static_cast<std::uint16_t>(v));
        if (world::le_u16(bytes) != v || bytes[0] != (v & 0xFF)) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    for (int v = -128; v <= 127; ++v) {
        std::uint8_t byte = 0;
        world::put_s8(&byte, static_cast<std::int8_t>(v));
        EXPECT_EQ(world::s8(&byte), v);
    }
}

// Every pattern of up to four digits: a pattern of digits 0 to 9 reads as a
// value that writes back as the same pattern; any other pattern reads as
// nothing.
TEST(Bcd, EveryPatternReadsAndWritesBack) {
    for (const int digits : {1, 2, 4}) {
        const std::uint32_t patterns = std::uint32_t{1} << (4 * digits);
        std::uint32_t values = 0;
        for (std::uint32_t bcd = 0; bcd < patterns; ++bcd) {
            bool all_digits = true;
            for (int i = 0; i < digits; ++i) all_digits = all_digits && ((bcd >> (4 * i)) & 0xF) <= 9;
            const std::optional<std::uint32_t> value = world::bcd_value(bcd, digits);
            ASSERT_EQ(value.has_value(), all_digits) << digits << " digits, 0x" << std::hex << bcd;
            if (!value) continue;
            ++values;
            ASSERT_EQ(world::bcd_digits(*value, digits), bcd) << digits << " digits, " << *value;
        }
        // Each value below 10^digits exactly once.
        EXPECT_EQ(values, digits == 1 ? 10u : digits == 2 ? 100u : 10000u);
    }
    EXPECT_EQ(world::bcd_digits(344, 4), 0x0344u);
    EXPECT_EQ(world::bcd_value(0x1234, 4), 1234u);
}

TEST(Units, ConvertWithTheListingsFactors) {
    EXPECT_EQ(world::elevation_feet(9998), 9998 * 3.28);
    EXPECT_EQ(world::elevation_feet(0), 0.0);
    EXPECT_EQ(world::angle_degrees(0xFFFF), 65535 / 182.0455);
    EXPECT_NEAR(world::angle_degrees(0xFFFF), 359.99, 0.005);
    EXPECT_EQ(world::angle_degrees(0x0100), 256 / 182.0455);
}

TEST(WorldHeader, DecodesEachFieldAtItsOffset) {
    std::array<std::uint8_t, world::kHeaderSize> b{};
    auto put = [&](std::size_t at, std::uint64_t v, int width) {
        for (int i = 0; i < width; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(18, 0x11223344, 4);
    put(22, 0x5566, 2);
    put(24, 0x7788, 2);
    put(66, 0x99AABBCC, 4);
    put(74, 0xDDEEFF01, 4);
    put(78, 0x02030405, 4);
    put(102, 0xFFFFFFFE, 4);
    const world::WorldHeader h = world::decode_world_header(b);
    EXPECT_EQ(h.vor_section_offset, 0x11223344u);
    EXPECT_EQ(h.vor_first_channel, 0x5566u);
    EXPECT_EQ(h.vor_last_channel, 0x7788u);
    EXPECT_EQ(h.placement_section_offset, 0x99AABBCCu);
    EXPECT_EQ(h.atis_section_offset, 0xDDEEFF01u);
    EXPECT_EQ(h.ndb_section_offset, 0x02030405u);
    EXPECT_EQ(h.ndb_section_end, 0xFFFFFFFEu);
}

TEST(WorldHeader, SectionPresentFromOffset128) {
    EXPECT_FALSE(world::section_present(0));
    EXPECT_FALSE(world::section_present(127));
    EXPECT_TRUE(world::section_present(128));
    EXPECT_TRUE(world::section_present(0xFFFFFFFF));
}

TEST(Records, TextFieldsStopAtZeroOrTheFieldWidth) {
    const std::uint8_t full[] = {'A', 'B', 'C', 'D', 'E', 'F'};
    EXPECT_EQ(world::fixed_text(full, 5), "ABCDE");
    const std::uint8_t shortened[] = {'A', 'B', 0, 'D', 'E'};
    EXPECT_EQ(world::fixed_text(shortened, 5), "AB");
}

// The search takes eight bytes at a time: a zero at every place of fields
// of every width up to 40, after bytes that a careless zero-byte test
// mistakes for zeros (0x01 borrows, 0x80 and above have the top bit), with
// a second zero after the first, and no zero at all.
TEST(Records, TextFieldsFindTheFirstZeroAtEveryPlace) {
    const std::uint8_t fillers[] = {'A', 0x01, 0x80, 0xFF};
    for (const std::uint8_t filler : fillers) {
        for (std::size_t width = 1; width <= 40; ++width) {
            std::vector<std::uint8_t> field(width + 8, filler);  // bytes past the width are not the field's
            EXPECT_EQ(world::fixed_text(field.data(), width).size(), width);
            for (std::size_t zero = 0; zero < width; ++zero) {
                std::fill(field.begin(), field.end(), filler);
                field[zero] = 0;
                if (zero + 2 < width) field[zero + 2] = 0;
                const std::string_view text = world::fixed_text(field.data(), width);
                EXPECT_EQ(text.size(), zero) << "width " << width << ", filler " << int{filler};
                EXPECT_EQ(static_cast<const void*>(text.data()), static_cast<const void*>(field.data()));
            }
        }
    }
}

TEST(Records, NdbRecordDecodesFieldsAtTheirOffsets) {
    world::NdbRecord::Bytes b{};
    b[0] = 0x44;
    b[1] = 0x03;
    b[2] = 0xF5;  // the high nibble is not part of the frequency
    b[3] = 0x00;
    b[4] = 0x00;
    b[5] = 0x40;
    b[9] = 0x40;
    b[10] = 0x1F;
    b[12] = 'N';
    b[17] = 'Z';
    const world::NdbRecord r = world::NdbRecord::decode(b);
    EXPECT_EQ(r.frequency_khz_bcd, 0x0344);
    EXPECT_EQ(r.frequency_tenths_bcd, 0x5);
    EXPECT_EQ(r.latitude.value, 0x400000);
    EXPECT_EQ(r.longitude.value, 0);
    EXPECT_EQ(r.elevation_m, 8000);
    EXPECT_EQ(r.identifier, "N");
    EXPECT_EQ(r.name, "Z");
}

// A tail taken from a world held in memory is the tail the walk reads from
// the stream: the same text, cut at the same zero, the capacity and the
// high bytes alike, and nothing of a damaged length.
TEST(TailBuffer, TakenFromMemoryAsReadFromTheStream) {
    constexpr std::size_t kConsumed = 4;  // the code byte and a head of three
    struct Case {
        std::uint16_t length;
        std::size_t zero_at;  // where the tail holds a zero, if inside it
    };
    const std::vector<Case> cases{
        {2, 999},     // shorter than the code and head: damaged, no tail
        {4, 999},     // no tail
        {5, 999},     // one byte
        {30, 12},     // a zero inside the text
        {260, 999},   // the capacity, to the byte
        {400, 999},   // more than the capacity: the rest is read past
        {400, 300},   // a zero past the capacity does not count
    };
    for (const Case& c : cases) {
        for (const bool cut : {false, true}) {
            std::vector<std::uint8_t> bytes(600);
            for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0x41 + i * 7 % 0x90);
            if (kConsumed + c.zero_at < bytes.size()) bytes[kConsumed + c.zero_at] = 0;
            support::FailingBytes source{bytes, bytes.size()};
            world::WorldStream stream;
            stream.attach(source);
            stream.read_code();
            std::array<std::uint8_t, kConsumed - 1> head{};
            stream.read(head);
            world::TailBuffer walked;
            EXPECT_TRUE(walked.read(stream, c.length, kConsumed));
            world::TailBuffer taken;
            taken.take(bytes.data() + kConsumed, world::TailBuffer::tail_size(c.length, kConsumed));
            if (cut) {
                walked.cut_at_high_bytes();
                taken.cut_at_high_bytes();
            }
            SCOPED_TRACE(std::to_string(c.length) + (cut ? " cut" : ""));
            EXPECT_EQ(taken.text(), walked.text());
            EXPECT_LE(taken.text().size(), world::TailBuffer::kCapacity);
            if (c.length <= kConsumed) {
                EXPECT_TRUE(taken.text().empty());
            }
        }
    }
}

// The end-of-file indicator as the listers rely on it.
class WorldStreamTest : public ::testing::Test {
protected:
    void open_bytes(const std::vector<std::uint8_t>& bytes) {
        dir_ = support::make_temp_dir();
        path_ = dir_ + "/w";
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        ASSERT_TRUE(file_.open(path_.c_str()));
    }
    void TearDown() override {
        file_.stream().close();  // Windows removes no file that is open
        std::filesystem::remove_all(dir_);
    }
    std::string dir_, path_;
    world::WorldFile file_;
};

TEST_F(WorldStreamTest, ReadEndingAtTheEndLeavesTheIndicatorClear) {
    std::vector<std::uint8_t> bytes(130, 0);
    bytes[128] = 7;
    bytes[129] = 9;
    open_bytes(bytes);
    world::WorldStream& s = file_.stream();
    EXPECT_EQ(s.tell(), 128u);
    EXPECT_EQ(s.read_code(), 7);
    std::array<std::uint8_t, 1> one{};
    EXPECT_EQ(s.read(one), 1u);
    EXPECT_FALSE(s.eof());
    EXPECT_EQ(s.read_code(), world::kEndOfFile);
    EXPECT_TRUE(s.eof());
    EXPECT_EQ(s.tell(), 130u);
    s.seek(129);
    EXPECT_FALSE(s.eof());
    EXPECT_EQ(s.read_code(), 9);
}

TEST_F(WorldStreamTest, ShortReadSetsTheIndicatorAndSeekPastTheEndClearsIt) {
    open_bytes(std::vector<std::uint8_t>(140, 0x55));
    world::WorldStream& s = file_.stream();
    s.seek(135);
    std::array<std::uint8_t, 8> body{};
    EXPECT_EQ(s.read(body), 5u);
    EXPECT_TRUE(s.eof());
    s.seek(1000);
    EXPECT_FALSE(s.eof());
    EXPECT_EQ(s.tell(), 1000u);
    EXPECT_EQ(s.read_code(), world::kEndOfFile);
    EXPECT_EQ(s.tell(), 1000u);
    EXPECT_TRUE(s.eof());
    EXPECT_FALSE(s.error());
}

TEST_F(WorldStreamTest, ReadsAcrossBlockBoundaries) {
    std::vector<std::uint8_t> bytes(200000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    open_bytes(bytes);
    world::WorldStream& s = file_.stream();
    s.seek(65530);
    std::array<std::uint8_t, 12> got{};
    ASSERT_EQ(s.read(got), 12u);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], bytes[65530 + i]);
    EXPECT_EQ(s.skip(100000), 100000u);
    EXPECT_EQ(s.tell(), 165542u);
    EXPECT_EQ(s.read_code(), bytes[165542]);
    EXPECT_EQ(s.skip(100000), bytes.size() - 165543);
    EXPECT_TRUE(s.eof());
    s.seek(3);
    EXPECT_EQ(s.read_code(), bytes[3]);
}

// A record's digest is that of its bytes from its code byte on, however
// the stream took them in: read or read past, inside one block or across
// the boundary between blocks, and after a seek back into the block read.
TEST_F(WorldStreamTest, RecordDigestsCoverTheRecordsBytesAcrossBlocks) {
    std::vector<std::uint8_t> bytes(200000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + i / 509);
    open_bytes(bytes);
    world::WorldStream& s = file_.stream();
    auto digest_of = [&](std::size_t from, std::size_t to) {
        world::ByteDigest d;
        d.add(bytes.data() + from, to - from);
        return d.value();
    };
    struct Record {
        std::size_t start, read, skipped;  // a body read, then bytes read past
    };
    for (const Record& r : {Record{128, 43, 0}, Record{65500, 35, 0}, Record{65500, 36, 0}, Record{65530, 5, 100},
                            Record{65536, 53, 0}, Record{70000, 26, 70000}, Record{140000, 0, 0}}) {
        s.seek(r.start);
        ASSERT_EQ(s.read_code(), bytes[r.start]);
        std::vector<std::uint8_t> body(r.read);
        ASSERT_EQ(s.read(body.data(), body.size()), r.read);
        ASSERT_EQ(s.skip(r.skipped), r.skipped);
        EXPECT_EQ(s.record_digest(), digest_of(r.start, r.start + 1 + r.read + r.skipped))
            << r.start << " + " << r.read << " + " << r.skipped;
        // Asked for twice, or after reading on in the same block, each
        // digest is of the bytes so far.
        EXPECT_EQ(s.record_digest(), digest_of(r.start, r.start + 1 + r.read + r.skipped));
    }
    // A code starts the digest anew; the last block's end cuts a record.
    s.seek(bytes.size() - 3);
    ASSERT_EQ(s.read_code(), bytes[bytes.size() - 3]);
    std::array<std::uint8_t, 8> body{};
    EXPECT_EQ(s.read(body), 2u);
    EXPECT_EQ(s.record_digest(), digest_of(bytes.size() - 3, bytes.size()));
    EXPECT_EQ(s.read_code(), world::kEndOfFile);
    EXPECT_EQ(s.record_digest(), digest_of(0, 0));
}

TEST_F(WorldStreamTest, SeeksToPositionsFromTwoToFourGigabytes) {
    // Section offsets are 32-bit: the stream must reach all of them where a
    // long has 32 bits too, and find nothing there, not an error.
    open_bytes(std::vector<std::uint8_t>(200, 1));
    world::WorldStream& s = file_.stream();
    for (const std::uint64_t position : {0x7FFFFFFFull, 0x80000000ull, 0xFFFFFFFFull, 0xFFFFFFFFull + 27}) {
        SCOPED_TRACE(position);
        s.seek(position);
        EXPECT_EQ(s.tell(), position);
        EXPECT_EQ(s.read_code(), world::kEndOfFile);
        EXPECT_TRUE(s.eof());
        EXPECT_FALSE(s.error());
    }
    s.seek(150);
    EXPECT_EQ(s.read_code(), 1);
}

TEST_F(WorldStreamTest, ShortHeaderCountsMissingBytesAsZero) {
    std::vector<std::uint8_t> bytes(22, 0);
    bytes[18] = 0x80;  // vor_section_offset = 128, the rest missing
    open_bytes(bytes);
    EXPECT_EQ(file_.header().vor_section_offset, 128u);
    EXPECT_EQ(file_.header().vor_first_channel, 0u);
    EXPECT_EQ(file_.header().ndb_section_end, 0u);
}

TEST(WorldFile, RefusesWhatCannotBeReadAsAFile) {
    world::WorldFile f;
    EXPECT_FALSE(f.open("/nonexistent/world.scx"));
    const std::string dir = support::make_temp_dir();
    EXPECT_FALSE(f.open(dir.c_str()));
    std::filesystem::remove(dir);
}

// The page frame, printed through a real Output into a temporary file.
std::string frames(listing::ListingKind kind, const char* path, int lines) {
    const support::TempFile f;
    {
        print::Output out(f.file());
        listing::PagedListing listing(kind, path, out);
        for (int i = 0; i < lines; ++i) {
            listing.start_line();
            out.print<"L%d\n">(i + 1);
        }
        out.flush();
    }
    return f.content();
}

std::string numbered_lines(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) {
        s += 'L';
        s += std::to_string(i);
        s += '\n';
    }
    return s;
}

const std::string kVorHeading = "ID    City                     Lat    Lon    Elev   Freq    Crs   \n\n";
const std::string kNdbHeading = "ID    City                     Lat    Lon    Freq    Elev  \n\n";

TEST(PagedListing, NoLineNoFrame) { EXPECT_EQ(frames(listing::ListingKind::vor, "W", 0), ""); }

TEST(PagedListing, FirstLineOpensPageOneAndTheFiftyThirdOpensPageTwo) {
    EXPECT_EQ(frames(listing::ListingKind::vor, "WORLD3.SCX", 53),
              "\f\n\nWORLD3.SCX VORs  Page: 1  \n\n" + kVorHeading + numbered_lines(1, 52) +
                  "\f\n\nWORLD3.SCX VORs  Page: 2  \n\n" + kVorHeading + numbered_lines(53, 53));
}

TEST(PagedListing, EachKindHasItsOwnFrame) {
    EXPECT_EQ(frames(listing::ListingKind::ndb, "a/b.scx", 1),
              "\f\n\na/b.scx NDBs  Page: 1  \n\n" + kNdbHeading + "L1\n");
    EXPECT_EQ(frames(listing::ListingKind::placement, "p", 1), "\f\n\np Placement Page 1  \n\nL1\n");
    EXPECT_EQ(frames(listing::ListingKind::atis, "p", 1), "\f\n\np ATIS Page 1  \n\nL1\n");
}

TEST(PagedListing, PageNumbersAreLeftAlignedInThreeColumns) {
    const std::string s = frames(listing::ListingKind::atis, "p", 52 * 99 + 1);
    EXPECT_NE(s.find("p ATIS Page 9  \n\n"), std::string::npos);
    EXPECT_NE(s.find("p ATIS Page 10 \n\n"), std::string::npos);
    EXPECT_NE(s.find("p ATIS Page 99 \n\nL5097\n"), std::string::npos);
    EXPECT_NE(s.find("p ATIS Page 100\n\nL5149\n"), std::string::npos);
}

}  // namespace
