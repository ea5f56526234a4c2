// QOLMAR_HOT_LOOP marks a per-sample loop that runs on every load or redraw: where the compiler
// can, it builds the function for the baseline and for AVX2 (which compares, rounds and shifts
// several values at once) and the loader picks one when the program starts. QOLMAR_WIDE_LOOP
// adds a build for AVX-512, for the loops that measured faster with it: the conversion of a
// load's wide samples, which reads twice the bytes it writes. (The zoom's min/max pairs did not,
// so the loops stay at AVX2 unless measured.)
#pragma once

#if defined(__GNUC__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(QOLMAR_NO_CLONES)
#define QOLMAR_HOT_LOOP __attribute__((target_clones("avx2", "default")))
#define QOLMAR_WIDE_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define QOLMAR_HOT_LOOP
#define QOLMAR_WIDE_LOOP
#endif
