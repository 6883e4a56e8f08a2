/* Sanitizer builds only: libraries stay loaded until the process ends. The GL driver is unloaded
   when the window closes, and LeakSanitizer cannot then name the module of the driver's own
   allocations, so cmake/lsan-suppressions.txt could not match them. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
