// What the leak checker of the sanitizer builds leaves out in the tests of this folder:
// fontconfig keeps part of the configuration it parses at its first use unreferenced, inside
// the library itself, whenever a module draws text.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
