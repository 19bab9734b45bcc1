// The engine's kernel for processors with AVX2 and FMA (this file alone is built for them).
#include "Kavrel/Source/KavrelEngine.h"

#if defined(__AVX2__) && defined(__FMA__)
#define KAVREL_KERNEL_NAMESPACE KavrelKernelAvx2
#define KAVREL_KERNEL_NAME "avx2"
#include "Kavrel/Source/KavrelProcessorKernel.h"

const KavrelKernel* KavrelAvx2KernelTable() { return &KavrelKernelAvx2::kKernel; }
#else
const KavrelKernel* KavrelAvx2KernelTable() { return nullptr; }
#endif
