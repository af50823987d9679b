#pragma once
// Descriptors 0 to 2 of a program that starts seats. Started with one of them closed, the
// next file or socket opened would take its number and be read as keys or written to as
// output; opening /dev/null there first keeps every later descriptor above 2.
void OpenStandardDescriptors();
