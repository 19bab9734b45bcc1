// The engine's kernel for any processor, and the choice of kernel at run time.
#define KAVREL_KERNEL_NAMESPACE KavrelKernelBaseline
#define KAVREL_KERNEL_NAME "baseline"
#include "Kavrel/Source/KavrelProcessorKernel.h"

// Defined with the AVX2 build of the kernel: its table, or null when the build has none.
const KavrelKernel* KavrelAvx2KernelTable();

const KavrelKernel& KavrelBaselineKernel() { return KavrelKernelBaseline::kKernel; }

const KavrelKernel* KavrelAvx2Kernel() {
    const KavrelKernel* table = KavrelAvx2KernelTable();
#if defined(__x86_64__) || defined(__i386__)
    // Asked here, in code built for any processor: the other file may use AVX anywhere.
    __builtin_cpu_init();
    if (table && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return table;
#endif
    (void)table;
    return nullptr;
}

const KavrelKernel& KavrelBestKernel() {
    static const KavrelKernel* const best = [] {
        const KavrelKernel* avx2 = KavrelAvx2Kernel();
        return avx2 ? avx2 : &KavrelBaselineKernel();
    }();
    return *best;
}
