// What the leak checker of the sanitizer builds leaves out in the tests that load modules:
// fontconfig keeps part of the configuration it parses at its first use unreferenced, inside
// the library itself, whenever a module draws text. The platform layer tells the checker the
// same in a binary that draws itself; the modules the tests load keep theirs to themselves, so
// this weak copy stands in whenever the test does not draw.
extern "C" __attribute__((weak, visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
