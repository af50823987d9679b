#pragma once
// Unit initialisations of the bot modules. Each constructs its player objects and
// registers them; the order in which the program calls them fixes the seats
// (engine/Modules.cpp).
void InitUnitBrambloq();   // seat 1
void InitUnitZentrax();    // seat 2
void InitUnitBiflak();     // seat 3
void InitUnitBystryVorn(); // seat 4, the wrapper of pathbot
void InitUnitGorvel2();    // seats 5 to 8, the hunters
