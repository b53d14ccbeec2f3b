// LeakSanitizer suppressions for libraries the text system uses. fontconfig
// (2.14) loses a few hundred bytes while parsing its XML configuration in
// FcInit; nothing of ours can free them, so sanitizer runs would fail on
// every program that shows text. Only compiled into sanitizer builds.
// There may be only one such hook per program: add further libraries here.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
