// A module as the program's modules were before they were Qt plugins: a shared library
// with an entry function and no plugin metadata.
extern "C" __attribute__((visibility("default"))) int udCreateChartsWindow() {
    return 0;
}
