// Linked into every executable of a -DVANTOREL_SANITIZE=ON build: the sanitizers read
// these options at start, so the program, the tests and the build-time media tool all
// use the committed suppressions however they are started. ASAN_OPTIONS and friends
// in the environment still override them.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=0";
}

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" SANITIZER_SUPPRESSIONS_DIR "/lsan.supp:print_suppressions=0";
}

extern "C" const char* __ubsan_default_options()
{
    return "suppressions=" SANITIZER_SUPPRESSIONS_DIR "/ubsan.supp:print_stacktrace=1:halt_on_error=1";
}
