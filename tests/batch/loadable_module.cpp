// A module for the tests of the platform seam's loader: one exported function.

#ifdef _WIN32
#define VESTREL_EXPORTED __declspec(dllexport)
#else
#define VESTREL_EXPORTED __attribute__((visibility("default")))
#endif

extern "C" VESTREL_EXPORTED int vestrel_test_answer() { return 42; }
