// A library under the error-text library's file name whose function's name is given to data.
extern "C" __attribute__((visibility("default"))) char DataUnderTheName[64] __asm__("$QvGetErrMsg");

char DataUnderTheName[64] = "not code";
