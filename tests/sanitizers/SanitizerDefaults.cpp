// Linked into every executable of a -DVANTOREL_SANITIZE=ON build: the sanitizers read
// these options at start, so the program, the tests and the build-time media tool all
// use the committed suppressions however they are started. ASAN_OPTIONS and friends
// in the environment still override them.
// alloc_dealloc_mismatch=0: the engine's image codec (Codec_STBI) mallocs the pixels that
// Ogre::Image frees with delete[]; ASan cannot suppress that by library.
// For leak stacks that reach through the engine, Mesa and X (no frame pointers there)
// add fast_unwind_on_malloc=0 to ASAN_OPTIONS: exact but too slow for the e2e timings.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:alloc_dealloc_mismatch=0";
}

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" SANITIZER_SUPPRESSIONS_DIR "/lsan.supp:print_suppressions=0";
}

extern "C" const char* __ubsan_default_options()
{
    return "suppressions=" SANITIZER_SUPPRESSIONS_DIR "/ubsan.supp:print_stacktrace=1:halt_on_error=1";
}
