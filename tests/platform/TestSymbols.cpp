// A tiny library the dynamic-loading tests open by path.
extern "C" __attribute__((visibility("default"))) int PlatformTestAnswer() { return 42; }
