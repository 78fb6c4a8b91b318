#include "fields/byte_scan.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fields/byte_source.h"
#include "fields/field_blanks.h"

// On x86-64 the scans use the 32-byte vector instructions (AVX2) when the processor has them;
// the program is built for the baseline processor, so they are compiled for those functions
// alone and chosen at run time. Whether the processor has them is what the C library found out
// at start (glibc's <sys/platform/x86.h>): asking the processor again (cpuid) costs a trip to the
// hypervisor in a virtual machine, some 3 us each, more than the scans save on a small file.
// Clang's C++ does not take that header (it spells its result type as C's _Bool), so a Clang
// build uses the portable scans.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    __has_include(<sys/platform/x86.h>)
#define WAYP_VECTOR_SCAN 1
#include <immintrin.h>
#include <sys/platform/x86.h>
#endif

namespace wayp {

const char* findFirstOf(const char* at, const char* const end, std::string_view stops) {
    const char* first = end;
    for (const char stop : stops) {
        const void* found = std::memchr(at, stop, static_cast<std::size_t>(first - at));
        if (found != nullptr) {
            first = static_cast<const char*>(found);
        }
    }
    return first;
}

namespace portable {

const char* pastBlanks(const char* at, const char* const end) {
    // Eight blanks in a row, as one word.
    constexpr std::uint64_t EIGHT_BLANKS = 0x2020202020202020ULL;
    static_assert(FIELD_BLANK == 0x20);
    // Four words, then one word at a time through long runs of blanks.
    while (end - at >= 32) {
        std::array<std::uint64_t, 4> words{};
        std::memcpy(words.data(), at, sizeof words);
        if (((words[0] ^ EIGHT_BLANKS) | (words[1] ^ EIGHT_BLANKS) | (words[2] ^ EIGHT_BLANKS) |
             (words[3] ^ EIGHT_BLANKS)) != 0) {
            break;
        }
        at += 32;
    }
    while (end - at >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        if (word != EIGHT_BLANKS) {
            break;
        }
        at += 8;
    }
    while (at < end && *at == FIELD_BLANK) {
        ++at;
    }
    return at;
}

const char* findTextEnd(const char* at, const char* const end, bool endByteStops) {
    return endByteStops ? findFirstOf(at, end, std::string_view(",\r\n\x1A", 4))
                        : findFirstOf(at, end, ",\r\n");
}

}  // namespace portable

#ifdef WAYP_VECTOR_SCAN
namespace {

constexpr int VECTOR = 32;

const bool HAS_VECTOR_SCAN = CPU_FEATURE_ACTIVE(AVX2);

__attribute__((target("avx2"))) __m256i loadVector(const char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// One bit for each byte of a vector whose byte in `matches` is all ones.
__attribute__((target("avx2"))) std::uint32_t bitsOf(__m256i matches) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(matches));
}

// The bytes that are not blanks.
struct NotBlanks {
    __m256i blanks = _mm256_set1_epi8(FIELD_BLANK);

    __attribute__((target("avx2"))) std::uint32_t bits(const char* at) const {
        return ~bitsOf(_mm256_cmpeq_epi8(loadVector(at), blanks));
    }
};

// The bytes that end unquoted text. A byte x is a comma, CR or LF exactly when the table entry
// for its low four bits is x itself (the shuffle gives 0 for a byte with the high bit set, which
// none of them equals); the end-of-data byte shares its low bits with LF, so it is compared on
// its own (LF stands in for it on a device: a second test of LF changes nothing).
struct TextEnds {
    // Vectors tested at once: a text passed over is most often one long run (a title).
    static constexpr int STRIDE = 16;
    static constexpr char NONE = static_cast<char>(0xFF);
    __m256i table =
        _mm256_setr_epi8(NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, '\n', NONE,
                         ',', '\r', NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,
                         NONE, NONE, '\n', NONE, ',', '\r', NONE, NONE);
    __m256i extra;
    __m256i commas = _mm256_set1_epi8(',');
    __m256i blanks = _mm256_set1_epi8(FIELD_BLANK);

    __attribute__((target("avx2"))) explicit TextEnds(bool endByteStops)
        : extra(_mm256_set1_epi8(endByteStops ? static_cast<char>(END_OF_DATA_BYTE) : '\n')) {}

    // Whether one of the `COUNT` vectors at `at` may hold one: a comma, or any byte below a
    // blank (the smallest byte of them all is found first, and the saturating difference from
    // a blank is not zero just where it is below), so that text without control bytes passes
    // in three instructions a vector; bits() tells for certain.
    template <int COUNT>
    __attribute__((target("avx2"))) bool mayHold(const char* at) const {
        __m256i smallest = loadVector(at);
        __m256i anyComma = _mm256_cmpeq_epi8(smallest, commas);
        for (int i = 1; i < COUNT; ++i) {
            const __m256i bytes = loadVector(at + i * VECTOR);
            smallest = _mm256_min_epu8(smallest, bytes);
            anyComma = _mm256_or_si256(anyComma, _mm256_cmpeq_epi8(bytes, commas));
        }
        const __m256i any = _mm256_or_si256(_mm256_subs_epu8(blanks, smallest), anyComma);
        return _mm256_testz_si256(any, any) == 0;
    }
    __attribute__((target("avx2"))) std::uint32_t bits(const char* at) const {
        const __m256i bytes = loadVector(at);
        return bitsOf(_mm256_or_si256(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, bytes), bytes),
                                      _mm256_cmpeq_epi8(bytes, extra)));
    }
};

// The first of the bytes `stops` names from `at` on (at least VECTOR bytes before `end`), a
// vector at a time, the last one ending at `end` (the bytes it shares with those passed are none
// of them).
template <class Stops>
__attribute__((target("avx2"))) const char* firstByEachVector(const char* at, const char* const end,
                                                              const Stops& stops) {
    for (; end - at >= VECTOR; at += VECTOR) {
        if (const std::uint32_t found = stops.bits(at); found != 0) {
            return at + std::countr_zero(found);
        }
    }
    const std::uint32_t found = stops.bits(end - VECTOR);
    return found != 0 ? end - VECTOR + std::countr_zero(found) : end;
}

// The offset of the first of the bytes `stops` names in the Stops::STRIDE vectors at `at`, two
// vectors at a time as one 64-bit mask; STRIDE * VECTOR when none of them holds one.
template <class Stops>
__attribute__((target("avx2"))) int firstInStride(const char* at, const Stops& stops) {
    for (int i = 0; i + 2 < Stops::STRIDE; i += 2) {
        const std::uint64_t found = stops.bits(at + i * VECTOR) |
                                    std::uint64_t{stops.bits(at + (i + 1) * VECTOR)} << VECTOR;
        if (found != 0) {
            return i * VECTOR + std::countr_zero(found);
        }
    }
    constexpr int LAST = (Stops::STRIDE - 2) * VECTOR;
    return LAST + std::countr_zero(stops.bits(at + LAST) |
                                   std::uint64_t{stops.bits(at + LAST + VECTOR)} << VECTOR);
}

// The first of the bytes `stops` names from `at` on (at least VECTOR bytes before `end`).
// Stops::STRIDE vectors at a time while none may be there, the last of them ending at `end`
// (the bytes they share with those passed are none of them), then the byte found in them;
// when fewer are there from the start, a vector at a time.
template <class Stops>
__attribute__((target("avx2"))) const char* firstByVectors(const char* at, const char* const end,
                                                           const Stops& stops) {
    constexpr std::ptrdiff_t WIDE = Stops::STRIDE * VECTOR;
    if (end - at >= WIDE) {
        const char* const last = end - WIDE;
        while (at <= last && !stops.template mayHold<Stops::STRIDE>(at)) {
            at += WIDE;
        }
        if (at > last) {
            if (at == end || !stops.template mayHold<Stops::STRIDE>(last)) {
                return end;
            }
            // Where none is found in this last stretch, the offset is WIDE: `end`.
            return last + firstInStride(last, stops);
        }
        const int offset = firstInStride(at, stops);
        if (offset < WIDE) {
            return at + offset;
        }
        // Only bytes that mayHold cannot tell from them: the scan goes on after them.
        return firstByVectors(at + WIDE, end, stops);
    }
    return firstByEachVector(at, end, stops);
}

// One bit for each byte of two vectors, `low` first, that is not zero.
__attribute__((target("avx2"))) std::uint64_t nonZeroBytes(__m256i low, __m256i high) {
    const __m256i zero = _mm256_setzero_si256();
    return ~(bitsOf(_mm256_cmpeq_epi8(low, zero)) |
             std::uint64_t{bitsOf(_mm256_cmpeq_epi8(high, zero))} << VECTOR);
}

// The offset of the first byte that is not zero in four vectors, one of which has one.
__attribute__((target("avx2"))) int firstNonZeroByte(__m256i first, __m256i second, __m256i third,
                                                     __m256i fourth) {
    if (const std::uint64_t found = nonZeroBytes(first, second); found != 0) {
        return std::countr_zero(found);
    }
    return 2 * VECTOR + std::countr_zero(nonZeroBytes(third, fourth));
}

// The offset of the first byte that is no blank in the eight vectors at `at`, or 8 * VECTOR
// when there is none. The differences from blanks that are tested together also find the byte
// (the half that holds it, then two vectors at a time), so nothing is loaded twice.
// Inline: it is the loop's whole body.
__attribute__((target("avx2"), always_inline)) inline int firstNotBlank(const char* at,
                                                                        __m256i blanks) {
    __m256i differences[8];
    for (int i = 0; i < 8; ++i) {
        differences[i] = _mm256_xor_si256(loadVector(at + i * VECTOR), blanks);
    }
    const __m256i front = _mm256_or_si256(_mm256_or_si256(differences[0], differences[1]),
                                          _mm256_or_si256(differences[2], differences[3]));
    const __m256i back = _mm256_or_si256(_mm256_or_si256(differences[4], differences[5]),
                                         _mm256_or_si256(differences[6], differences[7]));
    const __m256i all = _mm256_or_si256(front, back);
    if (_mm256_testz_si256(all, all) != 0) {
        return 8 * VECTOR;
    }
    if (_mm256_testz_si256(front, front) == 0) {
        return firstNonZeroByte(differences[0], differences[1], differences[2], differences[3]);
    }
    return 4 * VECTOR +
           firstNonZeroByte(differences[4], differences[5], differences[6], differences[7]);
}

__attribute__((target("avx2"))) const char* pastBlanksByVectors(const char* at, const char* end) {
    constexpr std::ptrdiff_t WIDE = 8 * VECTOR;
    const NotBlanks notBlanks{};
    if (end - at < WIDE) {
        return firstByEachVector(at, end, notBlanks);
    }
    // The last eight vectors end at `end`: the bytes they share with those passed are blanks,
    // and where they are all blanks the offset is WIDE: `end`.
    const char* const last = end - WIDE;
    for (; at <= last; at += WIDE) {
        if (const int offset = firstNotBlank(at, notBlanks.blanks); offset < WIDE) {
            return at + offset;
        }
    }
    return at == end ? end : last + firstNotBlank(last, notBlanks.blanks);
}

__attribute__((target("avx2"))) const char* findTextEndByVectors(const char* at, const char* end,
                                                                 bool endByteStops) {
    return firstByVectors(at, end, TextEnds(endByteStops));
}

}  // namespace
#endif

const char* pastBlanks(const char* at, const char* end) {
#ifdef WAYP_VECTOR_SCAN
    if (HAS_VECTOR_SCAN && end - at >= VECTOR) {
        return pastBlanksByVectors(at, end);
    }
#endif
    return portable::pastBlanks(at, end);
}

const char* findTextEnd(const char* at, const char* end, bool endByteStops) {
#ifdef WAYP_VECTOR_SCAN
    if (HAS_VECTOR_SCAN && end - at >= VECTOR) {
        return findTextEndByVectors(at, end, endByteStops);
    }
#endif
    return portable::findTextEnd(at, end, endByteStops);
}

}  // namespace wayp
