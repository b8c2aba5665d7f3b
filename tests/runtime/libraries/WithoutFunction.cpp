// A library under the error-text library's file name that lacks its function.
extern "C" __attribute__((visibility("default"))) int SomethingElse() {
  return 1;
}
