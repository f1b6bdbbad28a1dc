// The records a run keeps: every station of every file, small enough that a
// world of half a million stations fits in well under 200 bytes a station,
// and the few text records (placement, ATIS) that have a finding of their
// own. Stations are kept in blocks, so that the store never copies itself
// to grow and a large world costs no more than its stations.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/check_table.hpp"
#include "checks/large_allocator.hpp"
#include "records/export_record.hpp"

namespace worldcheck {

using records::RecordKind;

inline constexpr std::int32_t kNoFrequency = -1;

struct Station {
    std::uint64_t offset = 0;
    double latitude = 0;
    double longitude = 0;
    std::uint32_t text_at = 0;  // ident then name, in the store's texts
    // Tenths of a kHz (a VOR's 112300 kHz is 1123000), kNoFrequency when
    // the record has none; every frequency of the format fits.
    std::int32_t frequency = kNoFrequency;
    std::uint16_t file = 0;  // index of the path, in the order given
    std::uint16_t elevation_m = 0;
    records::RecordKind kind = records::RecordKind::vor;
    std::uint8_t ident_size = 0;
    std::uint8_t name_size = 0;

    bool has_frequency() const { return frequency != kNoFrequency; }
    std::optional<double> frequency_khz() const;
};

// A placement or ATIS record with a finding: its texts are kept whole.
struct TextRecord {
    std::uint64_t offset = 0;
    std::uint16_t file = 0;
    records::RecordKind kind = records::RecordKind::placement;
    std::optional<double> frequency_khz;  // ATIS only
    std::string text;
    std::array<bool, kCheckCount> findings{};
    std::uint32_t page_record = 0;  // its place on the page, for the html format
};

// Asks for the memory at an address to be brought into the cache, where
// the compiler can. g++ takes a function that only prefetches for one
// without effects and drops the calls to it (and to the functions that
// call only it), so that none was made: the empty asm, which it keeps,
// keeps the prefetch with it and costs no instruction.
#if defined(__GNUC__) || defined(__clang__)
inline void prefetch_memory(const void* at) {
    __builtin_prefetch(at);
    asm volatile("" : : "r"(at));
}
#else
inline void prefetch_memory(const void*) {}
#endif

// Tenths of a kHz from the export's frequency, or kNoFrequency.
std::int32_t frequency_tenths(std::optional<double> frequency_khz);

class StationStore {
public:
    // Keeps a station; ident and name are the export's (blanks at the end
    // removed).
    void add(const Station& station, std::string_view ident, std::string_view name);
    std::size_t size() const { return size_; }
    const Station& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    std::string_view ident(const Station& s) const { return text(s.text_at, s.ident_size); }
    std::string_view name(const Station& s) const { return text(s.text_at + s.ident_size, s.name_size); }
    // Asks for a station, or its texts, to be brought into the cache.
    void prefetch(std::size_t i) const { prefetch_memory(&(*this)[i]); }
    void prefetch_texts(std::size_t i) const { prefetch_memory(ident((*this)[i]).data()); }

    std::vector<TextRecord> texts;
    // For the html format only: each station's place among the page's
    // records (which hold the text records too), by station.
    std::vector<std::uint32_t> page_records;

private:
    // Blocks of 4 MiB of stations and 2 MiB of texts, the room of large
    // pages (large_allocator.hpp): the writing reads the other station of
    // each pair, anywhere in the store.
    static constexpr std::size_t kBlock = 2 * port::kHugePage / sizeof(Station);
    static constexpr std::size_t kTextBlock = port::kHugePage;
    // A block of texts, written as stations come and never moved.
    class TextBlock {
    public:
        TextBlock() : at_(static_cast<char*>(large_room::take(kTextBlock))) {}
        TextBlock(const TextBlock&) = delete;
        TextBlock& operator=(const TextBlock&) = delete;
        ~TextBlock() { large_room::give_back(at_, kTextBlock); }
        char* get() const { return at_; }

    private:
        char* at_;
    };
    std::string_view text(std::uint32_t at, std::size_t size) const {
        return {text_blocks_[at / kTextBlock]->get() + at % kTextBlock, size};
    }

    std::vector<LargeVector<Station>> blocks_;  // each of kBlock, reserved whole
    std::size_t size_ = 0;
    std::vector<std::unique_ptr<TextBlock>> text_blocks_;
    std::size_t text_used_ = 0;  // bytes of the last text block in use
};

}  // namespace worldcheck
