#pragma once
// Runs every module initialisation in the fixed order the program relies on.
void InitModules();
