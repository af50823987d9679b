#pragma once
// Opens the screen once per fuzzer process: headless, virtual clock, no keys from standard
// input (libFuzzer owns it).
void OpenHeadlessScreen();
