// QOLMAR_HOT_LOOP defines a per-sample loop that runs on every load or redraw: where the compiler
// can, it builds the loop for the baseline and for AVX2 (which compares, rounds and shifts several
// values at once), and each call takes the build the processor can run. QOLMAR_WIDE_LOOP adds a
// build for AVX-512, for the loops that measured faster with it: the conversion of a load's wide
// samples, which reads twice the bytes it writes, and the scaling of the double values a text
// file decodes to, eight at a time. (The zoom's min/max pairs did not, so the loops stay at AVX2
// unless measured.)
//
//     QOLMAR_HOT_LOOP(std::uint16_t, maxAbs16, (const std::int16_t* data, std::size_t n), (data, n)) {
//         ...the loop...
//     }
//
// The choice reads what the system's loader found out about the processor at start (glibc's
// x86 feature interface). The compiler's own clones ask the processor again in every process,
// a dozen cpuid instructions that a virtual machine serves at several microseconds each: a
// tenth of a millisecond on every start of the command-line tool.
#pragma once

// GCC only: glibc's feature header is C that clang does not take in C++ (_Bool), and the one
// clang build, the fuzzers', is instrumented anyway.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(QOLMAR_NO_CLONES)
#include <sys/platform/x86.h>

namespace qolmar::hotloop {

inline bool hasAvx2() {
    static const bool has = CPU_FEATURE_ACTIVE(AVX2);
    return has;
}

// The x86-64-v4 level: AVX-512 F, BW, CD, DQ and VL.
inline bool hasAvx512() {
    static const bool has = CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512BW) &&
                            CPU_FEATURE_ACTIVE(AVX512CD) && CPU_FEATURE_ACTIVE(AVX512DQ) &&
                            CPU_FEATURE_ACTIVE(AVX512VL) && hasAvx2();
    return has;
}

}  // namespace qolmar::hotloop

#define QOLMAR_LOOP_BODY_(ret, name, params) \
    static inline __attribute__((always_inline)) ret name##Loop_ params

#define QOLMAR_HOT_LOOP(ret, name, params, args)                                        \
    QOLMAR_LOOP_BODY_(ret, name, params);                                               \
    __attribute__((target("avx2"))) static ret name##Avx2_ params {                     \
        return name##Loop_ args;                                                        \
    }                                                                                   \
    static ret name##Plain_ params { return name##Loop_ args; }                         \
    ret name params {                                                                   \
        return ::qolmar::hotloop::hasAvx2() ? name##Avx2_ args : name##Plain_ args;     \
    }                                                                                   \
    QOLMAR_LOOP_BODY_(ret, name, params)

#define QOLMAR_WIDE_LOOP(ret, name, params, args)                                       \
    QOLMAR_LOOP_BODY_(ret, name, params);                                               \
    __attribute__((target("arch=x86-64-v4"))) static ret name##Avx512_ params {         \
        return name##Loop_ args;                                                        \
    }                                                                                   \
    __attribute__((target("avx2"))) static ret name##Avx2_ params {                     \
        return name##Loop_ args;                                                        \
    }                                                                                   \
    static ret name##Plain_ params { return name##Loop_ args; }                         \
    ret name params {                                                                   \
        return ::qolmar::hotloop::hasAvx512() ? name##Avx512_ args                      \
               : ::qolmar::hotloop::hasAvx2() ? name##Avx2_ args                        \
                                              : name##Plain_ args;                      \
    }                                                                                   \
    QOLMAR_LOOP_BODY_(ret, name, params)

#else
#define QOLMAR_HOT_LOOP(ret, name, params, args) ret name params
#define QOLMAR_WIDE_LOOP(ret, name, params, args) ret name params
#endif
