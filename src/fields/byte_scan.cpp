#include "fields/byte_scan.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fields/byte_source.h"
#include "fields/field_blanks.h"

// On x86-64 the scan of blanks uses the 32-byte vector instructions (AVX2) when the processor
// has them: a data file may hold long runs of blanks between its fields, and a loop over them
// byte by byte is then most of a run's time. The program is built for the baseline processor,
// so they are compiled for those functions alone and chosen at run time. Whether the processor
// has them is what the C library found out at start (glibc's <sys/platform/x86.h>): asking the
// processor again (cpuid) costs a trip to the hypervisor in a virtual machine, more than the
// scan saves on a small file. Clang's C++ does not take that header (it spells its result type
// as C's _Bool), so a Clang build uses the byte loop.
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

const char* findTextEnd(const char* at, const char* const end, bool endByteStops) {
    return endByteStops ? findFirstOf(at, end, std::string_view(",\r\n\x1A", 4))
                        : findFirstOf(at, end, ",\r\n");
}

namespace {

const char* pastBlanksByBytes(const char* at, const char* const end) {
    while (at < end && *at == FIELD_BLANK) {
        ++at;
    }
    return at;
}

}  // namespace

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

// The first byte that is no blank from `at` on (at least VECTOR bytes before `end`), a vector at
// a time, the last one ending at `end` (the bytes it shares with those passed are blanks).
__attribute__((target("avx2"))) const char* firstByEachVector(const char* at, const char* const end,
                                                              const NotBlanks& stops) {
    for (; end - at >= VECTOR; at += VECTOR) {
        if (const std::uint32_t found = stops.bits(at); found != 0) {
            return at + std::countr_zero(found);
        }
    }
    const std::uint32_t found = stops.bits(end - VECTOR);
    return found != 0 ? end - VECTOR + std::countr_zero(found) : end;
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

}  // namespace
#endif

const char* pastBlanks(const char* at, const char* end) {
#ifdef WAYP_VECTOR_SCAN
    if (HAS_VECTOR_SCAN && end - at >= VECTOR) {
        return pastBlanksByVectors(at, end);
    }
#endif
    return pastBlanksByBytes(at, end);
}

}  // namespace wayp
