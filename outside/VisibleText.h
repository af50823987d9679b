#pragma once
// A seat program's standard error reaches the organiser's terminal as text only: a control
// byte (escape sequences, carriage return, backspace, terminal queries, and the C1
// controls as UTF-8 writes them) shows as \xNN and never acts on the terminal. Tab and
// line end pass. No allocation: the supervisor runs it after fork.

// Appends `byte` to line[used..] as text and returns the new length: at most 8 bytes more.
// `held` carries a byte that may begin a C1 control from one call to the next (start 0);
// whatever is held at the end is appended as it is.
int AppendVisible(char* line, int used, unsigned char byte, unsigned char& held);
